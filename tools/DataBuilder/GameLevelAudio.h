#pragma once
// The game's audio clips, written into the level's shared assets and
// preloaded with it, each pointing into the resource file the builder
// synthesises its sounds into ("sharedassets0.resource", one sound bank of
// one sample after the other): the level theme (stereo, streamed), the
// shots and the hit (IMA ADPCM), the pickup, the hurt sound (not
// preloaded), the explosion (compressed in memory, Vorbis) and the goal hum
// (loaded in the background), the others 16-bit PCM; and the explosion's
// far copy, the same tone quieter, which explosions play when the camera
// is far from them.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"

struct ScriptedLevel;

constexpr char kGameAudioResourceFileName[] = "sharedassets0.resource";
constexpr char kGameThemeClipName[] = "Level Theme";
constexpr char kGameGoalHumClipName[] = "Goal Hum";
constexpr char kGamePlayerShotClipName[] = "Player Shot";
constexpr char kGameEnemyShotClipName[] = "Enemy Shot";
// What the level manager plays on the music source at the level's end.
constexpr char kGameLevelCompleteClipName[] = "Pickup";
constexpr char kGameGameOverClipName[] = "Hurt";
// The object that plays the theme.
constexpr char kGameMusicName[] = "Music";
constexpr char kGameExplosionClipName[] = "Explosion";
constexpr char kGameFarExplosionClipName[] = "Explosion Far";
constexpr float kGameGoalHumMinDistance = 1.0f;
constexpr float kGameGoalHumMaxDistance = 20.0f;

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
    // The tone's loudness, and the clip whose tone it repeats (none: its own).
    float gain = 1.0f;
    const char* copyOf = nullptr;
};
extern const GameAudioClipDescription kGameAudioClips[];
extern const size_t kGameAudioClipCount;

// The pitch of the tone the builder synthesises for a clip of the table:
// 220 Hz times one more than its place (a copy's, its original's).
float GameAudioClipPitch(const GameAudioClipDescription& clip);
// Null for a name not in the table.
const GameAudioClipDescription* FindGameAudioClip(const char* name);
// The sound bank of a clip as the builder synthesises it.
dynamic_array<uint8_t> SynthesiseGameAudioClip(const GameAudioClipDescription& clip);

// Adds the clips to the level's preloaded assets and the resource file to
// its files, the game's mixer to its assets, a listener to the camera, the
// theme on a music object (the level manager's music source, with the
// clips of the level's end), the hum at the goal and the weapons' shot
// sounds on the player and the armed enemies.
void AddGameLevelAudio(ScriptedLevel& level);
