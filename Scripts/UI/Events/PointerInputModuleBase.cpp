/*
 * Turns touch and mouse input into one record per pointer and sends the hover, press, click and
 * drag events that follow. ProcessTouches takes each direct touch through GetTouchPointerInfo and
 * HandleTouchPress, then through ProcessMove and ProcessDrag, or drops its record when it is
 * released. GetMousePointerInfo refreshes three mouse records from one position and one raycast,
 * and returns them with their button changes in m_MouseState for its caller to process. Records
 * stay in m_Pointers between frames because deltas, drag distances and click counts are worked out
 * from what the previous frames left there.
 */
#include "Scripts/UI/Events/PointerInputModuleBase.h"

#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr int32_t kCursorLocked = 1;
        constexpr TE::TouchPhase kTouchBegan = TE::TouchPhase::Began;
        // Presses of one object closer than this count up.
        constexpr float kMultiClickSeconds = 0.3f;

        // Mouse reading, hover and drag all ask this, so they stop following the cursor together
        // while it is locked.
        bool CursorLocked() { return TE::Cursor::get_lockState() == kCursorLocked; }
    }

    void MouseFrameState::Ctor()
    {
        m_Buttons = New<List<Ref<MouseButtonEntry>>>();
    }

    // A button that went down and up within one frame counts both here and in AnyButtonReleased.
    bool MouseFrameState::AnyButtonPressed()
    {
        for (int32_t i = 0; i < m_Buttons->get_Count(); ++i)
            if (m_Buttons->get_Item(i)->frame->PressedThisFrame())
                return true;
        return false;
    }

    bool MouseFrameState::AnyButtonReleased()
    {
        for (int32_t i = 0; i < m_Buttons->get_Count(); ++i)
            if (m_Buttons->get_Item(i)->frame->ReleasedThisFrame())
                return true;
        return false;
    }

    Ref<MouseButtonEntry> MouseFrameState::GetButton(PointerButton button)
    {
        for (int32_t i = 0; i < m_Buttons->get_Count(); ++i)
        {
            Ref<MouseButtonEntry> entry = m_Buttons->get_Item(i);
            if (entry->button == button)
                return entry;
        }
        // A new frame starts as Pressed, so AnyButtonPressed would count it until SetButtonFrame
        // gives it a real state.
        Ref<MouseButtonEntry> entry = New<MouseButtonEntry>();
        entry->button = button;
        entry->frame = New<MouseButtonFrame>();
        m_Buttons->Add(entry);
        return entry;
    }

    void MouseFrameState::SetButtonFrame(PointerButton button, ButtonFrameState frameState, const Ref<PointerEventInfo>& pointerInfo)
    {
        // Goes through GetButton, so the first call for a button creates its entry and later calls
        // overwrite that same frame object.
        Ref<MouseButtonFrame> frame = GetButton(button)->frame;
        frame->frameState = frameState;
        frame->pointerInfo = pointerInfo;
    }

    void PointerInputModuleBase::Ctor()
    {
        InputModuleBase::Ctor();
        m_Pointers = New<Dictionary<int32_t, Ref<PointerEventInfo>>>();
        m_MouseState = New<MouseFrameState>();
    }

    // False means either that the record was already there or that there is none and create was
    // not set; a null pointerInfo tells the second case from the first.
    bool PointerInputModuleBase::GetPointerInfo(int32_t id, Ref<PointerEventInfo>& pointerInfo, bool create)
    {
        if (m_Pointers->TryGetValue(id, pointerInfo))
            return false;
        pointerInfo = nullptr;
        if (!create)
            return false;
        pointerInfo = New<PointerEventInfo>(m_EventSystem);
        // The id must equal the dictionary key, because RemovePointerInfo finds the record again
        // by pointerId.
        pointerInfo->pointerId = id;
        m_Pointers->Add(id, pointerInfo);
        return true;
    }

    void PointerInputModuleBase::RemovePointerInfo(const Ref<PointerEventInfo>& pointerInfo)
    {
        m_Pointers->Remove(pointerInfo->pointerId);
    }

    void PointerInputModuleBase::RaycastCurrent(const Ref<PointerEventInfo>& pointerInfo)
    {
        m_EventSystem->RaycastAll(pointerInfo, m_RaycastCache);
        pointerInfo->pointerCurrentRaycast = FirstValidRaycast(m_RaycastCache);
        // The cache is a scratch list used again by the next pointer's raycast; the chosen hit is
        // already stored in the record.
        m_RaycastCache->Clear();
    }

    Ref<PointerEventInfo> PointerInputModuleBase::GetTouchPointerInfo(TE::Touch touch, bool& pressed, bool& released)
    {
        Ref<PointerEventInfo> pointerInfo;
        const bool created = GetPointerInfo(touch.get_fingerId(), pointerInfo, true);
        pointerInfo->Reset();
        pressed = created || touch.get_phase() == kTouchBegan;
        // A cancelled touch takes the same release path as one that ended.
        released = touch.get_phase() == TE::TouchPhase::Canceled || touch.get_phase() == TE::TouchPhase::Ended;
        if (created)
            pointerInfo->position = touch.get_position();
        // Uses the position kept from the previous frame, so it must run before the next line
        // overwrites it. A touch that was at (100, 200) and is now at (104, 197) gets the delta
        // (4, -3).
        pointerInfo->delta = pressed ? TE::Vector2::get_zero() : touch.get_position() - pointerInfo->position;
        pointerInfo->position = touch.get_position();
        pointerInfo->button = PointerButton::Left;
        RaycastCurrent(pointerInfo);
        return pointerInfo;
    }

    // Press, click and drag state is left out on purpose of these five fields: each mouse button
    // keeps its own, while position, scroll, hit and hover belong to the one cursor.
    void PointerInputModuleBase::CopyPointerState(const Ref<PointerEventInfo>& from, const Ref<PointerEventInfo>& to)
    {
        to->position = from->position;
        to->delta = from->delta;
        to->scrollDelta = from->scrollDelta;
        to->pointerCurrentRaycast = from->pointerCurrentRaycast;
        to->enterObject = from->enterObject;
    }

    ButtonFrameState PointerInputModuleBase::FrameStateOfMouseButton(int32_t button)
    {
        Ref<InputSource> source = get_input();
        const bool down = source->GetMouseButtonDown(button);
        const bool up = source->GetMouseButtonUp(button);
        // Tested before the single cases; otherwise a click shorter than a frame would be reported
        // as Pressed alone and its release would be lost.
        if (down && up)
            return ButtonFrameState::PressedAndReleased;
        if (down)
            return ButtonFrameState::Pressed;
        return up ? ButtonFrameState::Released : ButtonFrameState::NotChanged;
    }

    Ref<MouseFrameState> PointerInputModuleBase::GetMousePointerInfo()
    {
        return GetMousePointerInfo(0);
    }

    Ref<MouseFrameState> PointerInputModuleBase::GetMousePointerInfo(int32_t)
    {
        Ref<InputSource> source = get_input();
        Ref<PointerEventInfo> left;
        const bool created = GetPointerInfo(kMouseLeftId, left, true);
        left->Reset();
        // Starts a new record at the cursor, so the subtraction below gives no movement on its
        // first frame.
        if (created)
            left->position = source->get_mousePosition();
        const TE::Vector2 mouse = source->get_mousePosition();
        if (CursorLocked())
        {
            // A locked cursor has no meaningful screen position, so the record is parked off
            // screen and reports no movement.
            left->position = TE::Vector2(-1, -1);
            left->delta = TE::Vector2::get_zero();
        }
        else
        {
            left->delta = mouse - left->position;
            left->position = mouse;
        }
        left->scrollDelta = source->get_mouseScrollDelta();
        left->button = PointerButton::Left;
        // Must come before the two copies below, which hand this hit to the right and middle
        // records instead of raycasting again.
        RaycastCurrent(left);

        Ref<PointerEventInfo> right;
        GetPointerInfo(kMouseRightId, right, true);
        // This also replaces the record's enterObject with the left one's, so all three buttons
        // share a single hover.
        CopyPointerState(left, right);
        right->button = PointerButton::Right;
        Ref<PointerEventInfo> middle;
        GetPointerInfo(kMouseMiddleId, middle, true);
        CopyPointerState(left, middle);
        middle->button = PointerButton::Middle;

        m_MouseState->SetButtonFrame(PointerButton::Left, FrameStateOfMouseButton(0), left);
        m_MouseState->SetButtonFrame(PointerButton::Right, FrameStateOfMouseButton(1), right);
        m_MouseState->SetButtonFrame(PointerButton::Middle, FrameStateOfMouseButton(2), middle);
        return m_MouseState;
    }

    Ref<PointerEventInfo> PointerInputModuleBase::GetLastPointerInfo(int32_t id)
    {
        Ref<PointerEventInfo> pointerInfo;
        GetPointerInfo(id, pointerInfo, false);
        return pointerInfo;
    }

    bool PointerInputModuleBase::DragThresholdPassed(TE::Vector2 pressPosition, TE::Vector2 currentPosition, float threshold, bool useDragThreshold)
    {
        if (!useDragThreshold)
            return true;
        // Compares squares to avoid a square root. With a threshold of 10, a move of (6, 8) gives
        // 36 + 64 = 100 against 100 and passes; a move of (6, 7) gives 85 and does not.
        return (pressPosition - currentPosition).get_sqrMagnitude() >= threshold * threshold;
    }

    void PointerInputModuleBase::ProcessMove(const Ref<PointerEventInfo>& pointerInfo)
    {
        // While the cursor is locked the target is null, so nothing stays hovered whatever the
        // last raycast hit.
        Ref<TE::GameObject> target = CursorLocked() ? Ref<TE::GameObject>() : pointerInfo->pointerCurrentRaycast.get_gameObject();
        UpdateHoverState(pointerInfo, target);
    }

    void PointerInputModuleBase::ProcessDrag(const Ref<PointerEventInfo>& pointerInfo)
    {
        if (!pointerInfo->IsPointerMoving() || CursorLocked() || pointerInfo->dragObject == nullptr)
            return;
        if (!pointerInfo->dragging)
        {
            // The distance is measured from the press position and not from the last frame, so
            // slow drags add up: at 4 pixels a frame in a straight line and a threshold of 10, the
            // drag begins on the third frame, at 12.
            if (!DragThresholdPassed(pointerInfo->pressPosition, pointerInfo->position, static_cast<float>(m_EventSystem->get_dragThreshold()),
                    pointerInfo->useDragThreshold))
                return;
            // The begin handler still sees dragging as false. The same frame goes on to send the
            // first drag event below.
            EventDispatch::Dispatch<IBeginDragReceiver>(pointerInfo->dragObject, pointerInfo, EventDispatch::get_beginDragCall());
            pointerInfo->dragging = true;
        }
        // Happens when, for example, a button inside a draggable panel was pressed. The button
        // gets its pointer-up now, and clearing clickEligible keeps ReleasePointer from clicking
        // it at the end of the drag.
        if (pointerInfo->get_pressObject() != pointerInfo->dragObject)
        {
            EventDispatch::Dispatch<IPointerUpReceiver>(pointerInfo->get_pressObject(), pointerInfo, EventDispatch::get_pointerUpCall());
            pointerInfo->clickEligible = false;
            pointerInfo->set_pressObject(nullptr);
            pointerInfo->rawPressObject = nullptr;
        }
        EventDispatch::Dispatch<IDragReceiver>(pointerInfo->dragObject, pointerInfo, EventDispatch::get_dragCall());
    }

    bool PointerInputModuleBase::IsPointerOverObject(int32_t pointerId)
    {
        Ref<PointerEventInfo> pointerInfo = GetLastPointerInfo(pointerId);
        // Answers from the hover stored in the record, without a new raycast; an unknown pointer
        // is over nothing.
        return pointerInfo != nullptr && pointerInfo->enterObject != nullptr;
    }

    void PointerInputModuleBase::ClearSelection()
    {
        Ref<BaseEventInfo> baseEventInfo = GetBaseEventInfo();
        KeyValuePair<int32_t, Ref<PointerEventInfo>> entry;
        // Hover has to be taken off before the records are cleared, since only they know which
        // object each pointer entered.
        for (int32_t cursor = 0; m_Pointers->Advance(cursor, entry);)
            UpdateHoverState(entry.value, nullptr);
        m_Pointers->Clear();
        m_EventSystem->SetSelected(nullptr, baseEventInfo);
    }

    void PointerInputModuleBase::DropSelectionIfPressedElsewhere(const Ref<TE::GameObject>& currentOverObject, const Ref<BaseEventInfo>& pointerInfo)
    {
        // Pressing a label inside the selected button finds the button, so the selection stays.
        // Pressing where no select receiver is found gives null, which differs from any current
        // selection and clears it.
        Ref<TE::GameObject> selectHandler = EventDispatch::FindReceiverObject<ISelectReceiver>(currentOverObject);
        if (selectHandler != m_EventSystem->get_currentSelected())
            m_EventSystem->SetSelected(nullptr, pointerInfo);
    }

    bool PointerInputModuleBase::ProcessTouches()
    {
        Ref<InputSource> source = get_input();
        for (int32_t i = 0; i < source->get_touchCount(); ++i)
        {
            const TE::Touch touch = source->GetTouch(i);
            if (touch.get_type() == TE::TouchType::Indirect)
                continue;
            bool pressed = false;
            bool released = false;
            Ref<PointerEventInfo> pointerInfo = GetTouchPointerInfo(touch, pressed, released);
            HandleTouchPress(pointerInfo, pressed, released);
            // A released pointer skips the move step, which would otherwise enter again the object
            // that HandleTouchPress has just exited.
            if (!released)
            {
                ProcessMove(pointerInfo);
                ProcessDrag(pointerInfo);
            }
            else
            {
                // Without the removal, the next touch with this finger id would inherit the old
                // record's position and click state.
                RemovePointerInfo(pointerInfo);
            }
        }
        // Indirect touches count here although the loop skips them, so the result can be true when
        // no pointer was processed.
        return source->get_touchCount() > 0;
    }

    void PointerInputModuleBase::HandleTouchPress(const Ref<PointerEventInfo>& pointerInfo, bool pressed, bool released)
    {
        // A touch that begins and ends in the same frame runs both halves in one call, press
        // first.
        if (pressed)
            PressPointer(pointerInfo, true);
        if (!released)
            return;
        ReleasePointer(pointerInfo);
        // A lifted finger hovers nothing, so the exit is sent here, after the pointer-up and click
        // of ReleasePointer.
        EventDispatch::DispatchUpHierarchy<IPointerExitReceiver>(pointerInfo->enterObject, pointerInfo, EventDispatch::get_pointerExitCall());
        pointerInfo->enterObject = nullptr;
    }

    void PointerInputModuleBase::PressPointer(const Ref<PointerEventInfo>& pointerInfo, bool updateHover)
    {
        Ref<TE::GameObject> current = pointerInfo->pointerCurrentRaycast.get_gameObject();
        pointerInfo->clickEligible = true;
        pointerInfo->delta = TE::Vector2::get_zero();
        pointerInfo->dragging = false;
        pointerInfo->useDragThreshold = true;
        pointerInfo->pressPosition = pointerInfo->position;
        pointerInfo->pointerPressRaycast = pointerInfo->pointerCurrentRaycast;
        // Runs before the pointer-down event, so a selection made by a pointer-down handler is not
        // cleared again by this press.
        DropSelectionIfPressedElsewhere(current, pointerInfo);
        // A finger has no hover before it lands; this sends the enter events ahead of
        // pointer-down. With updateHover false, hover is left as it is.
        if (updateHover && pointerInfo->enterObject != current)
        {
            UpdateHoverState(pointerInfo, current);
            pointerInfo->enterObject = current;
        }
        Ref<TE::GameObject> newPress = EventDispatch::DispatchUpHierarchy<IPointerDownReceiver>(current, pointerInfo, EventDispatch::get_pointerDownCall());
        // An object that handles clicks but not pointer-down still becomes the press target, which
        // ReleasePointer needs in order to match the click.
        if (newPress == nullptr)
            newPress = EventDispatch::FindReceiverObject<IPointerClickReceiver>(current);
        const float time = TE::Time::get_unscaledTime();
        // clickTime still holds the time of the previous press here. Presses of one object at
        // 10.0, 10.2 and 10.6 seconds count 1, 2 and 1, because the last gap of 0.4 is over the
        // limit.
        if (newPress == pointerInfo->lastPressObject)
            pointerInfo->clickCount = time - pointerInfo->clickTime < kMultiClickSeconds ? pointerInfo->clickCount + 1 : 1;
        else
            pointerInfo->clickCount = 1;
        pointerInfo->set_pressObject(newPress);
        // The object actually hit, while the press target above may be one of its ancestors.
        pointerInfo->rawPressObject = current;
        pointerInfo->clickTime = time;
        // Chosen once at press time, so the drag stays with this object wherever the pointer
        // moves. Null means that ProcessDrag does nothing for this press.
        pointerInfo->dragObject = EventDispatch::FindReceiverObject<IDragReceiver>(current);
        if (pointerInfo->dragObject != nullptr)
            EventDispatch::Dispatch<IInitializePotentialDragReceiver>(pointerInfo->dragObject, pointerInfo, EventDispatch::get_initializePotentialDragCall());
    }

    void PointerInputModuleBase::ReleasePointer(const Ref<PointerEventInfo>& pointerInfo)
    {
        Ref<TE::GameObject> current = pointerInfo->pointerCurrentRaycast.get_gameObject();
        EventDispatch::Dispatch<IPointerUpReceiver>(pointerInfo->get_pressObject(), pointerInfo, EventDispatch::get_pointerUpCall());
        Ref<TE::GameObject> upTarget = EventDispatch::FindReceiverObject<IPointerClickReceiver>(current);
        const bool dragged = pointerInfo->dragObject != nullptr && pointerInfo->dragging;
        // A click needs the release to resolve to the same receiver as the press. A drag that
        // never left its own press target can therefore still end in a click, and then no drop is
        // sent.
        if (pointerInfo->get_pressObject() == upTarget && pointerInfo->clickEligible)
            EventDispatch::Dispatch<IPointerClickReceiver>(pointerInfo->get_pressObject(), pointerInfo, EventDispatch::get_pointerClickCall());
        else if (dragged)
            EventDispatch::DispatchUpHierarchy<IDropReceiver>(current, pointerInfo, EventDispatch::get_dropCall());
        pointerInfo->clickEligible = false;
        pointerInfo->set_pressObject(nullptr);
        pointerInfo->rawPressObject = nullptr;
        // The press state is already cleared when the end-drag handler runs, but dragging and
        // dragObject are still set; they are reset only afterwards.
        if (pointerInfo->dragObject != nullptr && pointerInfo->dragging)
            EventDispatch::Dispatch<IEndDragReceiver>(pointerInfo->dragObject, pointerInfo, EventDispatch::get_endDragCall());
        pointerInfo->dragging = false;
        pointerInfo->dragObject = nullptr;
    }

    // Joins a heading with the class name and one entry for each record. No separators are added
    // here, so any line breaks have to come from the two format texts.
    Ref<String> PointerInputModuleBase::ToString()
    {
        Ref<StringBuilder> text = New<StringBuilder>();
        text->Append(Strings::Format(String::NewFromUTF8(UITexts::kPointerModuleHeading), String::NewFromUTF8(GetClass()->name)));
        KeyValuePair<int32_t, Ref<PointerEventInfo>> entry;
        for (int32_t cursor = 0; m_Pointers->Advance(cursor, entry);)
            if (entry.value != nullptr)
                text->Append(Strings::Format(String::NewFromUTF8(UITexts::kPointerModuleEntry), entry.key, entry.value->ToString()));
        return text->ToString();
    }
}
