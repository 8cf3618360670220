#pragma once
// The game's sounds as the data builder makes them, frame by frame: each
// clip of the table (GameLevelAudio.h) has a shape, and its notes give the
// pitches. Tools and tests only.
#include <cstdint>
#include <vector>

struct GameAudioClipDescription;

enum class GameSoundShape : int32_t
{
    // Sines, one note after the other, each an equal share of the clip.
    kTones,
    // A sine falling from the first note to half of it over the clip, with
    // a little noise: a shot.
    kFallingZap,
    // A sine of the first note dying away: a hit.
    kThump,
    // Noise dying away: an explosion.
    kNoiseBurst,
    // The level's tune: triangle-wave notes from the first note's on, over
    // a bass line of sines.
    kTune,
};

// The clip's frames, interleaved, at its rate: a quarter of full scale at
// the first note's pitch where it has one.
std::vector<float> SynthesiseGameSound(const GameAudioClipDescription& clip);
// The pitch the clip sounds at, that many seconds into it (a looping tune
// from its start again); 0 for noise.
double GameSoundPitchAt(const GameAudioClipDescription& clip, double seconds);
