/*
 * Supplies the native answers behind script calls for GUI materials, the default skin and a few
 * fixed player settings. The resource getters fetch the native object on each call and return its
 * script wrapper, while the settings return constants and the editor-only calls do nothing. A
 * script can reach these functions only after RegisterGUIResourceBindings has tied them to their
 * script names.
 */
#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIResourceCalls
{
    // GUISettings reports this speed while its stored one is negative: storing -0.5 still reads 2,
    // storing 0 reads 0.
    const float kCursorFlashSpeed = 2.0f;

    ScriptObject* GetBlendMaterial() { return Bindings::WrapperOf(GetGUIClipMaterial()); }
    ScriptObject* GetBlitMaterial() { return Bindings::WrapperOf(GetGUIBlitMaterial()); }
    // Tooltips and editor windows have no place in the player.
    void SetTooltip(ScriptObject*) {}
    // Registered although empty, so a script that calls it still finds an implementation.
    void RepaintEditorWindow() {}
    bool GetUsePageScrollbars() { return true; }
    float GetCursorFlashSpeed() { return kCursorFlashSpeed; }
    // The skin mode does not choose a skin here.
    ScriptObject* GetDefaultSkinCall(int32_t) { return Bindings::WrapperOf(GetDefaultSkin()); }
}

void RegisterGUIResourceBindings()
{
    RegisterInternalCall("TarvoEngine.GUI::get_blendMaterial", &GUIResourceCalls::GetBlendMaterial);
    RegisterInternalCall("TarvoEngine.GUI::get_blitMaterial", &GUIResourceCalls::GetBlitMaterial);
    RegisterInternalCall("TarvoEngine.GUI::Internal_SetTooltip", &GUIResourceCalls::SetTooltip);
    RegisterInternalCall("TarvoEngine.GUI::InternalRepaintEditorWindow", &GUIResourceCalls::RepaintEditorWindow);
    RegisterInternalCall("TarvoEngine.GUI::get_usePageScrollbars", &GUIResourceCalls::GetUsePageScrollbars);
    RegisterInternalCall("TarvoEngine.GUISettings::Internal_GetCursorFlashSpeed", &GUIResourceCalls::GetCursorFlashSpeed);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_GetDefaultSkin", &GUIResourceCalls::GetDefaultSkinCall);
}
