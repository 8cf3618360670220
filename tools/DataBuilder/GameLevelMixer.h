#pragma once
// The game's audio mixer: groups "Master", "Music" and "SFX" at 0 dB, one
// snapshot (the start), the music's and the effects' volumes exposed under
// the game's parameter names. Written into the level's shared assets.
#include <memory>

class AudioMixerGroup;
class SampleObjects;
struct ScriptedLevel;

constexpr char kGameMixerName[] = "Game Mixer";

struct GameMixerGroups
{
    AudioMixerGroup* music = nullptr;
    AudioMixerGroup* effects = nullptr;
};

// Null groups, with a logged error, when the mixer could not be made.
GameMixerGroups AddGameLevelMixer(ScriptedLevel& level, SampleObjects& objects);
