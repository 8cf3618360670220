#pragma once
// The front end's music: the title loop (8 s, stereo at 44.1 kHz, streamed
// Vorbis, a tune of its own below the level's) synthesised into a resource
// file of its own, and the music object of a scene: a looping 2D source
// routed to the mixer's music group with the MusicPlayer that keeps it
// playing across scene loads. Every scene gives its player the one clip
// object of the build's shared assets, so that the next scene's player
// finds the same clip playing and leaves it on. Tools and tests only.
#include <vector>

class AudioClip;
class AudioMixerGroup;
class Object;
class SampleObjects;
struct GameAudioClipDescription;
struct GameBuildAudio;
struct SampleDataFile;
struct ScriptedLevel;

constexpr char kFrontEndTitleLoopName[] = "Title Loop";
constexpr char kFrontEndTitleLoopResourceName[] = "title.resource";

// How the builder synthesises the title loop (GameSoundSynthesis.h).
const GameAudioClipDescription& FrontEndTitleLoop();
// Makes the clip, adds it to assets and its resource file to files. Null,
// logged, when the clip could not be made.
AudioClip* AddFrontEndTitleLoop(std::vector<Object*>& assets, std::vector<SampleDataFile>& files, SampleObjects& objects);

// The object's source plays clip (none: the player silences the music
// that plays on) into group. The object must be one of the scene's.
void AddFrontEndMusic(ScriptedLevel& scene, const char* object, AudioClip* clip, AudioMixerGroup* group);
// A new root object of the name playing the build's title loop; without
// the loop the scene's build fails.
void AddFrontEndTitleMusic(ScriptedLevel& scene, const char* object, const GameBuildAudio& audio);
