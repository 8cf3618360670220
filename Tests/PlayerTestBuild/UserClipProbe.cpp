/*
 * Plays a generated sine tone through the script audio API and prints whether it started. The
 * frequency must be set before PlayUserClip runs; it starts at zero, which makes that call do
 * nothing.
 */
#include "Tests/PlayerTestBuild/UserClipProbe.h"

#include <cmath>
#include <cstdio>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace
{
    double s_Frequency = 0.0;
    int64_t s_Frame = 0;

    void FillSine(Ref<Array<float>> data)
    {
        // The frame counter runs on from one call to the next, so the wave continues without a
        // jump between buffers. At 480 Hz one cycle takes 100 frames.
        for (int32_t i = 0; i < data->GetLength(); ++i, ++s_Frame)
            (*data)[i] = float(0.25 * std::sin(2.0 * M_PI * s_Frequency * double(s_Frame) / 48000.0));
    }
}

void SetUserClipFrequency(double hertz) { s_Frequency = hertz; }

void PlayUserClip()
{
    if (s_Frequency <= 0.0)
        return;
    using namespace TarvoEngine;
    ScriptAccessScope access;
    ScriptFrameScope frame;
    // 24000 frames at 48000 per second make the half second.
    Ref<AudioClip> clip = AudioClip::CreateClip(String::NewFromUTF8("User Tone"), 24000, 1, 48000, false,
        AudioClip::PCMReaderCallback::FromFunction(&FillSine), nullptr);
    Ref<GameObject> holder = New<GameObject>(String::NewFromUTF8("User Tone Source"));
    Ref<AudioSource> source = holder->AddComponent<AudioSource>();
    source->set_spatialBlend(0.0f);
    source->set_clip(clip);
    source->Play();
    printf("audio user clip length %.3f playing %s\n", clip->get_length(), source->get_isPlaying() ? "yes" : "no");
    fflush(stdout);
}
