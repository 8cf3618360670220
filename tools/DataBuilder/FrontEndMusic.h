#pragma once
// The front end's music: the title loop (8 s, stereo at 44.1 kHz, streamed
// Vorbis, a tune of its own below the level's) synthesised into a resource
// file of the scene, on a looping 2D source of the object routed to the
// mixer's music group, with the MusicPlayer that keeps it playing across
// scene loads. Tools and tests only.
struct GameMixerGroups;
struct ScriptedLevel;

constexpr char kFrontEndTitleLoopName[] = "Title Loop";

// resourceName: the scene's resource file, unique in the build. False,
// logged, when the clip could not be made.
bool AddFrontEndMusic(ScriptedLevel& scene, const char* object, const char* resourceName, const GameMixerGroups& mixer);
