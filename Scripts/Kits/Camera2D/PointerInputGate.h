#pragma once
// Whether pointer-driven camera input may use the pointer at a screen
// position or the user interface has it: "Camera2DKit.IPointerInputGate",
// the static facade "PointerInputGate" holding the current gate, the shared
// always-open gate and the component that installs a UI-aware gate.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class IPointerInputGate
    {
        TARVO_INTERFACE(IPointerInputGate)
    public:
        virtual bool CanUsePointer(float x, float y) = 0;
    };

    class OpenPointerInputGate : public ScriptObject, public IPointerInputGate
    {
        TARVO_CLASS_NAMED(OpenPointerInputGate, ScriptObject, "OpenPointerInputGate", "Camera2DKit", KitTexts::kGameImage, IPointerInputGate)
    public:
        // The one shared instance, made at first use.
        static Ref<OpenPointerInputGate> get_Instance();
        bool CanUsePointer(float, float) override { return true; }
    };

    class PointerInputGate : public ScriptObject
    {
        TARVO_CLASS_NAMED(PointerInputGate, ScriptObject, "PointerInputGate", "Camera2DKit", KitTexts::kGameImage)
    public:
        // Never null: an empty or destroyed gate is replaced by the open one.
        static Ref<IPointerInputGate> get_Current();
        static void set_Current(const Ref<IPointerInputGate>& gate);
        static bool CanUsePointer(float x, float y);
    };

    // Installs itself as the current gate while enabled; the pointer is
    // free unless the current event system has it over a UI object (no
    // event system: the null-reference error).
    class UiPointerInputGate : public TarvoEngine::MonoBehaviour, public IPointerInputGate
    {
        TARVO_CLASS_NAMED(UiPointerInputGate, TarvoEngine::MonoBehaviour, "UiPointerInputGate", "Camera2DKit", KitTexts::kGameImage, IPointerInputGate)
    public:
        bool get_RegisterWhenEnabled() const { return registerWhenEnabled; }
        void set_RegisterWhenEnabled(bool value) { registerWhenEnabled = value; }
        bool CanUsePointer(float x, float y) override;

        void OnEnable();
        void OnDisable();

        bool registerWhenEnabled = true;
    };
}
