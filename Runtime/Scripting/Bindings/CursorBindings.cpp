/*
 * Passes cursor visibility and lock state between scripts and the screen manager, which is fetched
 * anew on each call, so neither handler keeps any state.
 */
#include "Runtime/Scripting/Bindings/CursorBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"

namespace
{
    // Without a screen manager the request is dropped, not remembered.
    void SetVisible(bool visible)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->SetShowCursor(visible);
    }

    // 0 (not locked) without a screen manager.
    int32_t GetLockState()
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? screen->GetCursorLockState() : 0;
    }
}

void RegisterCursorBindings()
{
    RegisterInternalCall("TarvoEngine.Cursor::set_visible", &SetVisible);
    RegisterInternalCall("TarvoEngine.Cursor::get_lockState", &GetLockState);
}
