#pragma once
// "TarvoUI.TouchInputModule": the older touch-only module. It processes
// touches, or one touch emulated with the left mouse button where touch is
// not supported, and sends no navigation events.
#include "Scripts/UI/Events/PointerInputModuleBase.h"

namespace TarvoUI
{
    class TouchInputModule : public PointerInputModuleBase
    {
        TARVO_CLASS_NAMED(TouchInputModule, PointerInputModuleBase, "TouchInputModule", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        bool get_forceModuleActive() const { return m_ForceModuleActive; }
        void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
        // Obsolete form of the same field.
        bool get_allowActivationOnStandalone() const { return m_ForceModuleActive; }
        void set_allowActivationOnStandalone(bool value) { m_ForceModuleActive = value; }

        void Tick() override;
        bool IsSupported() override;
        bool EmulatesTouch();
        bool ShouldActivate() override;
        void Process() override;
        void Deactivate() override;
        Ref<String> ToString();

        // The left button as one touch; move and drag only while it is held.
        void EmulateTouchWithMouse();

        TarvoEngine::Vector2 m_LastMousePosition;
        TarvoEngine::Vector2 m_MousePosition;
        bool m_ForceModuleActive = false;
    };
}
