#pragma once
// The audio the game's scenes share, made once per build into its shared
// assets (ScriptedData.h): the game's one mixer and the title loop. The
// title and the menu give their music players the same clip object, so the
// loop plays on across the menu's load; the level's player has none and
// silences it, and the level manager starts the level's loop on its own
// source. Tools and tests only.
#include "tools/DataBuilder/GameLevelMixer.h"

class AudioClip;
struct ScriptedBuild;

struct GameBuildAudio
{
    GameMixerGroups mixer;
    AudioClip* titleLoop = nullptr;
};

// Null members, with a logged error, when a part could not be made.
GameBuildAudio AddGameBuildAudio(ScriptedBuild& build);
