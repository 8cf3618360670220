/*
 * Turns held keys, mouse input and device controls into the values of named actions, and lets an
 * action pick up a new binding from live input. A set registers with InputKitManager for its whole
 * lifetime. Each Update feeds the values of an action's bindings into its control and commits it,
 * then looks for input that has just gone down and, if an action is listening, offers it as a
 * binding. The held state kept from one tick to the next is what tells a new press from a key that
 * was already down.
 */
#include "Platform/InputKit/InputKitActionSet.h"

#include <algorithm>
#include <cmath>
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitKeys.h"
#include "Platform/InputKit/InputKitManager.h"

namespace
{
// The engine's key code of the first mouse button.
constexpr int32_t kEngineMouseButtonKey = 323;
// The buttons take the slots after the kit's keys in m_Held and consecutive engine key codes from
// 323, so 323 to 325.
constexpr int32_t kMouseButtonCount = 3;
// Motion this large (of the input manager's mouse units) counts as moved.
constexpr float kMouseMotionFound = 0.5f;

// The mouse binding's value: a held button 1, a motion its amount.
float MouseValue(int32_t code)
{
    // The kit's button codes and the engine's run in the same order, so the offset from the left
    // button carries over: left is 323, the next 324.
    if (code >= kInputKitMouseLeftButton && code <= kInputKitMouseMiddleButton)
        return InputKitManager::IsKeyHeld(kEngineMouseButtonKey + code - kInputKitMouseLeftButton) ? 1.0f : 0.0f;
    // Each direction is a binding of its own and never negative. A motion of (-2, 0.3) gives 2, 0,
    // 0 and 0.3 for offsets 0 to 3.
    const Vector2f motion = InputKitManager::GetMouseMotion();
    switch (code - kInputKitMouseMoveLeft)
    {
        case 0: return std::max(0.0f, -motion.x);
        case 1: return std::max(0.0f, motion.x);
        case 2: return std::max(0.0f, -motion.y);
        case 3: return std::max(0.0f, motion.y);
        default: return 0.0f;
    }
}
}

const char* InputKitBindingDeviceName(const InputKitBinding& binding)
{
    switch (binding.kind)
    {
        case kInputKitKeyBinding: return "Keyboard";
        case kInputKitMouseBinding: return "Mouse";
        default: return "Controller";
    }
}

std::string InputKitBindingName(const InputKitBinding& binding)
{
    const char* name = nullptr;
    if (binding.kind == kInputKitKeyBinding)
        name = InputKitKeyName(InputKitKeyFromEngine(binding.code));
    else if (binding.kind == kInputKitMouseBinding)
        name = InputKitMouseName(binding.code);
    else
        name = GetInputKitControlTypeName(binding.code);
    // A code without a name is shown as its number.
    return name != nullptr ? std::string(name) : std::to_string(binding.code);
}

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
    // Adding may move the actions in memory, so a reference from GetAction or GetBindings must not
    // be kept across this call.
    m_Actions.push_back(Action{ InputKitControl(index + 1, name), {} });
    return index;
}

bool InputKitActionSet::AddBinding(int32_t action, const InputKitBinding& binding)
{
    if (action < 0 || action >= GetActionCount())
        return false;
    // Each list is checked by itself: a default that was removed from the current bindings can be
    // added again without appearing twice among the defaults.
    for (Bindings* list : { &m_Actions[action].bindings, &m_Actions[action].defaults })
        if (std::find(list->begin(), list->end(), binding) == list->end())
            list->push_back(binding);
    return true;
}

const char* InputKitActionSet::GetActionName(int32_t action) const
{
    return action >= 0 && action < GetActionCount() ? m_Actions[action].state.GetName().c_str() : "";
}

const InputKitActionSet::Bindings& InputKitActionSet::GetBindings(int32_t action) const
{
    // A static empty list, so that the returned reference stays valid for an index outside the
    // actions.
    static const Bindings kNone;
    return action >= 0 && action < GetActionCount() ? m_Actions[action].bindings : kNone;
}

bool InputKitActionSet::RemoveBinding(int32_t action, int32_t binding)
{
    if (action < 0 || action >= GetActionCount() || binding < 0 || size_t(binding) >= m_Actions[action].bindings.size())
        return false;
    Bindings& bindings = m_Actions[action].bindings;
    // Later bindings move down one index. The defaults are left alone, so a reset brings the
    // binding back.
    bindings.erase(bindings.begin() + binding);
    return true;
}

void InputKitActionSet::ResetBindings(int32_t action)
{
    if (action >= 0 && action < GetActionCount())
        m_Actions[action].bindings = m_Actions[action].defaults;
}

void InputKitActionSet::ResetAllBindings()
{
    for (int32_t action = 0; action < GetActionCount(); ++action)
        ResetBindings(action);
}

bool InputKitActionSet::ListenForBinding(int32_t action, int32_t replacing)
{
    if (action < 0 || action >= GetActionCount())
        return false;
    m_ListeningAction = action;
    // An index that names no binding turns into -1, which means add rather than replace.
    m_Replacing = replacing >= 0 && size_t(replacing) < m_Actions[action].bindings.size() ? replacing : -1;
    return true;
}

bool InputKitActionSet::FindNewInput(const InputKitDevice& device, InputKitBinding& found)
{
    // Only the first call grows the list, with zeros, so a key already held at that first tick
    // counts as new.
    m_Held.resize(kInputKitKeyCount + kMouseButtonCount, 0);
    bool any = false;
    // The loop goes on after a find because every slot must be recorded; a key skipped here would
    // look newly pressed on the next tick.
    for (int32_t i = 0; i < kInputKitKeyCount + kMouseButtonCount; ++i)
    {
        // Kit key codes start at 1, so slot 0 is kit key 1, and slot kInputKitKeyCount is the
        // first mouse button.
        const int32_t engine = i < kInputKitKeyCount ? InputKitKeyToEngine(i + 1) : kEngineMouseButtonKey + i - kInputKitKeyCount;
        const bool held = InputKitManager::IsKeyHeld(engine);
        const bool key = i < kInputKitKeyCount;
        // If several go down in one tick, the lowest slot wins, which puts keys before buttons.
        // Excluded kinds are passed over but still recorded below.
        if (held && !m_Held[i] && !any && (key ? m_Listen.includeKeys : m_Listen.includeMouse))
        {
            found = key ? InputKitBinding{ kInputKitKeyBinding, engine } : InputKitBinding{ kInputKitMouseBinding, kInputKitMouseLeftButton + i - kInputKitKeyCount };
            any = true;
        }
        m_Held[i] = held ? 1 : 0;
    }
    if (any)
        return true;
    // Motion has no press edge: any tick with at least 0.5 in a direction counts, so a mouse
    // already moving when listening starts can be picked up.
    if (m_Listen.includeMouse)
        for (int32_t code = kInputKitMouseMoveLeft; code <= kInputKitMouseMoveUp; ++code)
            if (MouseValue(code) >= kMouseMotionFound)
            {
                found = InputKitBinding{ kInputKitMouseBinding, code };
                return true;
            }
    if (m_Listen.includeControls)
        for (int32_t id = 1; id < kInputControlSlotCount; ++id)
            if (device.FindControl(id).WasPressed())
            {
                found = InputKitBinding{ kInputKitControlBinding, id };
                return true;
            }
    return false;
}

void InputKitActionSet::OfferBinding(const InputKitBinding& binding)
{
    // Kept in a local because the handlers may change m_ListeningAction.
    const int32_t action = m_ListeningAction;
    // A refusal leaves the action listening, so the next new input is offered in turn.
    if (m_Listen.onFound && !m_Listen.onFound(action, binding))
        return;
    // The handler may have stopped the listening, or begun another.
    if (m_ListeningAction != action)
        return;
    // Taken only after the handler has run, since a handler that adds actions could move the list.
    Bindings& bindings = m_Actions[action].bindings;
    const char* reason = nullptr;
    // A duplicate is rejected when replacing too, even if it equals the binding being replaced.
    // The limit applies to adding only: with a limit of 2 and two bindings, a third is rejected
    // but a replacement goes through.
    if (std::find(bindings.begin(), bindings.end(), binding) != bindings.end())
        reason = "the action has this binding already";
    else if (m_Replacing < 0 && m_Listen.maxBindingsPerAction > 0 && int32_t(bindings.size()) >= m_Listen.maxBindingsPerAction)
        reason = "the action has its most bindings";
    // Stopping before the handlers are called lets them start a new listen that lasts. It leaves
    // m_Replacing as it was, which is still needed below.
    StopListening();
    if (reason != nullptr)
    {
        if (m_Listen.onRejected)
            m_Listen.onRejected(action, binding, reason);
        return;
    }
    // The list may have shrunk since the listening began; if the index is gone, the binding is
    // appended instead.
    if (m_Replacing >= 0 && size_t(m_Replacing) < bindings.size())
        bindings[m_Replacing] = binding;
    else
        bindings.push_back(binding);
    if (m_Listen.onAdded)
        m_Listen.onAdded(action, binding);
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
    // Opposite actions cancel out: with both at 1 the axis reads 0.
    return Vector2f(GetAction(axes.positiveX).GetValue() - GetAction(axes.negativeX).GetValue(),
        GetAction(axes.positiveY).GetValue() - GetAction(axes.negativeY).GetValue());
}

void InputKitActionSet::Update(uint64_t tick)
{
    const InputKitDevice* found = m_DeviceSerial == kActiveDevice ? &InputKitManager::GetActiveDevice() : InputKitManager::FindDevice(m_DeviceSerial);
    // A missing device silences only the control bindings; keys and mouse are read from the
    // manager and go on working.
    const InputKitDevice& device = found != nullptr ? *found : InputKitDevice::Null();
    for (Action& action : m_Actions)
    {
        int32_t pressing = -1;
        for (const InputKitBinding& binding : action.bindings)
        {
            float value = 0.0f;
            if (binding.kind == kInputKitKeyBinding)
                value = InputKitManager::IsKeyHeld(binding.code) ? 1.0f : 0.0f;
            else if (binding.kind == kInputKitMouseBinding)
                value = MouseValue(binding.code);
            else
                value = device.FindControl(binding.code).GetValue();
            // Every binding reports under the same tick and the control keeps the largest: 0.25
            // from a trigger and 1 from a key give 1.
            action.state.SetValue(tick, value);
            // Remembers the first binding in list order that is not zero, which need not be the
            // one with the largest value.
            if (value != 0.0f && pressing < 0)
                pressing = binding.kind;
        }
        action.state.Commit(tick);
        // The press edge is known only after the commit. Holding an action does not change the
        // last kind; if two actions are pressed in one tick, the later one in the list decides.
        if (action.state.WasPressed() && pressing >= 0)
            m_LastInputKind = pressing;
    }
    InputKitBinding input{ kInputKitKeyBinding, 0 };
    // FindNewInput must stay first in the condition: it has to run each tick to record the held
    // keys, or keys held before listening began would be taken as new. The actions are already
    // updated, so a binding added here first counts on the next tick.
    if (FindNewInput(device, input) && m_ListeningAction >= 0 && m_ListeningAction < GetActionCount())
        OfferBinding(input);
}
