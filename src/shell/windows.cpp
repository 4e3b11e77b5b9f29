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
    windows.Players = new TPlayersForm(windows.Form1);
    windows.Form1->StatisticsWindow = windows.Statistics;
    windows.Form1->InformationWindow = windows.Information;
    windows.Form1->PlayersForm = windows.Players;
    return windows;
}
