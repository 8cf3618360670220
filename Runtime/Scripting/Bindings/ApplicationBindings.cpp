/*
 * Forwards script calls and property reads to the host, player, graphics and quality code,
 * converting text between native and script strings on the way. The wrappers keep no state of
 * their own, so a getter asks the engine anew on each call. Where the input manager, the quality
 * settings or the graphics device may be absent, the wrapper tests for it and then does nothing or
 * answers false. Three registration functions bind the wrappers, one for each script class.
 */
#include "Runtime/Scripting/Bindings/ApplicationBindings.h"

#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/DeviceIdentifiers.h"
#include "Platform/Host/PlatformInfo.h"
#include "Platform/Host/URLOpening.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Platform/PlatformFacts.h"
#include "Runtime/Player/Time/TargetFrameRate.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using namespace Bindings;

namespace
{
    // For text held in a core::string: the length goes along with the bytes, so the string's end
    // does not depend on finding a terminator.
    ScriptObject* StringOf(const core::string& text) { return ToScriptObject(Scripting::NewStringWithLength(text.c_str(), text.size())); }

    // Both quit flags: the shell ends the run after the current frame.
    void Quit()
    {
        // Without an input manager the request is dropped, not kept for later.
        if (InputManager* input = GetInputManager())
            input->RequestQuit();
    }
    // Not a constant: the answer follows the state of the game world.
    bool GetIsPlaying() { return IsGameWorldRunning(); }
    // Constant in this player, so scripts that ask take their non-editor branch.
    bool GetIsEditor() { return false; }
    // The native number goes to the script unmapped, so renumbering the native values would change
    // what scripts see.
    int32_t GetPlatform() { return GetRuntimePlatform(); }
    ScriptObject* GetPersistentDataPathString() { return StringOf(GetPersistentDataPath()); }
    ScriptObject* GetTarvoVersion() { return NewString(kEngineVersionString); }
    // The host opens only absolute http, https and mailto URLs; it logs and
    // ignores the rest.
    void OpenURLFromScript(ScriptObject* url) { OpenURL(ToUTF8(url).c_str()); }
    // The shell hears of the change through the target-frame-rate hook.
    void SetTargetFrameRateFromScript(int32_t framesPerSecond) { SetTargetFrameRate(framesPerSecond); }

    ScriptObject* GetOperatingSystemString() { return StringOf(GetOperatingSystem()); }
    int32_t GetOperatingSystemFamilyNumber() { return GetOperatingSystemFamily(); }
    // Any support for render textures of non-power-of-two size; none without
    // a graphics device.
    bool GetSupportsImageEffects() { return IsGfxDevicePresent() && GetGraphicsCaps().npotRenderTextureSupport > 0; }
    ScriptObject* GetDeviceUniqueIdentifierString() { return NewString(GetDeviceUniqueIdentifier()); }
    ScriptObject* GetDeviceModelString() { return NewString(GetDeviceModel()); }

    // Without quality settings the count is lost. No range check is made here; the count is handed
    // on as it came.
    void SetVSyncCount(int32_t count)
    {
        if (QualitySettings* settings = GetQualitySettingsPtr())
            settings->SetVSyncCount(count);
    }
    int32_t GetActiveColorSpaceNumber() { return GetActiveColorSpace(); }
}

// None of these functions takes a receiver, so the first native parameter is already the script
// method's first argument.
void RegisterApplicationBindings()
{
    RegisterInternalCall("TarvoEngine.Application::Quit", &Quit);
    RegisterInternalCall("TarvoEngine.Application::get_isPlaying", &GetIsPlaying);
    RegisterInternalCall("TarvoEngine.Application::get_isEditor", &GetIsEditor);
    RegisterInternalCall("TarvoEngine.Application::get_platform", &GetPlatform);
    RegisterInternalCall("TarvoEngine.Application::get_persistentDataPath", &GetPersistentDataPathString);
    RegisterInternalCall("TarvoEngine.Application::get_tarvoVersion", &GetTarvoVersion);
    RegisterInternalCall("TarvoEngine.Application::OpenURL", &OpenURLFromScript);
    RegisterInternalCall("TarvoEngine.Application::set_targetFrameRate", &SetTargetFrameRateFromScript);
}

void RegisterSystemInfoBindings()
{
    RegisterInternalCall("TarvoEngine.SystemInfo::get_operatingSystem", &GetOperatingSystemString);
    RegisterInternalCall("TarvoEngine.SystemInfo::get_operatingSystemFamily", &GetOperatingSystemFamilyNumber);
    RegisterInternalCall("TarvoEngine.SystemInfo::get_supportsImageEffects", &GetSupportsImageEffects);
    RegisterInternalCall("TarvoEngine.SystemInfo::get_deviceUniqueIdentifier", &GetDeviceUniqueIdentifierString);
    RegisterInternalCall("TarvoEngine.SystemInfo::get_deviceModel", &GetDeviceModelString);
}

// Binds just the setter of the one property and the getter of the other.
void RegisterQualitySettingsBindings()
{
    RegisterInternalCall("TarvoEngine.QualitySettings::set_vSyncCount", &SetVSyncCount);
    RegisterInternalCall("TarvoEngine.QualitySettings::get_activeColorSpace", &GetActiveColorSpaceNumber);
}
