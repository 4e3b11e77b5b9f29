// Start-up: the program folder and its required files, the diagnostic log,
// the performance counter, the shared settings and the first layout.

#include "shell/coach_messages.h"
#include "shell/main_window.h"
#include "shell/startup_text.h"

#include "definitions/script_catalogue.h"
#include "definitions/script_reader.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/locale_facts.h"
#include "platform/number_text.h"
#include "platform/os_facts.h"
#include "platform/screen_size.h"
#include "platform/text_file.h"
#include "sound/sound_player.h"
#include "widgets/clip_player.h"
#include "widgets/error_guard.h"
#include "widgets/glyph_button.h"
#include "widgets/message_box.h"
#include "widgets/paint_box.h"
#include "widgets/shell_opener.h"

#include <QComboBox>
#include <QLabel>

namespace {

const char* const RequiredFiles[] = {
    "ButtonRunnerBlack.bmp",
    "ButtonRunnerGreen.bmp",
    "ButtonRunnerRed.bmp",
    "Standard Beeptest Script.txt",
    "Rest Animation Left.avi",
    "Rest Animation Right.avi",
    "Beep.wav",
    "Beep3.wav",
    "EnterRestTavrin2.wav",
    "ExitRestTavrin.wav",
    "BeepTestHelpFile.pdf",
    "ReadMe.txt",
};

} // namespace

std::vector<std::string> RequiredFileNames()
{
    return {std::begin(RequiredFiles), std::end(RequiredFiles)};
}

bool IsInsideZipFolder(const QString& programFolder)
{
    // The four characters before the final separator, compared exactly.
    if (programFolder.size() < 5)
        return false;
    return programFolder.mid(programFolder.size() - 5, 4) == ".zip";
}

std::string OsNameFor(environment::OsFamily family, int major, int minor)
{
    using environment::OsFamily;
    if (family == OsFamily::Win9x && major == 4) {
        if (minor == 0)
            return "Windows 95";
        if (minor == 10)
            return "Windows 98";
        if (minor == 90)
            return "Windows Me";
    }
    if (family == OsFamily::WinNT) {
        if (major == 4 && minor == 0)
            return "Windows NT 4";
        if (major == 5 && minor == 0)
            return "Windows 2000";
        if (major == 5 && minor == 1)
            return "Windows XP";
        if (major == 5 && minor == 2)
            return "Windows Server 2003";
        if (major == 6 && minor == 0)
            return "Windows Vista";
        if (major == 6 && minor == 1)
            return "Windows 7";
    }
    return "osUnknown";
}

std::string PrecisionTimerLogEntry(bool available, std::int64_t frequency)
{
    const double oneUs = double(frequency) * 0.000001;
    return "Precision Timer OK " + LogFlag(available) + "\n\r" +
           "Precision Timer Frequency =" + numtext::Scientific23(double(frequency)) + "\n\r" +
           "OneUs =" + numtext::FixedWidth(oneUs, 8, 6);
}

bool TForm1::StartupFileCheck()
{
    if (IsInsideZipFolder(ProgramFolder)) {
        msgbox::Show(this, "Error", UnzipMessage, msgbox::Icon::Error, msgbox::Ok);
        emit TerminateRequested();
        return false;
    }
    // Every missing file is named, with the folders looked in and the way
    // to get it back.
    QStringList missing;
    for (const char* name : RequiredFiles) {
        if (!filecheck::Exists(DataFile(name)))
            missing << name;
    }
    if (missing.isEmpty())
        return true;
    msgbox::Show(this, "Error", MissingDataFilesText(Data.Folders(), missing), msgbox::Icon::Error, msgbox::Ok);
    emit TerminateRequested();
    return false;
}

void TForm1::OSInfo()
{
    const environment::OsFacts os = environment::QueryOs();
    LogLine(Log, "OSid: " + OsNameFor(os.Family, os.Major, os.Minor));
    LogLine(Log, "WindowsDIR:" + os.OsFolder.substr(0, 255));
    LogLine(Log, " SystemDIR:" + os.SystemFolder.substr(0, 255));
}

void TForm1::FormActivate()
{
    if (startupDone_ || startupFailed_)
        return;
    startupDone_ = true;

    // 1-3: date format, program folder, required files.
    environment::ApplySystemLocale();
    ProgramFolder = ChooseProgramFolder();
    const bool folderTaken = TakeProgramFolder();
    if (folderTaken)
        FillProgramFolder();
    if (!folderTaken || !StartupFileCheck()) {
        startupDone_ = false;
        startupFailed_ = true;
        return;
    }

    // 4: the rest clips. A damaged clip is reported; the program still runs.
    Guarded(this, [this] { AnimateRight->SetFileName(DataFile("Rest Animation Right.avi")); });
    Guarded(this, [this] { AnimateLeft->SetFileName(DataFile("Rest Animation Left.avi")); });
    AnimateRight->SetStopFrame(0);
    AnimateLeft->SetStopFrame(0);

    // The sounds are read once, now. A damaged one is reported here and the
    // plain tone stands in for it; nothing read later can stop a run.
    const QStringList soundErrors =
        LoadDataSounds({"Beep.wav", "Beep3.wav", "EnterRestTavrin2.wav", "ExitRestTavrin.wav"});
    if (!soundErrors.isEmpty())
        msgbox::Error(this, soundErrors.join("\n\n") +
                                QStringLiteral("\n\nThe test goes on with a plain tone in place of this sound."));

    // 5-7: the log, the system facts and the performance counter. A log that
    // cannot be written is reported once; the program works on without it.
    const bool logOk = Guarded(this, [this] {
        LogOpen(Log, ProgramFolder + "test.txt");
        LogWrite(Log, LogBanner);
        LogWrite(Log, "\n\r");
        LogEndLine(Log);
        OSInfo();
    });
    if (!logOk)
        Log.File.reset();
    const clock_source::Counter counter = clock_source::Query();
    PrecisionTimerAvailable = counter.Available;
    PerformanceFrequency = counter.Available ? counter.Frequency : 0;
    OneUs = double(PerformanceFrequency) * 0.000001;
    if (!Guarded(this, [this] {
            LogSection(Log);
            LogLine(Log, PrecisionTimerLogEntry(PrecisionTimerAvailable, PerformanceFrequency));
        }))
        Log.File.reset();
    if (!PrecisionTimerAvailable || PerformanceFrequency < 1000000)
        msgbox::Warning(this, QString::fromStdString("Warning - Precision Timer Frequency " +
                                                     numtext::General(double(PerformanceFrequency)) + " "));

    // 8-9: keyword table and shared flags.
    BuildScriptKeywordTable(Keywords, Settings);
    RepaintRequested = false;
    StartStage = 1;

    // 10-11: the track picture and the layout for this screen.
    const QSize screen = environment::ScreenSize();
    TrackPicture = QImage(screen, QImage::Format_RGB32);
    TrackPicture.fill(Qt::white);
    PaintBox1->resize(screen.width() - 8, PaintBox1->height());
    AnimateRight->move(PaintBox1->x() + PaintBox1->width() - AnimateRight->width(), AnimateRight->y());
    Image2->move(screen.width() - Image2->width() - 30, Image2->y());
    Run.TrackLength = PaintBox1->width() - 208;

    // 12: script defaults and their lap times.
    RestoreScriptDefaults(Settings);
    ComputeLapTimes(Settings, Schedule);

    // 13-17: player buttons, team list, script list, roster.
    Roster.ScoresUnsaved = false;
    Guarded(this, [this] {
        for (TBitBtnWithColor* button : PlayerButtons)
            button->LoadGlyph(DataFile("ButtonRunnerBlack.bmp"));
    });
    TeamFiles.clear();
    Guarded(this, [this] { InitialiseTeamCombo(); });
    Guarded(this, [this] { InitialiseScriptCombo(); });
    Guarded(this, [this] { RestoreLastChoices(); });
    Guarded(this, [this] { Read_PlayersFile(); });
    // Results a crash left unsaved are offered back before anything else.
    // Only by the copy that holds the folder: a journal is another copy's
    // while it runs.
    if (folderLock_ && folderLock_->Held())
        Guarded(this, [this] { OfferJournalResults(); });

    // 18-21: version, blank areas, run flags, caption. The track area shows
    // the empty track from the start, not a black panel.
    VersionText = "Version " KV_VERSION;
    PaintBox1->FillShown(QRect(0, 0, 100, 100), Qt::white);
    TrackPicture.fill(Qt::white);
    DrawTrackEnds();
    CopyTrackToScreen();
    Run.Running = false;
    PausePlay->setEnabled(false);
    Run.Paused = false;
    ScriptIsIRTL1 = false;
    ScriptIsIRTL2 = false;
    setWindowTitle("Korvalindesset  20 metres   " + VersionText);

    // The script the list shows is the script in force: it is read as if
    // the coach had chosen it, with the same trace lines and warnings.
    if (ScriptFileCombo->currentIndex() >= 0)
        Guarded(this, [this] { ScriptFileComboChange(); });
}
