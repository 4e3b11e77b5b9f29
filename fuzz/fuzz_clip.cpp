// A rest clip as the clip player reads it at start-up: a damaged clip is
// refused with an IoError, never a crash.

#include "fuzz_support.h"
#include "platform/errors.h"
#include "widgets/clip_player.h"

#include <QApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 3;
    static char name[] = "fuzz_clip";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication app(argc, argv);
    static ClipPlayer clip;

    const QString path = fuzzsupport::WriteInput("Rest Animation Left.avi", data, size);
    try {
        clip.SetFileName(path);
        clip.SetActive(true);
        clip.SetActive(false);
    } catch (const IoError&) {
    }
    return 0;
}
