#pragma once
// Where the statistics window's trace lines go. The main window binds it to
// its diagnostic log; tests collect the text. An unbound trace drops it.

#include <functional>
#include <string>

struct StatisticsTrace {
    std::function<void(const std::string&)> Write; // text on the current line
    std::function<void()> EndLine;                 // ends the current line

    void Text(const std::string& text) const
    {
        if (Write)
            Write(text);
    }
    void End() const
    {
        if (EndLine)
            EndLine();
    }
    void Line(const std::string& text) const
    {
        Text(text);
        End();
    }
    // The prefix that sets an entry apart: line feed and carriage return, twice.
    void Section() const { Text("\n\r\n\r"); }
};
