#pragma once
// The two error kinds that end a handler and reach the coach as a message box.

#include <stdexcept>
#include <string>

// A failed file operation. Text() is the short platform-style text
// ("File not found", "Access denied", ...); Path() names the file when known.
class IoError : public std::runtime_error {
public:
    IoError(std::string text, std::string path = {})
        : std::runtime_error(path.empty() ? text : text + "\n" + path), text_(std::move(text)), path_(std::move(path))
    {
    }
    const std::string& Text() const { return text_; }
    const std::string& Path() const { return path_; }

private:
    std::string text_;
    std::string path_;
};

// A text that does not convert: "'%s' is not a valid integer value" and friends.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
