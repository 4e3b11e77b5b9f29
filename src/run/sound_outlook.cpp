/*
 * Steps a copy of the run, with its rest already over, through the programme to learn which rest
 * that end begins.
 */
#include "run/sound_outlook.h"

#include "run/programme_stepper.h"

SoundOutlook OutlookAtRestEnd(RunState run, const TestProgramme& programme)
{
    run.Resting = false;
    SoundOutlook outlook;
    outlook.RestSeconds = TakeProgrammeSteps(run, programme).RestSeconds;
    return outlook;
}
