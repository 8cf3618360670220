/*
 * Connects the audio script API to the engine by registering one small native function under each
 * script method's full name. A call arrives with script wrappers, which the function turns into
 * engine objects and strings before it forwards to AudioClip, AudioSource or AudioMixer. The
 * object a method is called on goes through NativeOrRaise, while an optional clip argument goes
 * through NativeOrNull and may be null. Registration has to run before scripts use these methods,
 * since a name without a native function raises an exception.
 */
#include "Runtime/Audio/Bindings/AudioBindings.h"

#include <cmath>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    using Bindings::NativeOrNull;
    using Bindings::NativeOrRaise;

    // Play's delay is counted in samples at this rate whatever the output's.
    constexpr double kNegativeInverseDelayRate = -1.0 / 44100.0;

    float GetClipLength(ScriptObject* self) { return NativeOrRaise<AudioClip>(self)->GetLength(); }

    // First half of making a clip from code: it produces an engine object with default values and
    // returns its wrapper, or null if none could be produced. The sound itself is created by
    // InitClip, which needs this wrapper as self.
    ScriptObject* ConstructClip()
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(&TypeRecords::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        if (clip == nullptr)
            return nullptr;
        clip->Reset();
        return Bindings::WrapperOf(clip);
    }

    void InitClip(ScriptObject* self, ScriptObject* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
    {
        AudioClip* clip = NativeOrRaise<AudioClip>(self);
        // The converted name is held in a local because the pointer from c_str is valid only while
        // that string lives.
        const core::string utf8 = Bindings::ToUTF8(name);
        clip->CreateUserSound(utf8.c_str(), lengthSamples, int16_t(channels), frequency, stream);
    }

    // The whole array from the frame at offsetSamples; the clip refuses
    // what does not fit it.
    bool SetClipData(ScriptObject* self, ScriptObject* data, int32_t offsetSamples)
    {
        AudioClip* clip = NativeOrRaise<AudioClip>(self);
        const ScriptingObjectPtr array = ToScriptingObject(data);
        const int32_t length = array != nullptr ? Scripting::GetArrayLength(array) : 0;
        // A null or empty array has no element 0 to point at, so the clip gets a null pointer with
        // length 0. The length counts floats, whereas the offset counts frames.
        const float* samples = length > 0 ? static_cast<const float*>(Scripting::GetArrayElementPtr(array, 0, sizeof(float))) : nullptr;
        return clip->SetUserSamples(samples, length, offsetSamples);
    }

    // Dereferences without a check of its own, relying on NativeOrRaise to raise for a null or
    // dead wrapper instead of returning.
    AudioSource& Source(ScriptObject* self) { return *NativeOrRaise<AudioSource>(self); }

    float GetVolume(ScriptObject* self) { return Source(self).GetVolume(); }
    void SetVolume(ScriptObject* self, float value) { Source(self).SetVolume(value); }

    void SetPitch(ScriptObject* self, float value)
    {
        AudioSource& source = Source(self);
        // Both infinities and NaN stop here with a warning, and the source keeps its earlier
        // pitch.
        if (std::isinf(value))
            WarningString("Attempt to set pitch to infinite value from script ignored!", source.GetInstanceID());
        else if (std::isnan(value))
            WarningString("Attempt to set pitch to NaN value from script ignored!", source.GetInstanceID());
        else
            source.SetPitch(value);
    }

    ScriptObject* GetClip(ScriptObject* self)
    {
        AudioClip* clip = Source(self).GetAudioClip();
        return clip != nullptr ? Bindings::WrapperOf(clip) : nullptr;
    }

    void SetClip(ScriptObject* self, ScriptObject* clip) { Source(self).SetAudioClip(NativeOrNull<AudioClip>(clip)); }

    void Play(ScriptObject* self, uint64_t delay)
    {
        AudioSource& source = Source(self);
        if (delay != 0)
            WarningString("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", source.GetInstanceID());
        // A negative time is a delay from the mixer clock; 0 (also -0.0) is now.
        source.Play(double(delay) * kNegativeInverseDelayRate);
    }

    void Stop(ScriptObject* self) { Source(self).Stop(true); }
    bool IsPlaying(ScriptObject* self) { return Source(self).IsPlaying(); }

    void PlayOneShot(ScriptObject* self, ScriptObject* clip, float volumeScale)
    {
        // The source is resolved before the clip is looked at, so a dead source raises even when
        // the clip is null. A null clip alone is ignored silently.
        AudioSource& source = Source(self);
        if (AudioClip* native = NativeOrNull<AudioClip>(clip))
            source.PlayOneShot(*native, volumeScale);
    }

    void SetLoop(ScriptObject* self, bool loop) { Source(self).SetLoop(loop); }
    void SetSpatialBlend(ScriptObject* self, float blend) { Source(self).SetSpatialBlend(blend); }

    // The result comes from the mixer, which answers false for a name it does not expose.
    bool SetMixerFloat(ScriptObject* self, ScriptObject* name, float value)
    {
        AudioMixer* mixer = NativeOrRaise<AudioMixer>(self);
        const core::string utf8 = Bindings::ToUTF8(name);
        return mixer->SetFloat(utf8.c_str(), value);
    }
}

// The names are the lookup keys of the script side, with properties spelled get_ and set_. A name
// and its function's parameters have to change together with the script declaration. The mixer
// sits in the namespace TarvoEngine.Audio, unlike the clip and the source.
void RegisterAudioBindings()
{
    RegisterInternalCall("TarvoEngine.AudioClip::get_length", &GetClipLength);
    RegisterInternalCall("TarvoEngine.AudioClip::Construct_Internal", &ConstructClip);
    RegisterInternalCall("TarvoEngine.AudioClip::Init_Internal", &InitClip);
    RegisterInternalCall("TarvoEngine.AudioClip::SetData", &SetClipData);
    RegisterInternalCall("TarvoEngine.AudioSource::get_volume", &GetVolume);
    RegisterInternalCall("TarvoEngine.AudioSource::set_volume", &SetVolume);
    RegisterInternalCall("TarvoEngine.AudioSource::set_pitch", &SetPitch);
    RegisterInternalCall("TarvoEngine.AudioSource::get_clip", &GetClip);
    RegisterInternalCall("TarvoEngine.AudioSource::set_clip", &SetClip);
    RegisterInternalCall("TarvoEngine.AudioSource::Play", &Play);
    RegisterInternalCall("TarvoEngine.AudioSource::Stop", &Stop);
    RegisterInternalCall("TarvoEngine.AudioSource::get_isPlaying", &IsPlaying);
    RegisterInternalCall("TarvoEngine.AudioSource::PlayOneShot", &PlayOneShot);
    RegisterInternalCall("TarvoEngine.AudioSource::set_loop", &SetLoop);
    RegisterInternalCall("TarvoEngine.AudioSource::set_spatialBlend", &SetSpatialBlend);
    RegisterInternalCall("TarvoEngine.Audio.AudioMixer::SetFloat", &SetMixerFloat);
}
