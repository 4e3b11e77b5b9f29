#pragma once
// The main window: the coach's working surface. Its handlers are split over
// one file per subject beside this one, form_<subject>.cpp: startup, menus
// (and shutdown), scripts, run (start, beeps, rests, pause), voice (spoken
// levels and rests), gym (the gym display, the banner), track (paint,
// runner), frame_loop, teams (team list), player_buttons, results (saving).
// They carry out what the rooms below decide; no room includes shell/.

#include "definitions/line_fields.h"
#include "definitions/script_settings.h"
#include "definitions/stage_schedule.h"
#include "platform/diagnostic_log.h"
#include "platform/folder_lock.h"
#include "platform/program_folder.h"
#include "run/beep_clock.h"
#include "run/count_in.h"
#include "run/rest_clock.h"
#include "run/run_course.h"
#include "run/run_state.h"
#include "run/voice_schedule.h"
#include "teams/player_roster.h"
#include "teams/recorded_results.h"
#include "teams/recording_journal.h"
#include "track/drawing.h"

#include <QImage>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QScreen;
class QComboBox;
class QLabel;
class QMenu;
class ShirtNumberField;
class QTimer;
class ClipPlayer;
class SoundPlayer;
class TBitBtnWithColor;
class TPaintBox;
class TPlayersForm;
struct PlayersEditorInput;
struct PlayersEditorOutcome;
class TVelmoraStatisticsWindow;
class TInformationWindow;
class GymDisplayWindow;
class SpottersServer;
class SpottersWindow;
namespace spotters {
class SpotterDesk;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The other windows, created after this one (see CreateApplicationWindows).
    TVelmoraStatisticsWindow* StatisticsWindow = nullptr;
    TInformationWindow* InformationWindow = nullptr;
    TPlayersForm* PlayersForm = nullptr;

    // ---- form_startup.cpp, form_menus.cpp: start-up, menus, shutdown -----
    // The start-up sequence; runs once, at the first activation.
    void FormActivate();
    bool StartupFileCheck();
    // form_folder.cpp: this copy takes the program folder (false: another
    // copy runs on it) and clears what a crash left in it.
    bool TakeProgramFolder();
    bool HoldsProgramFolder();
    void ListenForSecondCopies();
    void OSInfo();
    void EditStaffFile1Click();
    void Statistics1Click();
    void About1Click();
    void Contents1Click();
    void Exit1Click();
    void FormClose();
    bool StartupDone() const { return startupDone_; }
    bool StartupFailed() const { return startupFailed_; }
    // form_coach_folder.cpp: the folder the program works in, with the
    // shipped scripts put there when it is the coach's own; the script and
    // team used last, restored at start-up and remembered when chosen.
    // The folder is chosen (and made) first; it is filled only once this
    // copy holds its lock, so a second copy changes nothing.
    QString ChooseProgramFolder();
    void FillProgramFolder();
    // The path a data file (a sound, a glyph, a clip, the help) is read
    // from: the coach's own in the program folder, else the shipped one.
    QString DataFile(const QString& name) const { return Data.Path(name); }
    void RestoreLastChoices();
    void RememberChoices();
    // The window where the coach left it in the program folder (false: no
    // place kept there), and its place kept when it closes.
    bool RestoreWindowPlace();
    void RememberWindowPlace();

    QString ProgramFolder; // ends in the path separator
    QString ShippedFolder; // where the shipped files are read from; empty: ProgramFolder
    programfolder::DataFiles Data;
    DiagnosticLog Log;
    std::int64_t PerformanceFrequency = 0;
    bool PrecisionTimerAvailable = false;
    double OneUs = 0.0;
    bool RepaintRequested = false;
    QString VersionText;
    std::int32_t StartStage = 1;
    std::array<TBitBtnWithColor*, RosterSize> PlayerButtons{};

    // Controls of the layout.
    TPaintBox* PaintBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image2 = nullptr;
    TBitBtnWithColor* StartGymTest = nullptr;
    // Says so while there is no sound (form_sounds.cpp); hidden otherwise.
    QLabel* SoundNotice = nullptr;
    TBitBtnWithColor* PausePlay = nullptr;
    TBitBtnWithColor* DeleteTeamButton = nullptr;
    QComboBox* TeamCombo = nullptr;
    QComboBox* ScriptFileCombo = nullptr;
    ClipPlayer* AnimateRight = nullptr;
    ClipPlayer* AnimateLeft = nullptr;
    SoundPlayer* MediaPlayer1 = nullptr;
    SoundPlayer* MediaPlayer2 = nullptr;
    QTimer* BeepTimer = nullptr;
    QTimer* MinuteTimer = nullptr;
    QTimer* GfxTimer = nullptr;
    QTimer* RestTimer = nullptr;
    QTimer* SoundTimer = nullptr;
    QAction* EditStaffFile1 = nullptr;
    QAction* Statistics1 = nullptr;
    QAction* Save = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    // ---- form_scripts.cpp: the script list ---------------------------------
    void InitialiseScriptCombo();
    void ScriptFileComboChange();
    QString SelectedScriptEntry() const;

    ScriptSettings Settings;
    ScriptKeywordTable Keywords;
    LineFields Fields;
    StageSchedule Schedule;
    TestProgramme Programme;
    bool ScriptIsIRTL1 = false;
    bool ScriptIsIRTL2 = false;

    // ---- form_run.cpp, form_programme.cpp, form_sounds.cpp: the run --------
    void StartGymTestClick();
    void BeepTimerTimer();
    void MinuteTimerTimer();
    void PlayCue(SoundPlayer* player, const std::string& fileName);
    // Reads the named sounds into the output, each from where DataFile
    // finds it; one error text per refused sound.
    QStringList LoadDataSounds(const QStringList& names);
    // PlayCue for the moment of counter reading ticks (form_sounds.cpp).
    void PlayCueAt(SoundPlayer* player, const std::string& fileName, std::int64_t ticks);
    void ScriptFileProcessing();
    void RestTimerTimer();
    void SoundTimerTimer();
    void PausePlayClick();
    // The count-in before a run, when the coach has it on (Options menu):
    // Start begins it, a click on Stop in it calls it off, and at its end
    // CountInTimerTimer starts the run with its clock anchored there.
    void CountInTimerTimer();
    bool CountingIn() const { return StartCountIn.Active(); }
    void BeginCountIn();
    void ArmCountInTimer();
    void CallOffCountIn();
    // Starts the run anchored at counter reading clicked, or stops it.
    void StartOrStop(bool starting, std::int64_t clicked);
    CountIn StartCountIn;
    QTimer* CountInTimer = nullptr;
    QAction* CountIn1 = nullptr;

    RunState Run;
    // BeepTimer's schedule: its interval and the absolute moment of each beep.
    BeepClock Beeps;
    // RestTimer's and SoundTimer's deadlines: the end of a rest and its exit cue.
    RestClock Rests;

    // ---- form_voice.cpp: the spoken levels and rest cues ------------------
    SoundPlayer* VoicePlayer = nullptr;
    // The warning of a level's last seconds (form_sounds.cpp).
    SoundPlayer* WarningPlayer = nullptr;
    VoiceSchedule Voice{{}, 44100, {}};
    // Lengths of the beeps and voice clips in frames at the voice's rate.
    std::shared_ptr<const std::map<std::string, std::int64_t>> VoiceClipFrames;
    std::int64_t VoiceFrames(const std::string& fileName) const;
    // The voice's volume in percent of its clips' own loudness (Options
    // menu), applied on the voice channel alone.
    void SetVoiceVolume(int percent);
    static constexpr int VoiceVolumeSteps[] = {100, 80, 60, 40, 20};
    int VoiceVolume = 100;
    QMenu* VoiceVolume1 = nullptr;

    // ---- form_gym.cpp: the gym display ------------------------------------
    // Shows (or brings up) the gym display, which follows the run.
    void GymDisplay1Click();
    GymDisplayWindow* GymDisplay = nullptr;
    // The screen the gym display stood on last, by name (empty: none yet).
    QString GymScreenName;
    void PlaceGymDisplay();
    void RememberGymScreen(const QScreen* screen);
    bool gymScreenWatched_ = false;
    QAction* GymDisplay1 = nullptr;
    // The banner over the track: "PAUSED", or a rest's countdown; hidden
    // otherwise. The frame loop keeps it up to date.
    void ShowRunBanner();
    QLabel* RunBannerLabel = nullptr;

    // ---- form_spotters.cpp: phones on the gym's network record runners ----
    // Shows the spotters' window, where the coach turns them on and off.
    void Spotters1Click();
    // The run moved (Start, a beep, Stop, the end): the spotters' timeline
    // follows it, so a tap records what the screen showed at its moment.
    void SpottersFollowRun(bool started = false);
    // A team was loaded: taps of the last run no longer find their players.
    void SpottersTeamLoaded();
    // Stops the spotters' server (at the close).
    void SpottersShutdown();
    QAction* Spotters1 = nullptr;
    std::unique_ptr<spotters::SpotterDesk> SpottersDesk;
    std::unique_ptr<SpottersServer> Spotters;
    SpottersWindow* SpottersWin = nullptr;

    // ---- form_track.cpp, form_frame_loop.cpp: picture, runner, frames -----
    void PaintBox1Paint();
    // Copies TrackPicture to PaintBox1 at (0, 0).
    void CopyTrackToScreen();
    void GfxTimerTimer();
    // Draws runner pose 1..4 in black where the elapsed part of the lap puts
    // it, and redraws the end lines it may have crossed.
    void DrawRunner(int pose);
    // Draws pose 1..4 in white where the runner is now; the pen stays white,
    // width 8.
    void RuboutRunner(int pose);
    // Erases the pose drawn last: RunnerPose 1, 2, 3, 4 erases pose 4, 1, 2, 3.
    void RuboutLastRunner();
    // The two end lines of the track, black, pen width 2.
    void DrawTrackEnds();
    // The frame loop: GfxTimerTimer enters it unless it is already serving the
    // run; it then goes on from a frame timer until the run ends.
    void BeepTestGraphics();
    // Takes the frame loop as far as it goes without waiting: one pass, or
    // the rest of a pass that waited for a rest or a pause to end.
    void FramePass();
    bool FrameLoopRunning() const;

    QImage TrackPicture;
    // The pen, brush and font of TrackPicture's canvas (draw through
    // CanvasPainter(TrackPicture, TrackCanvas)).
    CanvasState TrackCanvas;

    // ---- form_teams.cpp, form_player_buttons.cpp, form_results.cpp --------
    void Read_PlayersFile();
    void UpdatePlayersScores();
    void InitialiseTeamCombo();
    void TeamComboDropDown();
    void TeamComboChange();
    void DeleteTeamButtonClick();
    // The players editor's input: the selected team (or a new one) and the
    // names a new team name must not repeat.
    PlayersEditorInput PlayersEditorInputNow() const;
    // After the editor: the team list rebuilt with the team written selected,
    // or, for a new team cancelled, the team selected before.
    void PlayersEditorClosed(const PlayersEditorOutcome& outcome);
    void LayoutPlayerButtons();
    void Player1BitBtnClick(TBitBtnWithColor* sender);
    void BeepTestPlayerBitBtnClick(TBitBtnWithColor* button);
    // Slot k (1-based) dropped out at the moment of the run at: what a click
    // then records, for a click and for a spotter's tap alike.
    void RecordDropOut(int k, const CoursePoint& at);
    void Player1BitBtnMouseDown(TBitBtnWithColor* sender, Qt::MouseButton button);
    void DutyMouseDown(TBitBtnWithColor* button);
    void SaveClick();
    // The close query: true when the window may close.
    bool FormCloseQuery();
    // The save question over unsaved results, asked before Start, Edit
    // Players, a team change and the close: Yes saves them, No drops them.
    // False when the coach cancelled or results are still unsaved.
    bool OfferToSaveResults();
    // Start-up: offers back the results a recording journal left unsaved.
    void OfferJournalResults();
    // One question of that offer; false when the results stay unsaved.
    bool OfferUnsavedGroup(RecordingJournal& offered, const UnsavedResults& group, QString& problems, bool& savedAny);
    // A run started: the journal notes it.
    void JournalRunStarted();

    PlayerRoster Roster;
    std::vector<std::string> TeamFiles;
    int PreviousTeamIndex = 0;
    bool NewTeamMode = false;
    RecordingJournal Journal;

    // ---- form_recording.cpp, form_corrections.cpp: results of a run --------
    // Puts a result on slot k (1-based): button, roster, journal.
    void RecordResultOn(int k, const RecordedResult& result);
    void RecordResultsOn(const std::vector<int>& slotNumbers, const RecordedResult& result);
    void ClearResultOn(int k);
    // The natural end: the players still running get the whole run.
    void RecordRunnersLeft();
    // After a Stop: asks whether the players still running get the result
    // of the moment of the Stop.
    void RunnersLeftAtStop(const CoursePoint& atStop);
    void UndoLastRecording();
    // The right-click menu of a player button (shown by a right click).
    QMenu* PlayerMenu(TBitBtnWithColor* button);
    // Opens the correction of slot k's result of the run just ended.
    void CorrectResult(int k);
    void ShirtNumberEditReturn();
    // The script list as wide as its longest name, and the shirt-number
    // field and its message line right of it (after the list is filled).
    void PlaceRecordingControls();

    // The course of the last run, worked out at its Start.
    RunCourse Course;
    RecordingUndo Undo;
    ShirtNumberField* ShirtNumberEdit = nullptr;

signals:
    // Start-up asks for the end of the program (a failed file check).
    void TerminateRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();

    // Helpers of the handler files.
    // form_run.cpp:
    bool RefuseRun();
    void ResetRun();
    // clicked: the counter reading of the Start click, where the run's
    // timeline begins.
    void StartRun(std::int64_t clicked);
    void StopRun();
    void EndRunByItself();
    void RestoreIdleControls();
    void SetTakingPartGlyphs(const char* fileName);
    // form_sounds.cpp:
    void ReportSoundError(const QString& text);
    // form_frame_loop.cpp:
    void FrameTick();
    void ScheduleFramePass();
    void FinishFramePass();
    void DrawFrame();
    void ShowRestAnimation();
    void HideRestAnimations();
    // form_teams.cpp, form_player_buttons.cpp, form_results.cpp:
    void ShowRosterOnButtons();
    void ShowTakingPart(TBitBtnWithColor* button, bool takingPart);
    void WriteJournal(const std::function<void()>& record);
    // form_recording.cpp, form_corrections.cpp:
    void PlanRunCourse();
    void CreateRecordingControls(QWidget* client);
    int SlotOfButton(const TBitBtnWithColor* button) const;
    QString CorrectionRefusal(int k) const;

    bool startupDone_ = false;
    bool startupFailed_ = false;
    bool startupQueued_ = false;
    bool closed_ = false;
    bool soundErrorReported_ = false;               // a sound failure was reported in this run
    bool restEnding_ = false;                       // the programme runs at a rest's end
    bool journalErrorReported_ = false;             // a journal failure was reported in this run
    bool journalBehind_ = false;                    // a record was lost: the journal lags the buttons
    std::unique_ptr<ProgramFolderLock> folderLock_; // held while this copy runs on the folder

    // The frame loop: what its pass waits for (None: no loop is running),
    // the timer of its passes, and the counter reading of the current pass.
    enum class FrameWait { None, NextPass, Rest, Pause };
    FrameWait frameWait_ = FrameWait::None;
    QTimer* frameTimer_ = nullptr;
    std::int64_t passNow_ = 0;
};

// Creates the program's four windows in their order and wires them.
struct ApplicationWindows {
    TForm1* Form1 = nullptr;
    TVelmoraStatisticsWindow* Statistics = nullptr;
    TInformationWindow* Information = nullptr;
    TPlayersForm* Players = nullptr;
};
ApplicationWindows CreateApplicationWindows();
