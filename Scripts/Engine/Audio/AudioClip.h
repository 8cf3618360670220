#pragma once
// "TarvoEngine.AudioClip": a sound asset as scripts see it, its length, and
// clips made by code whose samples a script reader produces. The native
// clip calls the two invoke methods when the audio kit reads or seeks the
// sound of such a clip.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class AudioClip : public Object
    {
        TARVO_CLASS_NAMED(AudioClip, Object, "AudioClip", "TarvoEngine", kEngineImage)
    public:
        // "AudioClip+PCMReaderCallback": fills the interleaved samples.
        class PCMReaderCallback : public DelegateOf<PCMReaderCallback, void(Ref<Array<float>>)>
        {
            TARVO_CLASS_NAMED(PCMReaderCallback, MulticastDelegate, "PCMReaderCallback", "", kEngineImage)
        };
        // "AudioClip+PCMSetPositionCallback": the kit's new read position.
        class PCMSetPositionCallback : public DelegateOf<PCMSetPositionCallback, void(int32_t)>
        {
            TARVO_CLASS_NAMED(PCMSetPositionCallback, MulticastDelegate, "PCMSetPositionCallback", "", kEngineImage)
        };

        float get_length();

        // A clip of 32-bit float samples, streamed or read whole when
        // created. A null name raises NullReferenceException; a length,
        // channel count or frequency of 0 or less raises ArgumentException
        // (the first of the three that fails).
        static Ref<AudioClip> CreateClip(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream);
        static Ref<AudioClip> CreateClip(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream,
            const Ref<PCMReaderCallback>& pcmreadercallback, const Ref<PCMSetPositionCallback>& pcmsetpositioncallback);

        // The same clip as CreateClip, by the name game scripts call it.
        static Ref<AudioClip> Create(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
        {
            return CreateClip(name, lengthSamples, channels, frequency, stream);
        }
        // Puts the interleaved samples into a clip made by a script and read
        // whole, from the frame offsetSamples on; false (with the engine's
        // error) when they do not fit it or it is another kind of clip. A
        // null array raises NullReferenceException.
        bool SetData(const Ref<Array<float>>& data, int32_t offsetSamples);

        // The callbacks' subscriptions: compare-and-swap retry loops, so
        // concurrent subscribers keep one another.
        void add_pcmReaderCallback(const Ref<PCMReaderCallback>& value) { CombineAtomically(pcmReaderCallback, value); }
        void remove_pcmReaderCallback(const Ref<PCMReaderCallback>& value) { RemoveAtomically(pcmReaderCallback, value); }
        void add_pcmSetPositionCallback(const Ref<PCMSetPositionCallback>& value) { CombineAtomically(pcmSetPositionCallback, value); }
        void remove_pcmSetPositionCallback(const Ref<PCMSetPositionCallback>& value) { RemoveAtomically(pcmSetPositionCallback, value); }

        // Called by native code; a clip without subscribers does nothing.
        void InvokePCMReaderCallback_Internal(const Ref<Array<float>>& data);
        void InvokePCMSetPositionCallback_Internal(int32_t position);

        Ref<PCMReaderCallback> pcmReaderCallback;
        Ref<PCMSetPositionCallback> pcmSetPositionCallback;

    private:
        static Ref<AudioClip> Construct_Internal();
        void Init_Internal(const Ref<String>& name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream);
    };
}
