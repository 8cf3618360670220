#pragma once
// "TarvoEngine.Audio.AudioMixer": a mixer asset's exposed parameters as
// scripts set them.
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine::Audio
{
    class AudioMixer : public Object
    {
        TARVO_CLASS_NAMED(AudioMixer, Object, "AudioMixer", "TarvoEngine.Audio", kEngineImage)
    public:
        // True when name is an exposed parameter and the value was applied.
        bool SetFloat(const Ref<String>& name, float value);
    };
}
