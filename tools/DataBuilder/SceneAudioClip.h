#pragma once
// One synthesised clip for a scene of its own: the description's sound in a
// resource file of the scene, the clip preloaded with it. Tools and tests
// only.
class AudioClip;
class SampleObjects;
struct GameAudioClipDescription;
struct ScriptedLevel;

// resourceName: the scene's resource file, unique in the build; the clip
// is made among objects, which must outlive the scene's writing. Null,
// logged, when it could not be made.
AudioClip* AddSceneAudioClip(ScriptedLevel& scene, SampleObjects& objects, const GameAudioClipDescription& description, const char* resourceName);
