#include "Platform/InputKit/InputKitActionSet.h"

#include <algorithm>
#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"

InputKitActionSet::InputKitActionSet()
{
    InputKitManager::RegisterActionSet(*this);
}

InputKitActionSet::~InputKitActionSet()
{
    InputKitManager::UnregisterActionSet(*this);
}

int32_t InputKitActionSet::AddAction(const char* name)
{
    // Action ids start at 1: 0 is the null control's.
    const int32_t index = GetActionCount();
    m_Actions.push_back(Action{ InputKitControl(index + 1, name), {} });
    return index;
}

bool InputKitActionSet::AddBinding(int32_t action, const InputKitBinding& binding)
{
    if (action < 0 || action >= GetActionCount())
        return false;
    auto& bindings = m_Actions[action].bindings;
    if (std::find(bindings.begin(), bindings.end(), binding) == bindings.end())
        bindings.push_back(binding);
    return true;
}

const InputKitControl& InputKitActionSet::GetAction(int32_t action) const
{
    if (action < 0 || action >= GetActionCount())
        return InputKitControl::Null();
    return m_Actions[action].state;
}

int32_t InputKitActionSet::AddTwoAxisAction(int32_t negativeX, int32_t positiveX, int32_t negativeY, int32_t positiveY)
{
    for (int32_t action : { negativeX, positiveX, negativeY, positiveY })
        if (action < 0 || action >= GetActionCount())
            return -1;
    m_TwoAxes.push_back(TwoAxis{ negativeX, positiveX, negativeY, positiveY });
    return static_cast<int32_t>(m_TwoAxes.size()) - 1;
}

Vector2f InputKitActionSet::GetTwoAxisAction(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_TwoAxes.size())
        return Vector2f();
    const TwoAxis& axes = m_TwoAxes[index];
    return Vector2f(GetAction(axes.positiveX).GetValue() - GetAction(axes.negativeX).GetValue(),
        GetAction(axes.positiveY).GetValue() - GetAction(axes.negativeY).GetValue());
}

void InputKitActionSet::Update(uint64_t tick)
{
    const InputKitDevice* found = m_DeviceSerial == kActiveDevice ? &InputKitManager::GetActiveDevice() : InputKitManager::FindDevice(m_DeviceSerial);
    const InputKitDevice& device = found != nullptr ? *found : InputKitDevice::Null();
    for (Action& action : m_Actions)
    {
        for (const InputKitBinding& binding : action.bindings)
        {
            if (binding.kind == kInputKitKeyBinding)
                action.state.SetState(InputKitManager::IsKeyHeld(binding.code), tick);
            else
                action.state.SetValue(tick, device.FindControl(binding.code).GetValue());
        }
        action.state.Commit(tick);
    }
}
