/*
 * Creates the main form and three windows that are each given it at construction, then links both
 * ways: the main form holds each window, and the players form calls back into it.
 */
#include "shell/information_window.h"
#include "shell/main_window.h"
#include "statistics/statistics_window.h"
#include "teams/players_form.h"

ApplicationWindows CreateApplicationWindows()
{
    ApplicationWindows windows;
    windows.Form1 = new TForm1;
    windows.Statistics = new TVelmoraStatisticsWindow(windows.Form1);
    windows.Information = new TInformationWindow(windows.Form1);
    TForm1* form = windows.Form1;
    windows.Players = new TPlayersForm(form, form->Log, form->Fields);
    // Each callback captures the form pointer by value rather than the local struct, so it stays
    // valid after the struct is returned.
    windows.Players->InputSource = [form] { return form->PlayersEditorInputNow(); };
    windows.Players->Done = [form](const PlayersEditorOutcome& outcome) { form->PlayersEditorClosed(outcome); };
    windows.Players->StartStageChanged = [form](std::int32_t stage) { form->StartStage = stage; };
    windows.Form1->StatisticsWindow = windows.Statistics;
    windows.Form1->InformationWindow = windows.Information;
    windows.Form1->PlayersForm = windows.Players;
    return windows;
}
