/*
 * Pointer and selection handlers record three flags, and RefreshState turns these into a stored
 * state and then into a look through UpdateState, ApplyCurrentState and ApplyState. The disabled
 * look is laid over the stored state only when it is shown, so the stored state survives while
 * interaction is off. Setters compare first and re-apply the look only on a real change. Enabled
 * controls share one static list, joined in OnEnable and left in OnDisable, which the neighbour
 * search scans for move events.
 */
#include "Scripts/UI/Controls/Selectable.h"

#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Uses the record's own Equals and reports whether the field changed, so that setting an
        // equal record does not start the transition again.
        template<class T>
        bool SetRecord(T& field, const T& value)
        {
            if (field.Equals(value))
                return false;
            field = value;
            return true;
        }
    }

    void Selectable::Ctor()
    {
        // Needed whatever the transition kind, since ApplyState and ClearStateInstantly read
        // trigger names from it before they look at the kind.
        m_AnimationTriggers = New<TransitionTriggers>();
        m_CanvasGroupScratch = New<List<Ref<TE::CanvasGroup>>>();
    }

    Ref<List<Ref<Selectable>>> Selectable::get_allSelectables()
    {
        // Created on first use, so it exists before any control has been enabled.
        if (s_AllSelectables.Get().IsNull())
            s_AllSelectables = New<List<Ref<Selectable>>>();
        return s_AllSelectables.Get();
    }

    void Selectable::set_navigation(const Navigation& value)
    {
        if (SetRecord(m_Navigation, value))
            OnPropertyChanged();
    }

    void Selectable::set_transition(TransitionKind value)
    {
        if (PropertySetter::SetStruct(m_Transition, value))
            OnPropertyChanged();
    }

    void Selectable::set_colors(const TransitionColors& value)
    {
        if (SetRecord(m_Colors, value))
            OnPropertyChanged();
    }

    void Selectable::set_spriteState(const SpriteState& value)
    {
        if (SetRecord(m_SpriteState, value))
            OnPropertyChanged();
    }

    // The value must not be null, because the trigger names are read from it in every transition
    // kind.
    void Selectable::set_animationTriggers(const Ref<TransitionTriggers>& value)
    {
        if (PropertySetter::SetClass(m_AnimationTriggers, value))
            OnPropertyChanged();
    }

    void Selectable::set_targetGraphic(const Ref<Graphic>& value)
    {
        if (PropertySetter::SetClass(m_TargetGraphic, value))
            OnPropertyChanged();
    }

    void Selectable::set_interactable(bool value)
    {
        if (!PropertySetter::SetStruct(m_Interactable, value))
            return;
        Ref<EventSystem> system = EventSystem::get_current();
        // Only this control's own selection is dropped; another control that is selected keeps it.
        // The switch is already off here, so a refresh caused by the deselection stops at the base
        // IsInteractable check.
        if (!value && system != nullptr && TE::Object::op_Equality(system->get_currentSelected(), get_gameObject()))
            system->SetSelected(Ref<TE::GameObject>());
        // The handlers go on recording flags while the control is off, but RefreshState does not
        // update the state then. It is worked out again here before the look is applied.
        if (value)
            UpdateState(Ref<BaseEventInfo>());
        OnPropertyChanged();
    }

    Ref<Image> Selectable::get_image() { return As<Image>(m_TargetGraphic); }

    // Only stores the graphic; unlike set_targetGraphic it does not re-apply the look.
    void Selectable::set_image(const Ref<Image>& value) { m_TargetGraphic = value; }

    Ref<TE::Animator> Selectable::get_animator() { return GetComponent<TE::Animator>(); }

    // Dragging the pointer out ends the pressed look but keeps m_PointerDown, so coming back in
    // with the button held shows it again.
    bool Selectable::IsPressed() { return IsActive() && m_PointerInside && m_PointerDown; }

    bool Selectable::IsHighlighted(const Ref<BaseEventInfo>& eventInfo)
    {
        if (!IsActive() || IsPressed())
            return false;
        bool selected = m_HasSelection;
        // A pointer event tells where the press began. If control A is pressed and the pointer is
        // dragged over B, B sees a foreign press object and is not highlighted unless it is
        // selected. The press's own control stays highlighted while the pointer is outside.
        // Without a pointer event, being inside is enough.
        if (Ref<PointerEventInfo> pointer = As<PointerEventInfo>(eventInfo); !pointer.IsNull())
        {
            Ref<TE::GameObject> pressed = pointer->get_pressObject();
            const bool pressedHere = TE::Object::op_Equality(pressed, get_gameObject());
            selected |= (m_PointerDown && !m_PointerInside && pressedHere) || (!m_PointerDown && m_PointerInside && pressedHere) ||
                (!m_PointerDown && m_PointerInside && pressed == nullptr);
        }
        else
            selected |= m_PointerInside;
        return selected;
    }

    // Pressed wins over highlighted. Disabled is never stored here; ApplyCurrentState adds it.
    void Selectable::UpdateState(const Ref<BaseEventInfo>& eventInfo)
    {
        if (IsPressed())
            m_CurrentState = InteractionState::Pressed;
        else
            m_CurrentState = IsHighlighted(eventInfo) ? InteractionState::Highlighted : InteractionState::Normal;
    }

    void Selectable::ApplyCurrentState(bool instant)
    {
        // Works on a copy so that m_CurrentState is still there to show once interaction is
        // allowed again.
        InteractionState state = m_CurrentState;
        if (IsActive() && !IsInteractable())
            state = InteractionState::Disabled;
        ApplyState(state, instant);
    }

    void Selectable::RefreshState(const Ref<BaseEventInfo>& eventInfo)
    {
        // Callers set their flag before calling, so the flag is kept even when this returns early.
        if (!IsActive() || !IsInteractable())
            return;
        UpdateState(eventInfo);
        ApplyCurrentState(false);
    }

    void Selectable::ApplyState(InteractionState state, bool instant)
    {
        // Each declared state replaces this tint and the empty trigger. The sprite stays null for
        // the normal state, which takes the override sprite away.
        TE::Color tint(0, 0, 0, 1);
        Ref<TE::Sprite> sprite;
        Ref<String> trigger = String::NewFromUTF8("");
        switch (state)
        {
            case InteractionState::Normal:
                tint = m_Colors.m_NormalColor;
                trigger = m_AnimationTriggers->m_NormalTrigger;
                break;
            case InteractionState::Highlighted:
                tint = m_Colors.m_HighlightedColor;
                sprite = m_SpriteState.m_HighlightedSprite;
                trigger = m_AnimationTriggers->m_HighlightedTrigger;
                break;
            case InteractionState::Pressed:
                tint = m_Colors.m_PressedColor;
                sprite = m_SpriteState.m_PressedSprite;
                trigger = m_AnimationTriggers->m_PressedTrigger;
                break;
            case InteractionState::Disabled:
                tint = m_Colors.m_DisabledColor;
                sprite = m_SpriteState.m_DisabledSprite;
                trigger = m_AnimationTriggers->m_DisabledTrigger;
                break;
        }
        // Property changes can arrive while the object is inactive; nothing is shown then, and
        // OnEnable applies the look later.
        if (!get_gameObject()->get_activeInHierarchy())
            return;
        switch (m_Transition)
        {
            case TransitionKind::ColorTint: TweenTint(TE::Color::op_Multiply(tint, m_Colors.m_ColorMultiplier), instant); break;
            case TransitionKind::SpriteSwap: SwapSprite(sprite); break;
            case TransitionKind::Animation: FireTrigger(trigger); break;
            case TransitionKind::None: break;
        }
    }

    // Calls the transition helpers directly, because ApplyState does nothing once the object is
    // inactive in the hierarchy, as it can be when OnDisable calls this. m_CurrentState is left
    // alone and is set again in OnEnable.
    void Selectable::ClearStateInstantly()
    {
        Ref<String> normalTrigger = m_AnimationTriggers->m_NormalTrigger;
        m_PointerInside = false;
        m_PointerDown = false;
        m_HasSelection = false;
        switch (m_Transition)
        {
            case TransitionKind::ColorTint: TweenTint(TE::Color(1, 1, 1, 1), true); break;
            case TransitionKind::SpriteSwap: SwapSprite(Ref<TE::Sprite>()); break;
            case TransitionKind::Animation: FireTrigger(normalTrigger); break;
            case TransitionKind::None: break;
        }
    }

    void Selectable::Select()
    {
        Ref<EventSystem> system = EventSystem::get_current();
        // A request made while the event system is already changing the selection is dropped, not
        // queued.
        if (system == nullptr || system->get_selectionInProgress())
            return;
        system->SetSelected(get_gameObject());
    }

    Ref<Selectable> Selectable::FindNeighbourOnAxis(const Ref<Selectable>& stored, int32_t modeBit, TE::Vector3 axis)
    {
        // Must come before the bit test: Explicit is 4 and shares no bit with either axis (1 or
        // 2), while Automatic is 3 and matches both.
        if (m_Navigation.m_Mode == NavigationMode::Explicit)
            return stored;
        // The axis is turned by the control's rotation, so "left" means the control's own left,
        // not the screen's.
        if ((int32_t(m_Navigation.m_Mode) & modeBit) != 0)
            return FindNeighbour(get_transform()->get_rotation() * axis);
        return Ref<Selectable>();
    }

    TE::Vector3 Selectable::EdgePointInDirection(const Ref<TE::RectTransform>& rect, TE::Vector2 dir)
    {
        if (rect == nullptr)
            return TE::Vector3(0, 0, 0);
        // For a rect of 100 × 40 centred on 0, the direction (0.6, 0.3) becomes (1, 0.5) and gives
        // the point (50, 10). A zero direction skips the division and gives the centre.
        if (dir.x != 0 || dir.y != 0)
        {
            const float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
            dir = TE::Vector2(dir.x / larger, dir.y / larger);
        }
        const TE::Rect r = rect->get_rect();
        const TE::Vector2 centre = r.get_center();
        return TE::Vector3(centre.x + r.get_width() * dir.x * 0.5f, centre.y + r.get_height() * dir.y * 0.5f, 0);
    }

    Ref<Selectable> Selectable::FindNeighbour(TE::Vector3 direction)
    {
        const TE::Vector3 dir = direction.get_normalized();
        Ref<TE::Transform> transform = get_transform();
        // The edge point is worked out in local space, so the world direction is turned back
        // first; TransformPoint then returns the point to world space, where the candidates are
        // compared.
        const TE::Vector3 localDir = TE::Quaternion::Inverse(transform->get_rotation()) * dir;
        const TE::Vector3 origin = transform->TransformPoint(EdgePointInDirection(As<TE::RectTransform>(transform), TE::Vector2(localDir.x, localDir.y)));
        Ref<Selectable> best;
        float bestScore = -std::numeric_limits<float>::infinity();
        Ref<List<Ref<Selectable>>> all = get_allSelectables();
        for (int32_t i = 0; i < all->get_Count(); ++i)
        {
            Ref<Selectable> candidate = all->get_Item(i);
            if (candidate.GetObject() == this || candidate == nullptr)
                continue;
            // Only mode None hides a control from the search; one with explicit neighbours can
            // still be found.
            if (!candidate->IsInteractable() || candidate->m_Navigation.m_Mode == NavigationMode::None)
                continue;
            Ref<TE::Transform> other = candidate->get_transform();
            Ref<TE::RectTransform> otherRect = As<TE::RectTransform>(other);
            const TE::Vector2 centre = otherRect != nullptr ? otherRect->get_rect().get_center() : TE::Vector2(0, 0);
            const TE::Vector3 v = other->TransformPoint(TE::Vector3(centre.x, centre.y, 0)) - origin;
            const float d = TE::Vector3::Dot(dir, v);
            // Skips what lies behind or exactly sideways. It also drops a candidate centred on the
            // origin point, whose zero length would otherwise be divided by below.
            if (d <= 0)
                continue;
            // The dot product is distance * cos, so dividing by the squared distance leaves cos /
            // distance. A control 100 straight ahead scores 0.01; one at (60, 60) is nearer, at
            // about 85, but scores 60 / 7200 = 0.0083 and loses.
            const float score = d / v.get_sqrMagnitude();
            if (score > bestScore)
            {
                best = candidate;
                bestScore = score;
            }
        }
        return best;
    }

    void Selectable::MoveSelectionTo(const Ref<AxisEventInfo>& eventInfo, const Ref<Selectable>& target)
    {
        // With no usable target the event is left untouched, so the move selects nothing new.
        if (target == nullptr || !target->IsActive())
            return;
        eventInfo->set_selectedObject(target->get_gameObject());
    }

    void Selectable::TweenTint(TE::Color colour, bool instant)
    {
        if (m_TargetGraphic == nullptr)
            return;
        m_TargetGraphic->CrossFadeColor(colour, instant ? 0 : m_Colors.m_FadeDuration, true, true);
    }

    void Selectable::SwapSprite(const Ref<TE::Sprite>& sprite)
    {
        // Null when the target graphic is not an image, and the swap then does nothing.
        Ref<Image> image = get_image();
        if (image == nullptr)
            return;
        image->set_overrideSprite(sprite);
    }

    void Selectable::FireTrigger(const Ref<String>& name)
    {
        if (m_Transition != TransitionKind::Animation)
            return;
        Ref<TE::Animator> animator = get_animator();
        if (animator == nullptr || !animator->get_isActiveAndEnabled() || !animator->get_hasBoundPlayables() || Strings::IsNullOrEmpty(name))
            return;
        // All four are reset first, so a trigger still pending from an earlier state cannot fire
        // alongside the new one.
        animator->ResetTrigger(m_AnimationTriggers->m_NormalTrigger);
        animator->ResetTrigger(m_AnimationTriggers->m_PressedTrigger);
        animator->ResetTrigger(m_AnimationTriggers->m_HighlightedTrigger);
        animator->ResetTrigger(m_AnimationTriggers->m_DisabledTrigger);
        animator->SetTrigger(name);
    }

    void Selectable::OnMove(const Ref<AxisEventInfo>& eventInfo)
    {
        switch (eventInfo->moveDir)
        {
            case MoveDirection::Right: MoveSelectionTo(eventInfo, FindNeighbourRight()); break;
            case MoveDirection::Up: MoveSelectionTo(eventInfo, FindNeighbourUp()); break;
            case MoveDirection::Left: MoveSelectionTo(eventInfo, FindNeighbourLeft()); break;
            case MoveDirection::Down: MoveSelectionTo(eventInfo, FindNeighbourDown()); break;
            case MoveDirection::None: break;
        }
    }

    void Selectable::OnPointerDown(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left)
            return;
        Ref<EventSystem> system = EventSystem::get_current();
        // Selecting comes before the flag is set, so a refresh made by OnSelect is followed by the
        // one below, which leaves the pressed look on top. Mode None lets a control be pressed
        // without taking the selection.
        if (IsInteractable() && m_Navigation.m_Mode != NavigationMode::None && system != nullptr)
            system->SetSelected(get_gameObject(), eventInfo);
        m_PointerDown = true;
        RefreshState(eventInfo);
    }

    void Selectable::OnPointerUp(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left)
            return;
        // Released inside after a press that began here, the control falls back to highlighted;
        // released outside and not selected, it goes to normal.
        m_PointerDown = false;
        RefreshState(eventInfo);
    }

    void Selectable::OnPointerEnter(const Ref<PointerEventInfo>& eventInfo)
    {
        m_PointerInside = true;
        RefreshState(eventInfo);
    }

    void Selectable::OnPointerExit(const Ref<PointerEventInfo>& eventInfo)
    {
        m_PointerInside = false;
        RefreshState(eventInfo);
    }

    void Selectable::OnSelect(const Ref<BaseEventInfo>& eventInfo)
    {
        m_HasSelection = true;
        RefreshState(eventInfo);
    }

    void Selectable::OnDeselect(const Ref<BaseEventInfo>& eventInfo)
    {
        m_HasSelection = false;
        RefreshState(eventInfo);
    }

    void Selectable::Awake()
    {
        // Fills only an empty field, so a graphic assigned beforehand is kept.
        if (m_TargetGraphic == nullptr)
            m_TargetGraphic = GetComponent<Graphic>();
    }

    void Selectable::OnEnable()
    {
        UIComponent::OnEnable();
        get_allSelectables()->Add(RefTo(this));
        // OnSelect records its flag even on a disabled control, so a selection received before
        // enabling shows at once.
        m_CurrentState = m_HasSelection ? InteractionState::Highlighted : InteractionState::Normal;
        ApplyCurrentState(true);
    }

    void Selectable::OnDisable()
    {
        // Leaves the list first, so the search no longer finds it. The flags are then cleared, and
        // a later enable does not start from a stale press or hover.
        get_allSelectables()->Remove(RefTo(this));
        ClearStateInstantly();
        UIComponent::OnDisable();
    }

    // Starts at the control's own transform and goes up. If the parent has an interactable group
    // that ignores its parents and the grandparent's group forbids interaction, the walk ends at
    // the parent and interaction stays allowed.
    void Selectable::OnCanvasGroupChanged()
    {
        bool allow = true;
        for (Ref<TE::Transform> t = get_transform(); t != nullptr; t = t->get_parent())
        {
            t->GetComponents(m_CanvasGroupScratch);
            bool stop = false;
            // Stopping takes effect only after the whole transform is checked, so every group on
            // the same object counts.
            for (int32_t i = 0; i < m_CanvasGroupScratch->get_Count(); ++i)
            {
                Ref<TE::CanvasGroup> group = m_CanvasGroupScratch->get_Item(i);
                if (!group->get_interactable())
                {
                    allow = false;
                    stop = true;
                }
                if (group->get_ignoreParentGroups())
                    stop = true;
            }
            if (stop)
                break;
        }
        // The look is re-applied only when the combined answer changes, not on each notification.
        if (PropertySetter::SetStruct(m_GroupsAllowInteraction, allow))
            OnPropertyChanged();
    }
}
