#pragma once
// The game's audio clips, written into the level's shared assets and
// preloaded with it, each pointing into the resource file the builder
// synthesises its sounds into ("sharedassets0.resource", one sound bank of
// one sample after the other): the level's tune (16 s, stereo at 44.1 kHz,
// streamed, Vorbis in the compact layout), the shots and the hit (IMA
// ADPCM), the pickup's three rising tones, the hurt sound (not preloaded),
// the explosion (compressed in memory, Vorbis in the extended layout with
// its setup inline) and the goal's 220 Hz hum (loaded in the background),
// the others 16-bit PCM; and the explosion's far copy, the same sound
// quieter, which explosions play when the camera is far from them.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "tools/DataBuilder/GameLevelAudioSources.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"

struct GameMixerGroups;
struct ScriptedLevel;

constexpr char kGameAudioResourceFileName[] = "sharedassets0.resource";
constexpr char kGameThemeClipName[] = "Level Theme";
constexpr char kGameGoalHumClipName[] = "Goal Hum";
constexpr char kGamePlayerShotClipName[] = "Player Shot";
constexpr char kGameEnemyShotClipName[] = "Enemy Shot";
constexpr char kGameHitClipName[] = "Hit";
constexpr char kGamePickupClipName[] = "Pickup";
constexpr char kGameHurtClipName[] = "Hurt";
constexpr char kGameExplosionClipName[] = "Explosion";
constexpr char kGameFarExplosionClipName[] = "Explosion Far";
// What the level manager plays on the music source at the level's end.
constexpr const char* kGameLevelCompleteClipName = kGamePickupClipName;
constexpr const char* kGameGameOverClipName = kGameHurtClipName;

constexpr size_t kGameAudioClipMaxNotes = 3;

struct GameAudioClipDescription
{
    const char* name;
    int32_t channels;
    int32_t frequency;
    float seconds;
    int32_t loadType;
    int32_t compressionFormat;
    bool preload;
    bool background;
    // The pitches of its notes in order, 0 past the last.
    float notes[kGameAudioClipMaxNotes];
    GameSoundShape shape;
    // Vorbis: the compact layout (the setup from the built-in table) or the
    // extended one with the setup inline.
    bool compactVorbis;
    // The sound's loudness.
    float gain = 1.0f;
};
extern const GameAudioClipDescription kGameAudioClips[];
extern const size_t kGameAudioClipCount;

// How many notes a clip of the table has.
size_t GameAudioClipNoteCount(const GameAudioClipDescription& clip);
// Null for a name not in the table.
const GameAudioClipDescription* FindGameAudioClip(const char* name);
// The sound bank of a clip as the builder synthesises it.
dynamic_array<uint8_t> SynthesiseGameAudioClip(const GameAudioClipDescription& clip);

// Adds the clips to the level's preloaded assets and the resource file to
// its files, and the level's sources (GameLevelAudioSources.h), which play
// into the build's mixer.
void AddGameLevelAudio(ScriptedLevel& level, const GameMixerGroups& mixer);
