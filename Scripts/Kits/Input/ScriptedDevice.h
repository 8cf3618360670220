#pragma once
// "InputKit.ScriptedDevice": a kit device that script code owns and writes,
// the base of the script-made devices (the touch screen's). It owns its
// native device from construction to finalization; attaching it lets the
// kit take it as the active device once its controls change.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Kits/KitTexts.h"

class InputKitControl;
class InputKitDevice;
class String;

namespace InputKit
{
    class ScriptedDevice : public ScriptObject
    {
        TARVO_CLASS_NAMED(ScriptedDevice, ScriptObject, "ScriptedDevice", "InputKit", KitTexts::kGameImage)
        TARVO_DESTRUCTIBLE
    public:
        // Subclasses open the device in their own Ctor.
        void Ctor() {}
        void Ctor(const Ref<String>& name, bool isVirtual) { Open(name, isVirtual); }
        ~ScriptedDevice();

        int32_t get_Serial() const;
        void RegisterControl(int32_t id, const Ref<String>& name);
        int32_t get_ControlCount() const;
        // The id of the control at a registration index (0 outside).
        int32_t ControlIdAt(int32_t index) const;
        // Whether the device has a real control in that slot.
        bool HasControl(int32_t id) const;
        // The committed value of a control (0 for one the device lacks).
        float ControlValue(int32_t id) const;
        // Nothing for a control the device lacks.
        void SetControlValue(int32_t id, float value, uint64_t tick);
        void SetControlState(int32_t id, bool pressed, uint64_t tick);
        void CommitControl(int32_t id, uint64_t tick);
        void SetLeftStick(TarvoEngine::Vector2 value, uint64_t tick);
        void SetRightStick(TarvoEngine::Vector2 value, uint64_t tick);
        void CommitLeftStick(uint64_t tick);
        void CommitRightStick(uint64_t tick);
        void RequestActivation();
        void Attach();
        // The kit releases the device's controls and falls back to the empty
        // device when this one was active.
        void Detach();
        bool get_IsAttached() const;

        InputKitDevice& Native() const { return *m_Device; }

    protected:
        void Open(const Ref<String>& name, bool isVirtual);

    private:
        InputKitControl* Control(int32_t id) const;
        void CommitStick(const int32_t (&ids)[4], uint64_t tick);

        InputKitDevice* m_Device = nullptr;
    };
}
