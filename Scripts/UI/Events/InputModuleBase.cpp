/*
 * Supplies what input modules share: reusable event records, the input source, move directions
 * from axis values, and the enter and exit events of a hovering pointer. OnEnable looks up the
 * event system on the same object, and the records are built with it on first use, so a module
 * should be enabled before it asks for one. UpdateHoverState keeps its state in the pointer's own
 * event info, not in the module.
 */
#include "Scripts/UI/Events/InputModuleBase.h"

#include <cmath>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr float kDefaultMoveDeadZone = 0.6f;
    }

    void InputModuleBase::Ctor()
    {
        m_RaycastCache = New<List<RaycastResult>>();
    }

    Ref<AxisEventInfo> InputModuleBase::GetAxisEventInfo(float x, float y, float moveDeadZone)
    {
        if (m_AxisEventInfo.IsNull())
            m_AxisEventInfo = New<AxisEventInfo>(m_EventSystem);
        // One record serves all calls: it is reset and refilled each time, so a caller that keeps
        // the reference sees the values of the next call.
        m_AxisEventInfo->Reset();
        m_AxisEventInfo->moveVector = TE::Vector2(x, y);
        m_AxisEventInfo->moveDir = MoveDirectionOf(x, y, moveDeadZone);
        return m_AxisEventInfo;
    }

    Ref<BaseEventInfo> InputModuleBase::GetBaseEventInfo()
    {
        if (m_BaseEventInfo.IsNull())
            m_BaseEventInfo = New<BaseEventInfo>(m_EventSystem);
        m_BaseEventInfo->Reset();
        return m_BaseEventInfo;
    }

    bool InputModuleBase::ShouldActivate()
    {
        return get_enabled() && get_gameObject()->get_activeInHierarchy();
    }

    Ref<InputSource> InputModuleBase::get_input()
    {
        // The override wins on each call and leaves the cached default untouched, so clearing it
        // brings the default back.
        if (m_InputOverride != nullptr)
            return m_InputOverride;
        if (m_DefaultInput == nullptr)
        {
            Ref<Array<Ref<InputSource>>> sources = get_gameObject()->GetComponents<InputSource>();
            // Takes the first source whose class is exactly InputSource; if there is none, one is
            // added to the object, so the result does not depend on how the object was set up.
            for (int32_t i = 0; i < sources->GetLength() && m_DefaultInput == nullptr; ++i)
            {
                Ref<InputSource> source = sources->Get(i);
                // A source of a derived type is some module's own feed.
                if (source != nullptr && source->GetClass() == InputSource::StaticClass())
                    m_DefaultInput = source;
            }
            if (m_DefaultInput == nullptr)
                m_DefaultInput = get_gameObject()->AddComponent<InputSource>();
        }
        return m_DefaultInput;
    }

    void InputModuleBase::OnEnable()
    {
        UIComponent::OnEnable();
        m_EventSystem = GetComponent<EventSystem>();
        // The event system is used without a null check, so the module needs one on its own
        // object.
        m_EventSystem->UpdateModules();
    }

    void InputModuleBase::OnDisable()
    {
        m_EventSystem->UpdateModules();
        UIComponent::OnDisable();
    }

    RaycastResult InputModuleBase::FirstValidRaycast(const Ref<List<RaycastResult>>& candidates)
    {
        const int32_t count = candidates->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            RaycastResult candidate = candidates->get_Item(i);
            if (candidate.m_GameObject != nullptr)
                return candidate;
        }
        // An empty list, or one whose entries all lack an object, gives a default result.
        return RaycastResult();
    }

    MoveDirection InputModuleBase::MoveDirectionOf(float x, float y)
    {
        return MoveDirectionOf(x, y, kDefaultMoveDeadZone);
    }

    MoveDirection InputModuleBase::MoveDirectionOf(float x, float y, float deadZone)
    {
        // Squares are compared, which avoids a root. With a dead zone of 0.6, (0.5, 0.3) gives
        // 0.34 < 0.36 and no direction.
        if (x * x + y * y < deadZone * deadZone)
            return MoveDirection::None;
        // A tie goes to the vertical axis: (0.7, 0.7) is Up.
        if (std::fabs(x) > std::fabs(y))
            return x > 0 ? MoveDirection::Right : MoveDirection::Left;
        return y > 0 ? MoveDirection::Up : MoveDirection::Down;
    }

    Ref<TE::GameObject> InputModuleBase::CommonAncestor(const Ref<TE::GameObject>& a, const Ref<TE::GameObject>& b)
    {
        if (a == nullptr || b == nullptr)
            return nullptr;
        // Walks up from a and, at each step, through all of b's parents, so the first match is the
        // nearest shared object. It can be a or b itself.
        for (Ref<TE::Transform> t = a->get_transform(); t != nullptr; t = t->get_parent())
            for (Ref<TE::Transform> u = b->get_transform(); u != nullptr; u = u->get_parent())
                if (t == u)
                    return t->get_gameObject();
        return nullptr;
    }

    void InputModuleBase::UpdateHoverState(const Ref<PointerEventInfo>& eventInfo, const Ref<TE::GameObject>& newEnterTarget)
    {
        // With no old or no new target there is no shared parent to stop at, so everything still
        // recorded as hovered gets its exit.
        if (newEnterTarget == nullptr || eventInfo->enterObject == nullptr)
        {
            Ref<List<Ref<TE::GameObject>>> hovered = eventInfo->hoveredObjects;
            for (int32_t i = 0; i < hovered->get_Count(); ++i)
                EventDispatch::Dispatch<IPointerExitReceiver>(hovered->get_Item(i), eventInfo, EventDispatch::get_pointerExitCall());
            hovered->Clear();
            if (newEnterTarget == nullptr)
            {
                eventInfo->enterObject = nullptr;
                return;
            }
        }
        if (eventInfo->enterObject == newEnterTarget && newEnterTarget != nullptr)
            return;
        // Objects above both targets stay hovered and get no event. Moving from A to its sibling B
        // under P exits A and enters B, while P hears nothing.
        Ref<TE::GameObject> common = CommonAncestor(eventInfo->enterObject, newEnterTarget);
        if (eventInfo->enterObject != nullptr)
        {
            for (Ref<TE::Transform> t = eventInfo->enterObject->get_transform(); t != nullptr; t = t->get_parent())
            {
                if (common != nullptr && common->get_transform() == t)
                    break;
                EventDispatch::Dispatch<IPointerExitReceiver>(t->get_gameObject(), eventInfo, EventDispatch::get_pointerExitCall());
                eventInfo->hoveredObjects->Remove(t->get_gameObject());
            }
        }
        eventInfo->enterObject = newEnterTarget;
        for (Ref<TE::Transform> t = newEnterTarget->get_transform(); t != nullptr; t = t->get_parent())
        {
            // Without an old target common is null, so the enter events run up to the root. Moving
            // from a child to its parent stops here at once, as the parent was already entered.
            if (t->get_gameObject() == common)
                break;
            EventDispatch::Dispatch<IPointerEnterReceiver>(t->get_gameObject(), eventInfo, EventDispatch::get_pointerEnterCall());
            eventInfo->hoveredObjects->Add(t->get_gameObject());
        }
    }
}
