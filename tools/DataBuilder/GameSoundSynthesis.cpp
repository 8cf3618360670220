/*
 * Computes sounds as samples from a clip's shape, notes, length, rate and gain, and tells which
 * pitch a clip has at a given moment. SynthesiseGameSound goes frame by frame and adds pitch
 * divided by rate to a running phase, so the wave does not jump where the pitch changes.
 * GameSoundPitchAt works out the pitch from the time alone, so a change to a shape's pitch has to
 * be made in both. The noise and tune state lives within one call, which makes the output
 * repeatable.
 */
#include "tools/DataBuilder/GameSoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include "tools/DataBuilder/GameLevelAudio.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
// A triangle wave of this peak has its fundamental at a quarter of full
// scale (8 / pi^2 of the peak).
constexpr double kTrianglePeak = 0.25 * kPi * kPi / 8.0;
constexpr double kTuneNoteSeconds = 0.5;
constexpr double kBassNoteSeconds = 1.0;
// The tune's steps above its first note, in semitones, and its bass line
// (C2, E2, G2, D2): apart from the pitches of the level's other sounds.
const int kTuneSteps[] = { 0, 2, 4, 2, 0, 4, 2, 1, 0, 2, 4, 4, 2, 1, 2, 0 };
const double kBassPitches[] = { 65.41, 82.41, 98.0, 73.42 };

// A repeatable noise in -1 .. 1.
struct Noise
{
    uint32_t state = 0x2545F491u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them to -1
        // up to just under 1.
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

// One cycle per unit of phase: 1 at 0, 0 at 0.25, -1 at 0.5 and 0 again at 0.75.
double Triangle(double phase)
{
    const double t = phase - std::floor(phase);
    return 4.0 * std::fabs(t - 0.5) - 1.0;
}

double TuneMelodyPitch(double first, double seconds)
{
    // The 16 steps fill 8 seconds and then repeat. At 1.2 seconds the index is 2, whose step of 4
    // semitones gives about 1.26 times the first note.
    const size_t step = size_t(seconds / kTuneNoteSeconds) % (sizeof(kTuneSteps) / sizeof(kTuneSteps[0]));
    return first * std::pow(2.0, kTuneSteps[step] / 12.0);
}

// The tune's frame: the melody note of its half second, phase kept across
// notes, and the bass note of its second.
struct Tune
{
    double melodyPhase = 0.0;
    double bassPhase = 0.0;
    double Next(double first, double seconds, double rate)
    {
        const double melody = TuneMelodyPitch(first, seconds);
        const double bass = kBassPitches[size_t(seconds / kBassNoteSeconds) % (sizeof(kBassPitches) / sizeof(kBassPitches[0]))];
        melodyPhase += melody / rate;
        bassPhase += bass / rate;
        // The quarter cycle starts the triangle near 0 instead of at its peak, where the sudden
        // onset would click.
        return kTrianglePeak * Triangle(melodyPhase + 0.25) + 0.1 * std::sin(2.0 * kPi * bassPhase);
    }
};
}

double GameSoundPitchAt(const GameAudioClipDescription& clip, double seconds)
{
    const double first = clip.notes[0];
    // At least 1, so that notes - 1 cannot wrap round for a clip without notes.
    const size_t notes = std::max<size_t>(1, GameAudioClipNoteCount(clip));
    switch (clip.shape)
    {
        // At exactly the clip's length the product equals notes, one past the last, so the index
        // is held at notes - 1.
        case GameSoundShape::kTones: return clip.notes[std::min(notes - 1, size_t(std::max(0.0, seconds) / double(clip.seconds) * double(notes)))];
        case GameSoundShape::kFallingZap: return first * (1.0 - 0.5 * std::clamp(seconds / double(clip.seconds), 0.0, 1.0));
        case GameSoundShape::kThump: return first;
        case GameSoundShape::kNoiseBurst: return 0.0;
        // This is the melody's pitch alone; the bass note is not reported.
        case GameSoundShape::kTune: return TuneMelodyPitch(first, std::fmod(std::max(0.0, seconds), double(clip.seconds)));
    }
    return 0.0;
}

std::vector<float> SynthesiseGameSound(const GameAudioClipDescription& clip)
{
    const size_t channels = size_t(clip.channels);
    const size_t frames = size_t(clip.seconds * float(clip.frequency));
    const double rate = double(clip.frequency);
    const double first = clip.notes[0];
    const size_t notes = std::max<size_t>(1, GameAudioClipNoteCount(clip));
    std::vector<float> out(frames * channels);
    Noise noise;
    Tune tune;
    double phase = 0.0;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const double seconds = double(frame) / rate;
        const double through = double(frame) / double(frames);
        double value = 0.0;
        switch (clip.shape)
        {
            case GameSoundShape::kTones:
                // With 3 notes and 300 frames, frame 150 gives 150 * 3 / 300 = 1, the second note.
                phase += clip.notes[std::min(notes - 1, frame * notes / frames)] / rate;
                value = 0.25 * std::sin(2.0 * kPi * phase);
                break;
            case GameSoundShape::kFallingZap:
                phase += first * (1.0 - 0.5 * through) / rate;
                value = (0.25 * std::sin(2.0 * kPi * phase) + 0.04 * noise.Next()) * (1.0 - through);
                break;
            case GameSoundShape::kThump:
                phase += first / rate;
                value = 0.3 * std::sin(2.0 * kPi * phase) * std::exp(-seconds / 0.08);
                break;
            case GameSoundShape::kNoiseBurst:
                value = 0.5 * noise.Next() * std::exp(-seconds / 0.25);
                break;
            case GameSoundShape::kTune:
                value = tune.Next(first, seconds, rate);
                break;
        }
        // Each channel gets the same value. No shape goes beyond 0.5 before the gain and nothing
        // clamps here, so a gain above 2 can leave -1 .. 1.
        std::fill_n(out.begin() + std::ptrdiff_t(frame * channels), channels, float(value * clip.gain));
    }
    return out;
}
