#pragma once
// The one way tests stand in for what the program takes from outside (the
// clock and calendar, the screen, the program folder, message boxes and
// dialogs, the desktop's opener, the disk's syncs and faults, the sound
// players): each such seam has a fake, an object of its own type. While the
// object lives the seam answers from it; when it goes the seam answers as it
// did before (the real thing, or the fake it covered; a covered fake that
// goes first just drops out). No fake is installed outside tests, and the
// program never asks whether one is: it asks the seam.

template <class Fake> class ScopedFake {
public:
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;

    // The fake the seam answers from now; nullptr when none is installed.
    static Fake* Installed() { return static_cast<Fake*>(Slot()); }

protected:
    ScopedFake() : covered_(Slot()) { Slot() = this; }
    ~ScopedFake()
    {
        ScopedFake** link = &Slot();
        while (*link && *link != this)
            link = &(*link)->covered_;
        if (*link)
            *link = covered_;
    }

private:
    static ScopedFake*& Slot()
    {
        static ScopedFake* installed = nullptr;
        return installed;
    }
    ScopedFake* covered_;
};
