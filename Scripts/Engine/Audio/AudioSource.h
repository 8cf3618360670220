#pragma once
// "TarvoEngine.AudioSource": a source's volume, pitch, clip, looping and
// spatial blend, playing, one-shots, stopping, and a clip played once at a
// point of the world by an object made for it.
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class AudioBehaviour : public Behaviour
    {
        TARVO_CLASS_NAMED(AudioBehaviour, Behaviour, "AudioBehaviour", "TarvoEngine", kEngineImage)
    };

    class AudioSource : public AudioBehaviour
    {
        TARVO_CLASS_NAMED(AudioSource, AudioBehaviour, "AudioSource", "TarvoEngine", kEngineImage)
    public:
        float get_volume();
        void set_volume(float value);
        // Infinite and NaN pitches are refused with a warning.
        void set_pitch(float value);
        Ref<AudioClip> get_clip();
        // A different clip stops the source and its one-shots first.
        void set_clip(const Ref<AudioClip>& value);
        void set_loop(bool value);
        void set_spatialBlend(float value);
        bool get_isPlaying();

        // Plays the clip from its start, now.
        void Play();
        // Plays after delay samples at 44100 Hz; a delay other than 0 warns
        // that this form is deprecated.
        void Play(uint64_t delay);
        // Stops the source and its one-shots.
        void Stop();
        // Plays the clip once over what the source plays; a null clip
        // plays nothing.
        void PlayOneShot(const Ref<AudioClip>& clip);
        void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale);

        // Plays the clip once, fully 3D, from an object made at the position
        // and destroyed when the clip has played (at least at time scale
        // 0.01). A null clip raises NullReferenceException and leaves no
        // object behind.
        static void PlayClipAtPosition(const Ref<AudioClip>& clip, Vector3 position);
        static void PlayClipAtPosition(const Ref<AudioClip>& clip, Vector3 position, float volume);
    };
}

class ScriptRegistration;

// AudioClip, AudioSource, AudioSettings and Audio.AudioMixer with their
// delegates into "TarvoEngine.dll".
void RegisterAudioScriptClasses(ScriptRegistration& r);
