/*
 * Routes pointer questions to one current gate held in a static slot. Enabling a UI gate fills the
 * slot and disabling it empties the slot; the next query then puts the shared open gate there, so
 * callers need no null check.
 */
#include "Scripts/Kits/Camera2D/PointerInputGate.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace Camera2DKit
{
    namespace
    {
        // Held as a plain script object because the destroyed check works on objects; readers cast
        // it back to the interface.
        StaticRef<ScriptObject> s_CurrentPointerGate;
    }

    Ref<OpenPointerInputGate> OpenPointerInputGate::get_Instance()
    {
        static StaticRef<OpenPointerInputGate> s_Instance;
        if (!s_Instance.Get())
            s_Instance = New<OpenPointerInputGate>();
        return s_Instance.Get();
    }

    Ref<IPointerInputGate> PointerInputGate::get_Current()
    {
        // A gate can be destroyed while it still sits here, so a null test alone would not do.
        if (CameraKitChecks::IsNullOrDestroyed(s_CurrentPointerGate.Get()))
            s_CurrentPointerGate = OpenPointerInputGate::get_Instance();
        return Cast<IPointerInputGate>(s_CurrentPointerGate.Get());
    }

    void PointerInputGate::set_Current(const Ref<IPointerInputGate>& gate)
    {
        s_CurrentPointerGate = As<ScriptObject>(gate);
    }

    bool PointerInputGate::CanUsePointer(float x, float y)
    {
        return get_Current()->CanUsePointer(x, y);
    }

    bool UiPointerInputGate::CanUsePointer(float, float)
    {
        return !TarvoUI::EventSystem::get_current()->IsPointerOverGameObject();
    }

    void UiPointerInputGate::OnEnable()
    {
        if (registerWhenEnabled)
            PointerInputGate::set_Current(RefTo(this));
    }

    void UiPointerInputGate::OnDisable()
    {
        if (registerWhenEnabled)
            PointerInputGate::set_Current(nullptr);
    }
}
