/*
 * Forwards a source's properties and playback to internal calls, and builds a temporary object for
 * a clip played at a point in the world. The short overloads of Play, PlayOneShot and
 * PlayClipAtPosition fill in a default and call the longer ones. PlayClipAtPosition uses the other
 * methods in a fixed order: create the object, place it, add a source, configure it, play, then
 * schedule its destruction.
 */
#include "Scripts/Engine/Audio/AudioSource.h"

#include <cstdint>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Audio/AudioTexts.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoEngine
{
    float AudioSource::get_volume()
    {
        // The receiver travels as the first argument and is not named in the signature text.
        static ICall<float(Ref<AudioSource>)> s_Call{ "TarvoEngine.AudioSource::get_volume()" };
        return s_Call(this);
    }

    void AudioSource::set_volume(float value)
    {
        static ICall<void(Ref<AudioSource>, float)> s_Call{ "TarvoEngine.AudioSource::set_volume(System.Single)" };
        s_Call(this, value);
    }

    void AudioSource::set_pitch(float value)
    {
        static ICall<void(Ref<AudioSource>, float)> s_Call{ "TarvoEngine.AudioSource::set_pitch(System.Single)" };
        s_Call(this, value);
    }

    Ref<AudioClip> AudioSource::get_clip()
    {
        static ICall<Ref<AudioClip>(Ref<AudioSource>)> s_Call{ "TarvoEngine.AudioSource::get_clip()" };
        return s_Call(this);
    }

    void AudioSource::set_clip(const Ref<AudioClip>& value)
    {
        static ICall<void(Ref<AudioSource>, Ref<AudioClip>)> s_Call{ "TarvoEngine.AudioSource::set_clip(TarvoEngine.AudioClip)" };
        s_Call(this, value);
    }

    void AudioSource::set_loop(bool value)
    {
        static ICall<void(Ref<AudioSource>, bool)> s_Call{ "TarvoEngine.AudioSource::set_loop(System.Boolean)" };
        s_Call(this, value);
    }

    void AudioSource::set_spatialBlend(float value)
    {
        static ICall<void(Ref<AudioSource>, float)> s_Call{ "TarvoEngine.AudioSource::set_spatialBlend(System.Single)" };
        s_Call(this, value);
    }

    bool AudioSource::get_isPlaying()
    {
        static ICall<bool(Ref<AudioSource>)> s_Call{ "TarvoEngine.AudioSource::get_isPlaying()" };
        return s_Call(this);
    }

    // A delay of 0 starts at once and is the one value that draws no deprecation warning.
    void AudioSource::Play() { Play(uint64_t(0)); }

    void AudioSource::Play(uint64_t delay)
    {
        static ICall<void(Ref<AudioSource>, uint64_t)> s_Call{ "TarvoEngine.AudioSource::Play(System.UInt64)" };
        s_Call(this, delay);
    }

    void AudioSource::Stop()
    {
        static ICall<void(Ref<AudioSource>)> s_Call{ "TarvoEngine.AudioSource::Stop()" };
        s_Call(this);
    }

    void AudioSource::PlayOneShot(const Ref<AudioClip>& clip) { PlayOneShot(clip, 1.0f); }

    void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale)
    {
        static ICall<void(Ref<AudioSource>, Ref<AudioClip>, float)> s_Call{ "TarvoEngine.AudioSource::PlayOneShot(TarvoEngine.AudioClip,System.Single)" };
        s_Call(this, clip, volumeScale);
    }

    void AudioSource::PlayClipAtPosition(const Ref<AudioClip>& clip, Vector3 position) { PlayClipAtPosition(clip, position, 1.0f); }

    void AudioSource::PlayClipAtPosition(const Ref<AudioClip>& clip, Vector3 position, float volume)
    {
        Ref<GameObject> holder = New<GameObject>(String::NewFromUTF8(AudioTexts::kClipAtPositionObjectName));
        // The object is placed before it gets its source, so the sound starts from the right
        // point.
        holder->get_transform()->set_position(position);
        Ref<Component> added = holder->AddComponent(ScriptTypeOf<AudioSource>());
        // AddComponent returns a plain Component reference, so it is tested for null before the
        // cast and the calls through it.
        if (added.IsNull())
            RaiseNullReferenceException();
        Ref<AudioSource> source = Cast<AudioSource>(added);
        // Clip, blend and volume are set before Play so that the sound begins with them. A blend
        // of 1 makes it fully 3D, without which the position would not count in full.
        source->set_clip(clip);
        source->set_spatialBlend(1.0f);
        source->set_volume(volume);
        source->Play(uint64_t(0));
        // Without a clip nothing would ever destroy the object: it goes now,
        // then the caller learns of the null clip.
        if (clip.IsNull())
        {
            Object::Destroy(holder);
            RaiseNullReferenceException();
        }
        // The delay is the clip's length times the time scale, floored at 0.01. A 4 second clip
        // gives 2 at scale 0.5 and 0.04 at scale 0; without the floor, a scale of 0 would give no
        // delay at all.
        const float timeScale = Time::get_timeScale();
        Object::Destroy(holder, clip->get_length() * (timeScale < 0.01f ? 0.01f : timeScale));
    }
}
