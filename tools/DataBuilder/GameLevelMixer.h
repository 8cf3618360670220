#pragma once
// The game's audio mixer: groups "Master", "Music" and "SFX" at 0 dB, one
// snapshot (the start), the music's and the effects' volumes exposed under
// the game's parameter names. One for the whole build: every scene's
// sources play into it and every scene's volume settings set it.
#include <vector>

class AudioMixerGroup;
class Object;
class SampleObjects;

constexpr char kGameMixerName[] = "Game Mixer";

struct GameMixerGroups
{
    AudioMixerGroup* music = nullptr;
    AudioMixerGroup* effects = nullptr;
};

// Makes the mixer with its snapshot and groups and adds them to assets.
// Null groups, with a logged error, when the mixer could not be made.
GameMixerGroups AddGameMixer(std::vector<Object*>& assets, SampleObjects& objects);
