/*
 * Builds clips from script code and carries samples and read positions between them and native
 * code. CreateClip checks its arguments, constructs a clip, attaches the callbacks and then
 * initialises it. Later, native code comes back through the two Invoke methods, which read the
 * callback fields that CreateClip or the add methods filled.
 */
#include "Scripts/Engine/Audio/AudioClip.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Audio/AudioTexts.h"

namespace TarvoEngine
{
    namespace
    {
        [[noreturn]] void RaiseClipArgument(const char* message)
        {
            Raise(New<ArgumentException>(String::NewFromUTF8(message)));
        }
    }

    float AudioClip::get_length()
    {
        // The receiver is passed as the first argument, although the signature text lists just the
        // script-visible parameters.
        static ICall<float(Ref<AudioClip>)> s_Call{ "TarvoEngine.AudioClip::get_length()" };
        return s_Call(this);
    }

    Ref<AudioClip> AudioClip::Construct_Internal()
    {
        static ICall<Ref<AudioClip>()> s_Call{ "TarvoEngine.AudioClip::Construct_Internal()" };
        return s_Call();
    }

    void AudioClip::Init_Internal(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
    {
        static ICall<void(Ref<AudioClip>, Ref<String>, int32_t, int32_t, int32_t, bool)> s_Call{
            "TarvoEngine.AudioClip::Init_Internal(System.String,System.Int32,System.Int32,System.Int32,System.Boolean)" };
        s_Call(this, name, lengthSamples, channels, frequency, stream);
    }

    Ref<AudioClip> AudioClip::CreateClip(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
    {
        // With null callbacks the longer overload skips both subscriptions, so the clip starts
        // without a reader.
        return CreateClip(name, lengthSamples, channels, frequency, stream, nullptr, nullptr);
    }

    Ref<AudioClip> AudioClip::CreateClip(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream,
        const Ref<PCMReaderCallback>& pcmreadercallback, const Ref<PCMSetPositionCallback>& pcmsetpositioncallback)
    {
        if (name.IsNull())
            RaiseNullReferenceException();
        // These checks run before anything is constructed, so a refused call leaves no clip
        // behind. Length 0 with 0 channels reports the length.
        if (lengthSamples <= 0)
            RaiseClipArgument(AudioTexts::kClipLengthNotPositive);
        if (channels <= 0)
            RaiseClipArgument(AudioTexts::kClipChannelsNotPositive);
        if (frequency <= 0)
            RaiseClipArgument(AudioTexts::kClipFrequencyNotPositive);
        Ref<AudioClip> clip = Construct_Internal();
        if (clip.IsNull())
            RaiseNullReferenceException();
        // The callbacks go on before Init_Internal because a clip read whole is read while it is
        // being created; attached later, that read would find no subscriber and get no samples.
        if (!pcmreadercallback.IsNull())
            clip->add_pcmReaderCallback(pcmreadercallback);
        if (!pcmsetpositioncallback.IsNull())
            clip->add_pcmSetPositionCallback(pcmsetpositioncallback);
        clip->Init_Internal(name, lengthSamples, channels, frequency, stream);
        return clip;
    }

    bool AudioClip::SetData(const Ref<Array<float>>& data, int32_t offsetSamples)
    {
        // The null array is caught here, while the fit of the samples and the offset is judged by
        // the internal call, whose result is returned unchanged.
        if (data.IsNull())
            RaiseNullReferenceException();
        static ICall<bool(Ref<AudioClip>, Ref<Array<float>>, int32_t)> s_Call{ "TarvoEngine.AudioClip::SetData(System.Single[],System.Int32)" };
        return s_Call(this, data, offsetSamples);
    }

    void AudioClip::InvokePCMReaderCallback_Internal(const Ref<Array<float>>& data)
    {
        // Read once: a subscriber on another thread may change the field.
        if (const Ref<PCMReaderCallback> readers = pcmReaderCallback)
            readers->Invoke(data);
    }

    void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
    {
        // The local copy keeps the tested and the invoked delegate the same, even if the last
        // subscriber is removed in between.
        if (const Ref<PCMSetPositionCallback> seekers = pcmSetPositionCallback)
            seekers->Invoke(position);
    }
}
