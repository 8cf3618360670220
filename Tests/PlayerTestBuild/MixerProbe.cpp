/*
 * Holds one mixer parameter change read from text and applies it to every mixer in the frame it
 * names. Until an option is accepted the stored frame is -1, a value the reader never lets
 * through.
 */
#include "Tests/PlayerTestBuild/MixerProbe.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"

namespace
{
    std::string s_Parameter;
    float s_Value = 0.0f;
    long s_Frame = -1;
}

bool ReadMixerProbeOption(const char* name, const char* value, const char* frame)
{
    char* valueEnd = nullptr;
    char* frameEnd = nullptr;
    const float parsedValue = std::strtof(value, &valueEnd);
    const long parsedFrame = std::strtol(frame, &frameEnd, 10);
    // Trailing text rejects the option: "0.5x" stops at the x. The statics are written only after
    // this check, so a rejected option changes nothing.
    if (*name == '\0' || *valueEnd != '\0' || *frameEnd != '\0' || parsedFrame < 1)
        return false;
    s_Parameter = name;
    s_Value = parsedValue;
    s_Frame = parsedFrame;
    return true;
}

void StepMixerProbe(int frame)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (frame != s_Frame || manager == nullptr)
        return;
    manager->ForEachMixer([manager, frame](AudioMixer& mixer) {
        const bool set = mixer.SetFloat(s_Parameter.c_str(), s_Value);
        printf("audio mixer set %s %g result %s clock %llu frame %d\n", s_Parameter.c_str(), s_Value, set ? "yes" : "no", (unsigned long long)manager->GetDSPClock(), frame);
    });
    fflush(stdout);
}
