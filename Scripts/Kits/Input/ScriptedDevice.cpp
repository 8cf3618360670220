/*
 * Forwards script calls to one native device, which Open creates and the destructor deletes. Open
 * has to come first, because the device calls go straight through m_Device. Single controls are
 * looked up by id through Control, which turns a missing one into a null pointer, so that reads
 * give 0 and writes are dropped. Writing takes two steps, a set and then a commit, each given the
 * caller's tick.
 */
#include "Scripts/Kits/Input/ScriptedDevice.h"

#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Memory/Memory.h"

namespace InputKit
{
    namespace
    {
        // A stick is held as four one-directional controls; these lists let it be committed
        // control by control.
        const int32_t kLeftStickControls[4] = { kInputControlLeftStickLeft, kInputControlLeftStickRight, kInputControlLeftStickUp, kInputControlLeftStickDown };
        const int32_t kRightStickControls[4] = { kInputControlRightStickLeft, kInputControlRightStickRight, kInputControlRightStickUp,
            kInputControlRightStickDown };
    }

    void ScriptedDevice::Open(const Ref<String>& name, bool isVirtual)
    {
        m_Device = NewWithLabel<InputKitDevice>(kMemInput, ScriptStringToUTF8(name).c_str(), isVirtual);
    }

    ScriptedDevice::~ScriptedDevice()
    {
        DeleteWithLabel(m_Device, kMemInput);
    }

    int32_t ScriptedDevice::get_Serial() const { return m_Device->GetSerial(); }

    void ScriptedDevice::RegisterControl(int32_t id, const Ref<String>& name)
    {
        m_Device->RegisterControl(id, ScriptStringToUTF8(name).c_str());
    }

    int32_t ScriptedDevice::get_ControlCount() const { return int32_t(m_Device->GetControls().size()); }

    // The index is a position in the device's control list, not an id. With three controls, 0 to 2
    // give their ids, while -1 and 3 give 0.
    int32_t ScriptedDevice::ControlIdAt(int32_t index) const
    {
        const InputKitDevice::Controls& controls = m_Device->GetControls();
        if (index < 0 || size_t(index) >= controls.size())
            return 0;
        return controls[size_t(index)]->GetId();
    }

    // FindControl returns a reference even for an id the device lacks, namely to a control whose
    // IsNull is true. Handing that out as a null pointer keeps the setters from writing into the
    // placeholder.
    InputKitControl* ScriptedDevice::Control(int32_t id) const
    {
        InputKitControl& control = m_Device->FindControl(id);
        return control.IsNull() ? nullptr : &control;
    }

    bool ScriptedDevice::HasControl(int32_t id) const { return Control(id) != nullptr; }

    float ScriptedDevice::ControlValue(int32_t id) const
    {
        const InputKitControl* control = Control(id);
        return control != nullptr ? control->GetValue() : 0.0f;
    }

    void ScriptedDevice::SetControlValue(int32_t id, float value, uint64_t tick)
    {
        if (InputKitControl* control = Control(id))
            control->SetValue(tick, value);
    }

    void ScriptedDevice::SetControlState(int32_t id, bool pressed, uint64_t tick)
    {
        if (InputKitControl* control = Control(id))
            control->SetState(pressed, tick);
    }

    void ScriptedDevice::CommitControl(int32_t id, uint64_t tick)
    {
        if (InputKitControl* control = Control(id))
            control->Commit(tick);
    }

    // The vector goes to the native device whole, whereas CommitLeftStick works through the four
    // direction controls, so a stick write needs both calls.
    void ScriptedDevice::SetLeftStick(TarvoEngine::Vector2 value, uint64_t tick) { m_Device->SetLeftStick(Vector2f(value.x, value.y), tick); }
    void ScriptedDevice::SetRightStick(TarvoEngine::Vector2 value, uint64_t tick) { m_Device->SetRightStick(Vector2f(value.x, value.y), tick); }

    // The parameter is a reference to an array of exactly four ids, so a list of another length
    // does not compile. Going through CommitControl skips a direction the device lacks.
    void ScriptedDevice::CommitStick(const int32_t (&ids)[4], uint64_t tick)
    {
        for (int32_t id : ids)
            CommitControl(id, tick);
    }

    void ScriptedDevice::CommitLeftStick(uint64_t tick) { CommitStick(kLeftStickControls, tick); }
    void ScriptedDevice::CommitRightStick(uint64_t tick) { CommitStick(kRightStickControls, tick); }
    void ScriptedDevice::RequestActivation() { m_Device->RequestActivation(); }
    // Attaching passes the manager a reference and leaves ownership here: the destructor deletes
    // the device in either state.
    void ScriptedDevice::Attach() { InputKitManager::AttachDevice(*m_Device); }
    void ScriptedDevice::Detach() { InputKitManager::DetachDevice(*m_Device); }
    bool ScriptedDevice::get_IsAttached() const { return m_Device->IsAttached(); }
}
