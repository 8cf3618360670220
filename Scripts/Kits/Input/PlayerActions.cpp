/*
 * Each script action is a handle: a reference to its set plus an index into the set's native
 * InputKitActionSet, where its bindings and state are kept. Calls that create actions or add
 * bindings reach the native set through RequireNative and raise once it is destroyed, while reads
 * go through GetNative and fall back to a neutral value. A set therefore has to be constructed
 * before actions are made from it, and Destroy ends the native set early without invalidating the
 * script objects.
 */
#include "Scripts/Kits/Input/PlayerActions.h"

#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Memory/Memory.h"

namespace InputKit
{
    // Until this has run m_Native is null, which the rest of the class treats as destroyed, so a
    // derived constructor must run it before making actions.
    void PlayerActionSet::Ctor()
    {
        m_Native = NewWithLabel<InputKitActionSet>(kMemInput);
    }

    PlayerActionSet::~PlayerActionSet()
    {
        DeleteWithLabel(m_Native, kMemInput);
    }

    InputKitActionSet& PlayerActionSet::RequireNative()
    {
        if (m_Native == nullptr)
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kActionSetDestroyed)));
        return *m_Native;
    }

    Ref<PlayerAction> PlayerActionSet::CreatePlayerAction(const Ref<String>& name)
    {
        if (name.IsNull())
            RaiseArgumentNullException(KitTexts::kNameParameter);
        const int32_t index = RequireNative().AddAction(ScriptStringToUTF8(name).c_str());
        return New<PlayerAction>(RefTo(this), index, name);
    }

    Ref<PlayerTwoAxisAction> PlayerActionSet::CreateTwoAxisPlayerAction(const Ref<PlayerAction>& negativeX, const Ref<PlayerAction>& positiveX,
        const Ref<PlayerAction>& negativeY, const Ref<PlayerAction>& positiveY)
    {
        // Fetched before the arguments are checked, so a destroyed set raises
        // InvalidOperationException even when the actions are wrong too.
        InputKitActionSet& set = RequireNative();
        // An index means something only within its own set: index 2 of another set would silently
        // pick this set's action 2. A null action is refused with the same ArgumentException.
        for (const Ref<PlayerAction>* action : { &negativeX, &positiveX, &negativeY, &positiveY })
            if (action->IsNull() || (*action)->get_Owner().GetObject() != this)
                Raise(New<ArgumentException>(String::NewFromUTF8(KitTexts::kActionOfAnotherSet)));
        const int32_t index = set.AddTwoAxisAction(negativeX->GetIndex(), positiveX->GetIndex(), negativeY->GetIndex(), positiveY->GetIndex());
        return New<PlayerTwoAxisAction>(RefTo(this), index);
    }

    void PlayerActionSet::set_Device(const Ref<InputDevice>& device)
    {
        m_Device = device;
        // The native set follows a device by serial, with kActiveDevice standing for null. After
        // Destroy only the script-side field changes.
        if (m_Native != nullptr)
            m_Native->SetDeviceSerial(device.IsNull() ? InputKitActionSet::kActiveDevice : device->GetSerial());
    }

    void PlayerActionSet::Destroy()
    {
        DeleteWithLabel(m_Native, kMemInput);
        // The null marks the set as destroyed for every later call and keeps the destructor from
        // deleting the same native set again.
        m_Native = nullptr;
    }

    void PlayerAction::Ctor(const Ref<PlayerActionSet>& owner, int32_t index, const Ref<String>& name)
    {
        m_Owner = owner;
        m_Index = index;
        m_Name = name;
    }

    void PlayerAction::AddDefaultBinding(TarvoEngine::KeyCode key)
    {
        // Keys and controls both travel as plain integers, so the kind beside the number is what
        // tells key 5 from control 5.
        m_Owner->RequireNative().AddBinding(m_Index, { kInputKitKeyBinding, static_cast<int32_t>(key) });
    }

    void PlayerAction::AddDefaultBinding(InputControlType control)
    {
        m_Owner->RequireNative().AddBinding(m_Index, { kInputKitControlBinding, static_cast<int32_t>(control) });
    }

    // The result is a reference into kit-owned state, so the getters read what they need from it
    // at once and keep nothing.
    const InputKitControlState& PlayerAction::State() const
    {
        const InputKitActionSet* set = m_Owner->GetNative();
        return set != nullptr ? set->GetAction(m_Index).GetState() : InputKitControl::Null().GetState();
    }

    float PlayerAction::get_Value() const { return State().value; }
    bool PlayerAction::get_IsPressed() const { return State().pressed; }
    bool PlayerAction::get_WasPressed() const { return State().WasPressed(); }
    bool PlayerAction::get_WasReleased() const { return State().WasReleased(); }

    void PlayerTwoAxisAction::Ctor(const Ref<PlayerActionSet>& owner, int32_t index)
    {
        m_Owner = owner;
        m_Index = index;
    }

    TarvoEngine::Vector2 PlayerTwoAxisAction::Read() const
    {
        const InputKitActionSet* set = m_Owner->GetNative();
        const Vector2f value = set != nullptr ? set->GetTwoAxisAction(m_Index) : Vector2f();
        return TarvoEngine::Vector2(value.x, value.y);
    }
}
