/*
 * Holds an on/off state and settles every change in one place. Clicks and submits go through Flip
 * to SetOn, where the group may overrule the new value before the graphic fades and the event is
 * raised. Enabling and disabling register and unregister the toggle through SetGroup but leave
 * m_Group stored, so a re-enabled toggle finds its group again.
 */
#include "Scripts/UI/Controls/Toggle.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Controls/ToggleGroup.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void Toggle::Ctor()
    {
        onValueChanged = New<ToggleChangedEvent>();
        Selectable::Ctor();
    }

    void Toggle::set_group(const Ref<ToggleGroup>& value)
    {
        SetGroup(value, true);
        ShowState(true);
    }

    void Toggle::SetGroup(const Ref<ToggleGroup>& newGroup, bool assign)
    {
        Ref<ToggleGroup> old = m_Group;
        if (m_Group != nullptr)
            m_Group->UnregisterToggle(RefTo(this));
        if (assign)
            m_Group = newGroup;
        if (newGroup == nullptr || !IsActive())
            return;
        newGroup->RegisterToggle(RefTo(this));
        // Registration has to come first, because the group raises an error for a toggle it does
        // not hold.
        if (TE::Object::op_Inequality(newGroup, old) && m_IsOn)
            newGroup->OnToggleTurnedOn(RefTo(this));
    }

    void Toggle::SetOn(bool value, bool notify)
    {
        if (m_IsOn == value)
            return;
        // Stored before the group is asked, so AnyOn no longer counts a toggle that is going off.
        m_IsOn = value;
        if (m_Group != nullptr && IsActive())
        {
            if (m_IsOn || (!m_Group->AnyOn() && !m_Group->get_allowAllOff()))
            {
                m_IsOn = true;
                m_Group->OnToggleTurnedOn(RefTo(this));
            }
        }
        ShowState(effect == ToggleEffect::None);
        if (notify)
            onValueChanged->Invoke(m_IsOn);
    }

    void Toggle::ShowState(bool instant)
    {
        if (graphic == nullptr)
            return;
        graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeDuration, true);
    }

    void Toggle::Flip()
    {
        if (!IsActive() || !IsInteractable())
            return;
        SetOn(!m_IsOn, true);
    }

    void Toggle::OnPointerClick(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left)
            return;
        Flip();
    }

    void Toggle::OnSubmit(const Ref<BaseEventInfo>&) { Flip(); }

    void Toggle::OnEnable()
    {
        Selectable::OnEnable();
        SetGroup(m_Group, false);
        ShowState(true);
    }

    void Toggle::OnDisable()
    {
        SetGroup(Ref<ToggleGroup>(), false);
        Selectable::OnDisable();
    }

    void Toggle::OnDidApplyAnimationProperties()
    {
        if (graphic != nullptr)
        {
            const bool shown = !TE::Mathf::Approximately(graphic->get_canvasRenderer()->GetColor().a, 0.0f);
            if (m_IsOn != shown)
            {
                // SetOn ignores an unchanged value, so the field first takes the opposite one.
                // With m_IsOn true and alpha 0, it becomes false and SetOn(true) then fades the
                // graphic in and raises true.
                m_IsOn = shown;
                SetOn(!shown, true);
            }
        }
        Selectable::OnDidApplyAnimationProperties();
    }
}
