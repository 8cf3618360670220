/*
 * Describes the audio classes to the script runtime, and also holds the bodies of the
 * configuration event's raise and the mixer's parameter setter. RegisterAudioScriptClasses goes
 * through the classes in turn, pairing the names scripts use with the C++ members behind them. The
 * nested delegate types go through RegisterNestedDelegate, because they also need a parent, a
 * declaring class and their own members. A member added to one of these classes needs an entry
 * here before scripts can find it by name.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Audio/AudioSettings.h"
#include "Scripts/Engine/Audio/AudioSource.h"

namespace TarvoEngine
{
    void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
    {
        // Get is read once into a local, so the delegate that was tested is the one invoked even
        // if a handler is removed meanwhile.
        if (const Ref<AudioConfigurationChangedHandler> handlers = OnAudioConfigurationChanged.Get())
            handlers->Invoke(deviceWasChanged);
    }

    bool Audio::AudioMixer::SetFloat(const Ref<String>& name, float value)
    {
        static ICall<bool(Ref<AudioMixer>, Ref<String>, float)> s_Call{ "TarvoEngine.Audio.AudioMixer::SetFloat(System.String,System.Single)" };
        return s_Call(this, name, value);
    }
}

namespace
{
    // Registers delegate type D as nested in Outer. D must offer a static RegisterScriptMembers
    // that accepts the builder.
    template<class D, class Outer>
    void RegisterNestedDelegate(ScriptRegistration& r, const char* name)
    {
        // The namespace stays empty, as in the delegates' own class macros; DeclaredIn is what
        // ties the type to its outer class.
        ScriptClassBuilder<D> builder = r.Class<D>("", name);
        builder.template Parent<MulticastDelegate>().template DeclaredIn<Outer>();
        D::RegisterScriptMembers(builder);
    }
}

void RegisterAudioScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // The static_casts choose between the two CreateClip overloads, which share one script name
    // and differ by parameters. The callback fields are public in C++ but private to scripts, and
    // being unserialized they do not carry subscriptions into a saved asset.
    r.Class<AudioClip>("TarvoEngine", "AudioClip")
        .Field("pcmReaderCallback", &AudioClip::pcmReaderCallback, kFieldPrivate | kFieldNotSerialized)
        .Field("pcmSetPositionCallback", &AudioClip::pcmSetPositionCallback, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(AudioClip, get_length)
        .Method<static_cast<Ref<AudioClip> (*)(const Ref<String>&, int32_t, int32_t, int32_t, bool)>(&AudioClip::CreateClip)>("CreateClip")
        .Method<static_cast<Ref<AudioClip> (*)(const Ref<String>&, int32_t, int32_t, int32_t, bool, const Ref<AudioClip::PCMReaderCallback>&,
            const Ref<AudioClip::PCMSetPositionCallback>&)>(&AudioClip::CreateClip)>("CreateClip")
        .Method<&AudioClip::Create>("Create")
        .TARVO_METHOD(AudioClip, SetData)
        .TARVO_METHOD(AudioClip, add_pcmReaderCallback, kMethodPrivate)
        .TARVO_METHOD(AudioClip, remove_pcmReaderCallback, kMethodPrivate)
        .TARVO_METHOD(AudioClip, add_pcmSetPositionCallback, kMethodPrivate)
        .TARVO_METHOD(AudioClip, remove_pcmSetPositionCallback, kMethodPrivate)
        .TARVO_METHOD(AudioClip, InvokePCMReaderCallback_Internal, kMethodPrivate)
        .TARVO_METHOD(AudioClip, InvokePCMSetPositionCallback_Internal, kMethodPrivate);
    // Outer must be the class that really encloses the delegate, since it gives the first half of
    // names such as AudioClip+PCMReaderCallback.
    RegisterNestedDelegate<AudioClip::PCMReaderCallback, AudioClip>(r, "PCMReaderCallback");
    RegisterNestedDelegate<AudioClip::PCMSetPositionCallback, AudioClip>(r, "PCMSetPositionCallback");
    // Adds no members; it is the link between Behaviour and AudioSource in the class chain.
    r.Class<AudioBehaviour>("TarvoEngine", "AudioBehaviour");
    // Play, PlayOneShot and PlayClipAtPosition are overloaded, so a bare address would be
    // ambiguous and a cast picks each form. PlayClipAtPosition is static, hence the plain function
    // pointer type in its casts.
    r.Class<AudioSource>("TarvoEngine", "AudioSource")
        .TARVO_METHOD(AudioSource, get_volume)
        .TARVO_METHOD(AudioSource, set_volume)
        .TARVO_METHOD(AudioSource, set_pitch)
        .TARVO_METHOD(AudioSource, get_clip)
        .TARVO_METHOD(AudioSource, set_clip)
        .TARVO_METHOD(AudioSource, set_loop)
        .TARVO_METHOD(AudioSource, set_spatialBlend)
        .TARVO_METHOD(AudioSource, get_isPlaying)
        .Method<static_cast<void (AudioSource::*)()>(&AudioSource::Play)>("Play")
        .Method<static_cast<void (AudioSource::*)(uint64_t)>(&AudioSource::Play)>("Play")
        .TARVO_METHOD(AudioSource, Stop)
        .Method<static_cast<void (AudioSource::*)(const Ref<AudioClip>&)>(&AudioSource::PlayOneShot)>("PlayOneShot")
        .Method<static_cast<void (AudioSource::*)(const Ref<AudioClip>&, float)>(&AudioSource::PlayOneShot)>("PlayOneShot")
        .Method<static_cast<void (*)(const Ref<AudioClip>&, Vector3)>(&AudioSource::PlayClipAtPosition)>("PlayClipAtPosition")
        .Method<static_cast<void (*)(const Ref<AudioClip>&, Vector3, float)>(&AudioSource::PlayClipAtPosition)>("PlayClipAtPosition");
    // Handlers are added and removed through public methods, while the raise is private to scripts
    // because native code calls it.
    r.Class<AudioSettings>("TarvoEngine", "AudioSettings")
        .TARVO_METHOD(AudioSettings, add_OnAudioConfigurationChanged)
        .TARVO_METHOD(AudioSettings, remove_OnAudioConfigurationChanged)
        .TARVO_METHOD(AudioSettings, InvokeOnAudioConfigurationChanged, kMethodPrivate);
    RegisterNestedDelegate<AudioSettings::AudioConfigurationChangedHandler, AudioSettings>(r, "AudioConfigurationChangedHandler");
    r.Class<Audio::AudioMixer>("TarvoEngine.Audio", "AudioMixer").Method<&Audio::AudioMixer::SetFloat>("SetFloat");
}
