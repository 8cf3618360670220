/*
 * Turns touch, mouse and navigation-axis input into events for the event system. Tick samples the
 * mouse position so that ShouldActivate can compare the last two samples, and Process does the
 * frame's dispatching: an update to the selected object, then move, then submit or cancel, and
 * after that touches or the mouse. A used event stops the navigation steps that follow it. The
 * repeat count, time and vector of the last move stay in fields between frames and pace a held
 * direction.
 */
#include "Scripts/UI/Events/StandaloneInputModule.h"

#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Handed to GetAxisEventInfo, whose resulting moveDir decides whether a move is sent.
        constexpr float kMoveDeadZone = 0.6f;

        bool ApproximatelyZero(float value) { return TE::Mathf::Approximately(value, 0.0f); }

        // -1 or +1 by the sign; 0 stays 0.
        float Snapped(float value) { return value < 0 ? -1.0f : (value > 0 ? 1.0f : 0.0f); }
    }

    // The axis and button queries below read these fields rather than the constants, so a name
    // changed through its setter takes effect at the next query.
    void StandaloneInputModule::Ctor()
    {
        PointerInputModuleBase::Ctor();
        m_HorizontalAxis = String::NewFromUTF8(UITexts::kHorizontalAxis);
        m_VerticalAxis = String::NewFromUTF8(UITexts::kVerticalAxis);
        m_SubmitButton = String::NewFromUTF8(UITexts::kSubmitButton);
        m_CancelButton = String::NewFromUTF8(UITexts::kCancelButton);
    }

    // True when the event system reports itself paused and the platform's family number is 1, 2 or
    // 3. With any other number input carries on while paused.
    bool StandaloneInputModule::IgnoresInputWithoutFocus()
    {
        const int32_t family = TE::SystemInfo::get_operatingSystemFamily();
        return m_EventSystem->get_isPaused() && family >= 1 && family <= 3;
    }

    void StandaloneInputModule::Tick()
    {
        if (IgnoresInputWithoutFocus())
            return;
        // The old sample must move over before the new one is read; otherwise the two would be
        // equal and ShouldActivate would see no mouse movement. Ticks skipped above keep both
        // samples, so the first tick afterwards measures the whole distance moved meanwhile.
        m_LastMousePosition = m_MousePosition;
        m_MousePosition = get_input()->get_mousePosition();
    }

    bool StandaloneInputModule::IsSupported()
    {
        // A keyboard or controller alone does not count: with neither mouse nor touch, the force
        // flag is needed.
        return m_ForceModuleActive || get_input()->get_mousePresent() || get_input()->get_touchSupported();
    }

    bool StandaloneInputModule::ShouldActivate()
    {
        // The base class can refuse first, and even the force flag does not override that.
        if (!PointerInputModuleBase::ShouldActivate())
            return false;
        Ref<InputSource> source = get_input();
        // An axis counts as soon as it is not approximately zero, so a stick at 0.3 activates the
        // module although that is below kMoveDeadZone.
        return m_ForceModuleActive || source->GetButtonDown(m_SubmitButton) || source->GetButtonDown(m_CancelButton) ||
            !ApproximatelyZero(source->GetAxisRaw(m_HorizontalAxis)) || !ApproximatelyZero(source->GetAxisRaw(m_VerticalAxis)) ||
            (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0 || source->GetMouseButtonDown(0) || source->get_touchCount() > 0;
    }

    void StandaloneInputModule::Activate()
    {
        PointerInputModuleBase::Activate();
        if (IgnoresInputWithoutFocus())
            return;
        // Equal samples make the difference zero, so movement from before the activation is not
        // taken for new movement.
        m_MousePosition = get_input()->get_mousePosition();
        m_LastMousePosition = m_MousePosition;
        // An existing selection is kept, and the event system's first selected object serves when
        // there is none. SetSelected is called in both cases.
        Ref<TE::GameObject> toSelect = m_EventSystem->get_currentSelected();
        if (toSelect == nullptr)
            toSelect = m_EventSystem->get_firstSelected();
        m_EventSystem->SetSelected(toSelect, GetBaseEventInfo());
    }

    void StandaloneInputModule::Deactivate()
    {
        PointerInputModuleBase::Deactivate();
        ClearSelection();
    }

    void StandaloneInputModule::Process()
    {
        if (IgnoresInputWithoutFocus())
            return;
        // With navigation events on, a receiver that uses its update event holds back move and
        // submit for this frame, and a used move holds back submit and cancel. With them off, the
        // update is still sent.
        bool used = SendUpdateToSelection();
        if (m_EventSystem->get_sendNavigationEvents())
        {
            if (!used)
                used = SendMoveToSelection();
            if (!used)
                SendSubmitOrCancelToSelection();
        }
        // Touches come first; the mouse is read when no touch was processed and a mouse is
        // present.
        if (!ProcessTouches() && get_input()->get_mousePresent())
            ProcessMouse();
    }

    void StandaloneInputModule::ProcessMouse()
    {
        ProcessMouse(0);
    }

    void StandaloneInputModule::ProcessMouse(int32_t id)
    {
        Ref<MouseFrameState> state = GetMousePointerInfo(id);
        Ref<MouseButtonFrame> left = state->GetButton(PointerButton::Left)->frame;
        // Refreshed at each call from the left button's raycast, whether or not a button is down.
        m_FocusedObject = left->pointerInfo->pointerCurrentRaycast.get_gameObject();
        HandleMousePress(left);
        ProcessMove(left->pointerInfo);
        ProcessDrag(left->pointerInfo);
        // Right and middle get presses and drags but no ProcessMove, since the pointer's movement
        // was already handled with the left button's info.
        for (PointerButton button : { PointerButton::Right, PointerButton::Middle })
        {
            Ref<MouseButtonFrame> frame = state->GetButton(button)->frame;
            HandleMousePress(frame);
            ProcessDrag(frame->pointerInfo);
        }
        if (!ApproximatelyZero(left->pointerInfo->scrollDelta.get_sqrMagnitude()))
        {
            // The lookup starts at the object under the pointer and the event is dispatched from
            // the receiver it finds, so scrolling over a child can reach a scrolling parent.
            Ref<TE::GameObject> scrollHandler = EventDispatch::FindReceiverObject<IScrollReceiver>(left->pointerInfo->pointerCurrentRaycast.get_gameObject());
            EventDispatch::DispatchUpHierarchy<IScrollReceiver>(scrollHandler, left->pointerInfo, EventDispatch::get_scrollCall());
        }
    }

    void StandaloneInputModule::HandleMousePress(const Ref<MouseButtonFrame>& buttonFrame)
    {
        Ref<PointerEventInfo> pointerInfo = buttonFrame->pointerInfo;
        // Press and release are tested separately, so a click that begins and ends within one
        // frame gets its press first and then its release.
        if (buttonFrame->PressedThisFrame())
            PressPointer(pointerInfo, false);
        if (!buttonFrame->ReleasedThisFrame())
            return;
        ReleasePointer(pointerInfo);
        Ref<TE::GameObject> current = pointerInfo->pointerCurrentRaycast.get_gameObject();
        // After the release the pointer may be over another object than the one it entered.
        // Passing null first leaves the old object before the new one is entered.
        if (current != pointerInfo->enterObject)
        {
            UpdateHoverState(pointerInfo, nullptr);
            UpdateHoverState(pointerInfo, current);
        }
    }

    bool StandaloneInputModule::SendUpdateToSelection()
    {
        // False means "not used", so without a selection Process goes on to the move step.
        if (m_EventSystem->get_currentSelected() == nullptr)
            return false;
        Ref<BaseEventInfo> eventInfo = GetBaseEventInfo();
        EventDispatch::Dispatch<IUpdateSelectedReceiver>(m_EventSystem->get_currentSelected(), eventInfo, EventDispatch::get_updateSelectedCall());
        return eventInfo->get_used();
    }

    TE::Vector2 StandaloneInputModule::ReadMoveVector()
    {
        Ref<InputSource> source = get_input();
        TE::Vector2 move(source->GetAxisRaw(m_HorizontalAxis), source->GetAxisRaw(m_VerticalAxis));
        // A raw value of 0.2 becomes 1 in the frame the button goes down and is 0.2 again in the
        // next; a raw 0 stays 0 even then.
        if (source->GetButtonDown(m_HorizontalAxis))
            move.x = Snapped(move.x);
        if (source->GetButtonDown(m_VerticalAxis))
            move.y = Snapped(move.y);
        return move;
    }

    // Paces moves while a direction is held. With the default 0.5 s delay and 10 actions per
    // second, a press at time 0 sends a move and sets the count to 1; the next follows after 0.5 s
    // and sets it to 2, and from then on moves come about 0.1 s apart.
    bool StandaloneInputModule::SendMoveToSelection()
    {
        const float time = TE::Time::get_unscaledTime();
        const TE::Vector2 move = ReadMoveVector();
        if (ApproximatelyZero(move.x) && ApproximatelyZero(move.y))
        {
            m_MoveRepeatCount = 0;
            return false;
        }
        Ref<InputSource> source = get_input();
        bool allow = source->GetButtonDown(m_HorizontalAxis) || source->GetButtonDown(m_VerticalAxis);
        // A positive dot product means roughly the same direction. From (1, 0) to (0, 1) it is 0,
        // so a right-angle turn counts as a new direction and waits the short interval, not the
        // repeat delay.
        const bool similar = TE::Vector2::Dot(move, m_LastMoveVector) > 0;
        if (!allow)
            allow = similar && m_MoveRepeatCount == 1 ? time > m_LastMoveTime + m_RepeatDelay : time > m_LastMoveTime + 1.0f / m_ActionsPerSecond;
        if (!allow)
            return false;
        Ref<AxisEventInfo> eventInfo = GetAxisEventInfo(move.x, move.y, kMoveDeadZone);
        if (eventInfo->moveDir != MoveDirection::None)
        {
            EventDispatch::Dispatch<IMoveReceiver>(m_EventSystem->get_currentSelected(), eventInfo, EventDispatch::get_moveCall());
            // A new direction starts counting again, so the increment below gives 1 and the repeat
            // delay applies to the next move.
            if (!similar)
                m_MoveRepeatCount = 0;
            ++m_MoveRepeatCount;
            m_LastMoveTime = time;
            m_LastMoveVector = move;
        }
        else
        {
            // No direction came out, so nothing was sent; the time and vector of the last real
            // move stay as they are.
            m_MoveRepeatCount = 0;
        }
        return eventInfo->get_used();
    }

    bool StandaloneInputModule::SendSubmitOrCancelToSelection()
    {
        if (m_EventSystem->get_currentSelected() == nullptr)
            return false;
        Ref<BaseEventInfo> eventInfo = GetBaseEventInfo();
        Ref<InputSource> source = get_input();
        if (source->GetButtonDown(m_SubmitButton))
            EventDispatch::Dispatch<ISubmitReceiver>(m_EventSystem->get_currentSelected(), eventInfo, EventDispatch::get_submitCall());
        // Not an else: with both buttons down in one frame both events go out, sharing one info.
        // The selection is read again, so a change made by a submit receiver decides who gets the
        // cancel.
        if (source->GetButtonDown(m_CancelButton))
            EventDispatch::Dispatch<ICancelReceiver>(m_EventSystem->get_currentSelected(), eventInfo, EventDispatch::get_cancelCall());
        return eventInfo->get_used();
    }
}
