/*
 * Keeps a device's controls in slots by id and turns stick vectors into direction controls and
 * back. Writers set values on controls for a tick; Commit then makes them current, rebuilds both
 * sticks from the committed values and stamps the ticks that tell which device and which stick
 * changed last. A lookup that misses gives the shared null control, so writers need no check of
 * their own.
 */
#include "Platform/InputKit/InputKitDevice.h"

#include <algorithm>
#include "Platform/InputKit/InputKitManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    // Each stick's controls: left, right, up, down.
    constexpr int32_t kLeftStickControls[] = { kInputControlLeftStickLeft, kInputControlLeftStickRight, kInputControlLeftStickUp, kInputControlLeftStickDown };
    constexpr int32_t kRightStickControls[] = { kInputControlRightStickLeft, kInputControlRightStickRight, kInputControlRightStickUp, kInputControlRightStickDown };
    // Indexed by InputKitStick, in step with m_Sticks and m_StickChangeTicks.
    const int32_t* const kStickControls[] = { kLeftStickControls, kRightStickControls };
}

InputKitDevice::InputKitDevice(const char* name, bool isVirtual)
    : m_Serial(0)
    , m_Name(name != nullptr ? name : "", kMemInput)
    , m_IsVirtual(isVirtual)
{
    // Done in the body, when all members exist, because the manager is handed the device itself.
    // Until the serial arrives the device counts as null.
    m_Serial = InputKitManager::RegisterDevice(*this);
}

InputKitDevice::InputKitDevice(NullTag)
    : m_Serial(0)
    , m_Name("None", kMemInput)
    , m_IsVirtual(false)
{
}

InputKitDevice::~InputKitDevice()
{
    // Comes before the controls are deleted, since detaching still commits them and its handlers
    // may read them.
    if (!IsNull())
        InputKitManager::UnregisterDevice(*this);
    for (InputKitControl* control : m_Controls)
        DeleteWithLabel(control, kMemInput);
}

InputKitDevice& InputKitDevice::Null()
{
    static InputKitDevice s_Null{NullTag{}};
    return s_Null;
}

InputKitControl& InputKitDevice::RegisterControl(int32_t id, const char* name)
{
    if (id <= 0 || id >= kInputControlSlotCount || IsNull())
    {
        ErrorString(Format("Input device \"%s\" has no control slot %d", m_Name.c_str(), id).c_str());
        return InputKitControl::Null();
    }
    if (m_Slots[id] == nullptr)
    {
        m_Slots[id] = NewWithLabel<InputKitControl>(kMemInput, id, name);
        m_Controls.push_back(m_Slots[id]);
    }
    return *m_Slots[id];
}

void InputKitDevice::RegisterStandardControls()
{
    for (int32_t i = 0; i < kInputKitStandardControlCount; ++i)
        RegisterControl(kInputKitStandardControls[i], GetInputKitControlTypeName(kInputKitStandardControls[i]));
}

InputKitControl& InputKitDevice::FindControl(int32_t id) const
{
    if (id <= 0 || id >= kInputControlSlotCount || m_Slots[id] == nullptr)
        return InputKitControl::Null();
    return *m_Slots[id];
}

void InputKitDevice::RequestActivation()
{
    m_LastChangeTick = InputKitManager::GetCurrentTick();
}

void InputKitDevice::SetLeftStick(const Vector2f& value, uint64_t tick)
{
    SetStick(kLeftStickControls, value, tick);
}

void InputKitDevice::SetRightStick(const Vector2f& value, uint64_t tick)
{
    SetStick(kRightStickControls, value, tick);
}

void InputKitDevice::SetStick(const int32_t* controls, const Vector2f& value, uint64_t tick)
{
    // With inversion a y of 0.75 becomes -0.75: up gets 0, down gets 0.75, and the committed stick
    // reads y as -0.75.
    const float y = InputKitManager::GetInvertYAxis() ? -value.y : value.y;
    FindControl(controls[0]).SetValue(tick, std::max(0.0f, -value.x));
    FindControl(controls[1]).SetValue(tick, std::max(0.0f, value.x));
    FindControl(controls[2]).SetValue(tick, std::max(0.0f, y));
    FindControl(controls[3]).SetValue(tick, std::max(0.0f, -y));
}

Vector2f InputKitDevice::ReadStick(const int32_t* controls) const
{
    return Vector2f(FindControl(controls[1]).GetValue() - FindControl(controls[0]).GetValue(),
        FindControl(controls[2]).GetValue() - FindControl(controls[3]).GetValue());
}

void InputKitDevice::Update(uint64_t, float)
{
}

void InputKitDevice::Commit(uint64_t tick)
{
    bool changed = false;
    // The |= does not short-circuit, so every control is committed even after one has changed.
    for (InputKitControl* control : m_Controls)
        changed |= control->Commit(tick);
    // Must follow the loop above: ReadStick uses committed values. The old stick is compared
    // before it is overwritten.
    for (int32_t stick = 0; stick < 2; ++stick)
    {
        const Vector2f value = ReadStick(kStickControls[stick]);
        if (value.x != m_Sticks[stick].x || value.y != m_Sticks[stick].y)
            m_StickChangeTicks[stick] = tick;
        m_Sticks[stick] = value;
    }
    if (changed)
        m_LastChangeTick = tick;
}

void InputKitDevice::ReleaseControls()
{
    // A tick no writer can have used.
    constexpr uint64_t kUnwrittenTick = ~uint64_t(0) - 1;
    // With no value pending for this tick, each control advances to 0 and a pressed one gets its
    // release edge. The largest tick value is not used because it is the controls' own mark for no
    // tick.
    for (InputKitControl* control : m_Controls)
        control->Commit(kUnwrittenTick);
    m_Sticks[kInputKitLeftStick] = m_Sticks[kInputKitRightStick] = Vector2f();
}

InputKitStick InputKitDevice::GetLastChangedStick() const
{
    // The comparison is strict, so a tie goes to the left stick, also when both changed in the
    // same tick.
    return m_StickChangeTicks[kInputKitRightStick] > m_StickChangeTicks[kInputKitLeftStick] ? kInputKitRightStick : kInputKitLeftStick;
}
