/*
 * Keeps the event's handlers in one static delegate shared by the whole program. Scripts change it
 * through the add and remove methods, and native code raises it through the invoke method, which
 * calls whatever is subscribed at that moment.
 */
#pragma once
// "TarvoEngine.AudioSettings": the event native code raises when the audio
// output's configuration changes.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class AudioSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(AudioSettings, ScriptObject, "AudioSettings", "TarvoEngine", kEngineImage)
    public:
        // "AudioSettings+AudioConfigurationChangedHandler".
        class AudioConfigurationChangedHandler : public DelegateOf<AudioConfigurationChangedHandler, void(bool)>
        {
            TARVO_CLASS_NAMED(AudioConfigurationChangedHandler, MulticastDelegate, "AudioConfigurationChangedHandler", "", kEngineImage)
        };

        // The combined delegate is swapped in atomically, so two threads subscribing at once both
        // stay subscribed.
        static void add_OnAudioConfigurationChanged(const Ref<AudioConfigurationChangedHandler>& value) { CombineAtomically(OnAudioConfigurationChanged, value); }
        static void remove_OnAudioConfigurationChanged(const Ref<AudioConfigurationChangedHandler>& value) { RemoveAtomically(OnAudioConfigurationChanged, value); }

        // Called by native code; without subscribers it does nothing.
        static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);

        // Belongs to no instance, so it is a StaticRef read through Get, unlike AudioClip's
        // callback fields.
        static inline StaticRef<AudioConfigurationChangedHandler> OnAudioConfigurationChanged;
    };
}
