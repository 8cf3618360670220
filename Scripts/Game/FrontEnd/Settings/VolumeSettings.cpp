/*
 * Moves the two volumes between the preferences, the mixer and the sliders. The components do not
 * call each other; the two preference keys are what they share. A change passes through a setter
 * of VolumeSettings to the mixer and then to the preferences, where the next Start of any of the
 * three picks it up.
 */
#include "Scripts/Game/FrontEnd/Settings/VolumeSettings.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/UI/Controls/Slider.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TarvoEngine::Audio::AudioMixer;

    namespace
    {
        Ref<String> VolumeText(const char* text) { return String::NewFromUTF8(text); }

        float StoredVolume(const char* key) { return PlayerPrefs::GetFloat(VolumeText(key)); }

        // The value goes to the mixer without conversion, so a stored -12.5 is set as -12.5. The
        // mixer must be assigned.
        void ApplyVolume(const Ref<AudioMixer>& mixer, const char* parameter, float value) { mixer->SetFloat(VolumeText(parameter), value); }

        void ApplyAndStore(const Ref<AudioMixer>& mixer, const char* parameter, const char* key, float value)
        {
            ApplyVolume(mixer, parameter, value);
            PlayerPrefs::SetFloat(VolumeText(key), value);
            // Writes the preferences out with each change instead of waiting for the application
            // to quit.
            PlayerPrefs::Save();
        }
    }

    void VolumeLoader::Start()
    {
        firstVolume = StoredVolume(GameTexts::kMusicVolumeKey);
        ApplyVolume(mixer, GameTexts::kMusicVolumeParameter, firstVolume);
        secondVolume = StoredVolume(GameTexts::kEffectsVolumeKey);
        ApplyVolume(mixer, GameTexts::kEffectsVolumeParameter, secondVolume);
    }

    void VolumeSettings::Start()
    {
        // The field keeps the value read here; SetFirstVolume works on its argument and does not
        // update it.
        firstVolume = StoredVolume(GameTexts::kMusicVolumeKey);
        SetFirstVolume(firstVolume);
        secondVolume = StoredVolume(GameTexts::kEffectsVolumeKey);
        Debug::Log(Strings::Format(VolumeText(GameTexts::kEffectsVolumeLogFormat), secondVolume));
        SetSecondVolume(secondVolume);
    }

    void VolumeSettings::SetFirstVolume(float value) { ApplyAndStore(mixer, GameTexts::kMusicVolumeParameter, GameTexts::kMusicVolumeKey, value); }

    void VolumeSettings::SetSecondVolume(float value) { ApplyAndStore(mixer, GameTexts::kEffectsVolumeParameter, GameTexts::kEffectsVolumeKey, value); }

    void VolumeSliders::Start()
    {
        firstVolume = StoredVolume(GameTexts::kMusicVolumeKey);
        // The slider clamps to its own range, so that range must cover the stored values.
        firstSlider->set_value(firstVolume);
        secondVolume = StoredVolume(GameTexts::kEffectsVolumeKey);
        secondSlider->set_value(secondVolume);
    }
}
