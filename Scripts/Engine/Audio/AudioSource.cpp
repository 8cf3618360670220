#include "Scripts/Engine/Audio/AudioSource.h"

#include <cstdint>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void AudioSource::Play()
    {
        static ICall<void(Ref<AudioSource>, uint64_t)> s_Call{ "TarvoEngine.AudioSource::Play(System.UInt64)" };
        s_Call(this, 0);
    }

    bool AudioSource::get_isPlaying()
    {
        static ICall<bool(Ref<AudioSource>)> s_Call{ "TarvoEngine.AudioSource::get_isPlaying()" };
        return s_Call(this);
    }

    void AudioSource::set_clip(const Ref<AudioClip>& value)
    {
        static ICall<void(Ref<AudioSource>, Ref<AudioClip>)> s_Call{ "TarvoEngine.AudioSource::set_clip(TarvoEngine.AudioClip)" };
        s_Call(this, value);
    }

    void AudioSource::set_pitch(float value)
    {
        static ICall<void(Ref<AudioSource>, float)> s_Call{ "TarvoEngine.AudioSource::set_pitch(System.Single)" };
        s_Call(this, value);
    }

    void AudioSource::PlayOneShot(const Ref<AudioClip>& clip)
    {
        static ICall<void(Ref<AudioSource>, Ref<AudioClip>, float)> s_Call{ "TarvoEngine.AudioSource::PlayOneShot(TarvoEngine.AudioClip,System.Single)" };
        s_Call(this, clip, 1.0f);
    }

    void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, Vector3 position)
    {
        static ICall<void(Ref<AudioClip>, Vector3f*, float)> s_Call{
            "TarvoEngine.AudioSource::INTERNAL_CALL_PlayClipAtPoint(TarvoEngine.AudioClip,TarvoEngine.Vector3&,System.Single)"
        };
        Vector3f native = ToNative(position);
        s_Call(clip, &native, 1.0f);
    }
}

void RegisterAudioScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<AudioClip>("TarvoEngine", "AudioClip");
    r.Class<AudioBehaviour>("TarvoEngine", "AudioBehaviour");
    r.Class<AudioSource>("TarvoEngine", "AudioSource").TARVO_METHOD(AudioSource, Play).TARVO_METHOD(AudioSource, get_isPlaying).TARVO_METHOD(AudioSource, set_clip).TARVO_METHOD(AudioSource, set_pitch).TARVO_METHOD(AudioSource, PlayOneShot).TARVO_METHOD(AudioSource, PlayClipAtPoint);
}
