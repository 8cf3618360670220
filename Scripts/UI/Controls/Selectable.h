#pragma once
// "TarvoUI.Selectable": the base of every interactive control. It keeps the
// look's state (normal, highlighted, pressed, disabled) from the pointer and
// selection events, shows it by a colour tint of its target graphic, a sprite
// swap on its image or an animator trigger, finds the control a move event
// selects (explicit neighbours, or the best-aligned nearest enabled control),
// and combines its interactable switch with the canvas groups above it.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Controls/SelectableRecords.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/EventReceivers.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class Image;

    class Selectable : public UIComponent,
                       public IMoveReceiver,
                       public IPointerDownReceiver,
                       public IPointerUpReceiver,
                       public IPointerEnterReceiver,
                       public IPointerExitReceiver,
                       public ISelectReceiver,
                       public IDeselectReceiver
    {
        TARVO_CLASS_NAMED(Selectable, UIComponent, "Selectable", UITexts::kUINamespace, UITexts::kUIImage, IMoveReceiver, IPointerDownReceiver,
            IPointerUpReceiver, IPointerEnterReceiver, IPointerExitReceiver, ISelectReceiver, IDeselectReceiver)
    public:
        void Ctor();

        // The enabled selectables in the order they were enabled; not to be
        // changed by callers.
        static Ref<List<Ref<Selectable>>> get_allSelectables();

        Navigation get_navigation() const { return m_Navigation; }
        void set_navigation(const Navigation& value);
        TransitionKind get_transition() const { return m_Transition; }
        void set_transition(TransitionKind value);
        TransitionColors get_colors() const { return m_Colors; }
        void set_colors(const TransitionColors& value);
        SpriteState get_spriteState() const { return m_SpriteState; }
        void set_spriteState(const SpriteState& value);
        Ref<TransitionTriggers> get_animationTriggers() const { return m_AnimationTriggers; }
        void set_animationTriggers(const Ref<TransitionTriggers>& value);
        Ref<Graphic> get_targetGraphic() const { return m_TargetGraphic; }
        void set_targetGraphic(const Ref<Graphic>& value);
        bool get_interactable() const { return m_Interactable; }
        // Off clears the event system's selection of this control; on
        // re-evaluates the state without selecting it.
        void set_interactable(bool value);
        // The target graphic when it is an image.
        Ref<Image> get_image();
        void set_image(const Ref<Image>& value);
        Ref<TarvoEngine::Animator> get_animator();
        InteractionState get_currentState() const { return m_CurrentState; }

        virtual bool IsInteractable() { return m_GroupsAllowInteraction && m_Interactable; }
        bool IsPressed();
        bool IsPressed(const Ref<BaseEventInfo>&) { return IsPressed(); }
        bool IsHighlighted(const Ref<BaseEventInfo>& eventInfo);
        void UpdateState(const Ref<BaseEventInfo>& eventInfo);
        // The stored state, or the disabled look while active and not
        // interactable.
        void ApplyCurrentState(bool instant);
        void RefreshState(const Ref<BaseEventInfo>& eventInfo);
        void OnPropertyChanged() { ApplyCurrentState(false); }
        virtual void ApplyState(InteractionState state, bool instant);
        // Clears the pointer and selection flags and shows the plain look
        // at once (a white tint, no sprite, the normal trigger).
        virtual void ClearStateInstantly();
        virtual void Select();

        virtual Ref<Selectable> FindNeighbourLeft() { return FindNeighbourOnAxis(m_Navigation.m_SelectOnLeft, 1, TarvoEngine::Vector3(-1, 0, 0)); }
        virtual Ref<Selectable> FindNeighbourRight() { return FindNeighbourOnAxis(m_Navigation.m_SelectOnRight, 1, TarvoEngine::Vector3(1, 0, 0)); }
        virtual Ref<Selectable> FindNeighbourUp() { return FindNeighbourOnAxis(m_Navigation.m_SelectOnUp, 2, TarvoEngine::Vector3(0, 1, 0)); }
        virtual Ref<Selectable> FindNeighbourDown() { return FindNeighbourOnAxis(m_Navigation.m_SelectOnDown, 2, TarvoEngine::Vector3(0, -1, 0)); }
        // The enabled, interactable, navigable control ahead with the best
        // cos(angle) / distance; the earlier-enabled one on a tie.
        Ref<Selectable> FindNeighbour(TarvoEngine::Vector3 direction);
        // On the rect's edge in the direction, scaled so its larger
        // component is ±1; the origin without a rect.
        static TarvoEngine::Vector3 EdgePointInDirection(const Ref<TarvoEngine::RectTransform>& rect, TarvoEngine::Vector2 dir);
        // Only an existing, active target.
        void MoveSelectionTo(const Ref<AxisEventInfo>& eventInfo, const Ref<Selectable>& target);
        void TweenTint(TarvoEngine::Color colour, bool instant);
        void SwapSprite(const Ref<TarvoEngine::Sprite>& sprite);
        void FireTrigger(const Ref<String>& name);

        void OnMove(const Ref<AxisEventInfo>& eventInfo) override;
        void OnPointerDown(const Ref<PointerEventInfo>& eventInfo) override;
        void OnPointerUp(const Ref<PointerEventInfo>& eventInfo) override;
        void OnPointerEnter(const Ref<PointerEventInfo>& eventInfo) override;
        void OnPointerExit(const Ref<PointerEventInfo>& eventInfo) override;
        void OnSelect(const Ref<BaseEventInfo>& eventInfo) override;
        void OnDeselect(const Ref<BaseEventInfo>& eventInfo) override;

        void Awake() override;
        void OnEnable() override;
        void OnDisable() override;
        // The nearest canvas group that forbids interaction or ignores its
        // parents ends the walk.
        void OnCanvasGroupChanged() override;
        void OnDidApplyAnimationProperties() override { OnPropertyChanged(); }

        Navigation m_Navigation;
        TransitionKind m_Transition = TransitionKind::ColorTint;
        TransitionColors m_Colors;
        SpriteState m_SpriteState;
        Ref<TransitionTriggers> m_AnimationTriggers;
        bool m_Interactable = true;
        Ref<Graphic> m_TargetGraphic;
        bool m_GroupsAllowInteraction = true;
        InteractionState m_CurrentState = InteractionState::Normal;
        bool m_PointerInside = false;
        bool m_PointerDown = false;
        bool m_HasSelection = false;
        Ref<List<Ref<TarvoEngine::CanvasGroup>>> m_CanvasGroupScratch;

        static inline StaticRef<List<Ref<Selectable>>> s_AllSelectables;

    private:
        // Explicit: the stored neighbour; a mode with the axis bit: the
        // search along the rotated direction; else none.
        Ref<Selectable> FindNeighbourOnAxis(const Ref<Selectable>& stored, int32_t modeBit, TarvoEngine::Vector3 axis);
    };
}
