#pragma once
// The two volumes (music and effects) as float preferences, applied as they
// are stored to the game mixer's two exposed parameters: 0, the value of no
// preference yet, is the mixer's full level. "TarvoGame.VolumeLoader" applies
// them when its scene starts; "TarvoGame.VolumeSettings" applies and stores
// the options screen's slider changes (and writes both back when it
// starts); "TarvoGame.VolumeSliders" shows the stored values on the sliders.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine::Audio
{
    class AudioMixer;
}

namespace TarvoUI
{
    class Slider;
}

namespace TarvoGame
{
    class VolumeLoader : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(VolumeLoader, TarvoEngine::MonoBehaviour, "VolumeLoader", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::Audio::AudioMixer> mixer;
        float firstVolume = 0.0f;
        float secondVolume = 0.0f;
    };

    class VolumeSettings : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(VolumeSettings, TarvoEngine::MonoBehaviour, "VolumeSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void SetFirstVolume(float value);
        void SetSecondVolume(float value);

        Ref<TarvoEngine::Audio::AudioMixer> mixer;
        float firstVolume = 0.0f;
        float secondVolume = 0.0f;
    };

    class VolumeSliders : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(VolumeSliders, TarvoEngine::MonoBehaviour, "VolumeSliders", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoUI::Slider> firstSlider;
        Ref<TarvoUI::Slider> secondSlider;
        float firstVolume = 0.0f;
        float secondVolume = 0.0f;
    };
}
