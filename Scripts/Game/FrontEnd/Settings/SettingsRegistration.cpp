/*
 * Describes the five settings components to the script runtime under the namespace the caller
 * passes in. Each entry names the component's fields with their flags, its message methods, and
 * those other methods that need to be found by name.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Settings/MusicPlayer.h"
#include "Scripts/Game/FrontEnd/Settings/VolumeSettings.h"
#include "Scripts/UI/Controls/Slider.h"

namespace TarvoGame
{
    namespace
    {
        // For the references a component is given from outside, such as its mixer, clips or
        // sliders.
        constexpr uint32_t kSettingsSetting = kFieldPublic;
        // For the volumes that Start reads from the preferences. They are marked as not serialized
        // because the stored preference is their source, and a saved copy would be overwritten
        // anyway.
        constexpr uint32_t kSettingsRunTime = kFieldPrivate | kFieldNotSerialized;
    }

    void RegisterSettingsScreens(ScriptRegistration& r, const char* ns)
    {
        // The static Instance gets no field entry; scripts reach it through get_Instance.
        r.Class<MusicPlayer>(ns, "MusicPlayer").MessageMethods().TARVO_METHOD(MusicPlayer, get_Instance);
        r.Class<MusicToggle>(ns, "MusicToggle")
            .TARVO_FIELD(MusicToggle, musicSource, kSettingsSetting)
            .TARVO_FIELD(MusicToggle, firstClip, kSettingsSetting)
            .TARVO_FIELD(MusicToggle, secondClip, kSettingsSetting)
            .MessageMethods();
        r.Class<VolumeLoader>(ns, "VolumeLoader")
            .TARVO_FIELD(VolumeLoader, mixer, kSettingsSetting)
            .TARVO_FIELD(VolumeLoader, firstVolume, kSettingsRunTime)
            .TARVO_FIELD(VolumeLoader, secondVolume, kSettingsRunTime)
            .MessageMethods();
        // The two setters are not messages, so they are registered by name beside the message
        // methods.
        r.Class<VolumeSettings>(ns, "VolumeSettings")
            .TARVO_FIELD(VolumeSettings, mixer, kSettingsSetting)
            .TARVO_FIELD(VolumeSettings, firstVolume, kSettingsRunTime)
            .TARVO_FIELD(VolumeSettings, secondVolume, kSettingsRunTime)
            .MessageMethods()
            .TARVO_METHOD(VolumeSettings, SetFirstVolume)
            .TARVO_METHOD(VolumeSettings, SetSecondVolume);
        r.Class<VolumeSliders>(ns, "VolumeSliders")
            .TARVO_FIELD(VolumeSliders, firstSlider, kSettingsSetting)
            .TARVO_FIELD(VolumeSliders, secondSlider, kSettingsSetting)
            .TARVO_FIELD(VolumeSliders, firstVolume, kSettingsRunTime)
            .TARVO_FIELD(VolumeSliders, secondVolume, kSettingsRunTime)
            .MessageMethods();
    }
}
