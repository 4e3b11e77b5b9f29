/*
 * Picks a screen index: the remembered screen when it is still listed, else the first one not
 * holding the main window, else 0.
 */
#include "gym/gym_screen.h"

int ChooseGymScreen(const QStringList& screens, const QString& mainWindowScreen, const QString& remembered)
{
    if (screens.isEmpty())
        return -1;
    if (!remembered.isEmpty()) {
        const qsizetype last = screens.indexOf(remembered);
        if (last >= 0)
            return int(last);
    }
    for (qsizetype k = 0; k < screens.size(); ++k)
        if (screens[k] != mainWindowScreen)
            return int(k);
    // Reached when every listed screen is the main window's, such as a single screen.
    return 0;
}
