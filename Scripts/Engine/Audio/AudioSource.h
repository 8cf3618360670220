#pragma once
// "TarvoEngine.AudioSource": the members the spawn pools call to start a
// pooled sound and to see when it ends. Their native side comes with the
// audio module; until it registers them they raise MissingMethodException.
// "TarvoEngine.AudioClip" is only the type a source's clip holds.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class AudioClip : public Object
    {
        TARVO_CLASS_NAMED(AudioClip, Object, "AudioClip", "TarvoEngine", kEngineImage)
    };

    class AudioBehaviour : public Behaviour
    {
        TARVO_CLASS_NAMED(AudioBehaviour, Behaviour, "AudioBehaviour", "TarvoEngine", kEngineImage)
    };

    class AudioSource : public AudioBehaviour
    {
        TARVO_CLASS_NAMED(AudioSource, AudioBehaviour, "AudioSource", "TarvoEngine", kEngineImage)
    public:
        // Plays the clip from its start, now (a delay of 0 samples).
        void Play();
        bool get_isPlaying();
        void set_clip(const Ref<AudioClip>& value);
        void set_pitch(float value);
        // Plays the clip once at full volume, over what the source plays.
        void PlayOneShot(const Ref<AudioClip>& clip);
        // Plays the clip once at full volume from a point of the world,
        // without a source of the caller's.
        static void PlayClipAtPoint(const Ref<AudioClip>& clip, Vector3 position);
    };
}

class ScriptRegistration;

void RegisterAudioScriptClasses(ScriptRegistration& r);
