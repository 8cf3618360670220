/*
 * Installs the graphics class registration first, then starts the engine with the graphics module
 * callbacks.
 */
#include "fuzz/serialized_file/SerializedFileFuzzStartup.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Graphics/GraphicsRegistration.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "fuzz/FuzzEngineStartup.h"

void StartEngineWithTexturesForFuzzing()
{
    // Static so that the address handed over stays valid after return.
    static const RegistrationLists s_Lists = { nullptr, nullptr, &RegisterGraphicsClasses };
    SetRegistrationLists(&s_Lists);
    StartEngineForFuzzing(&RegisterGfxDeviceModuleCallbacks);
}
