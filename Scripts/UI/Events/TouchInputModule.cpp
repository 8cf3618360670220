/*
 * Feeds touches to the shared pointer handling of the base class, or makes one touch out of the
 * left mouse button where touch is not supported. Tick keeps two mouse samples for ShouldActivate,
 * and Process picks the real or the emulated path anew at each call.
 */
#include "Scripts/UI/Events/TouchInputModule.h"

#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void TouchInputModule::Tick()
    {
        // Moved over before the new reading, or the difference tested in ShouldActivate would be
        // zero.
        m_LastMousePosition = m_MousePosition;
        m_MousePosition = get_input()->get_mousePosition();
    }

    bool TouchInputModule::IsSupported()
    {
        return m_ForceModuleActive || get_input()->get_touchSupported();
    }

    bool TouchInputModule::EmulatesTouch()
    {
        return !get_input()->get_touchSupported();
    }

    bool TouchInputModule::ShouldActivate()
    {
        if (!PointerInputModuleBase::ShouldActivate())
            return false;
        // Forcing skips the input checks below but not the base class's refusal above.
        if (m_ForceModuleActive)
            return true;
        if (EmulatesTouch())
            return get_input()->GetMouseButtonDown(0) || (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0;
        return get_input()->get_touchCount() > 0;
    }

    void TouchInputModule::Process()
    {
        if (EmulatesTouch())
            EmulateTouchWithMouse();
        else
            ProcessTouches();
    }

    void TouchInputModule::Deactivate()
    {
        PointerInputModuleBase::Deactivate();
        ClearSelection();
    }

    void TouchInputModule::EmulateTouchWithMouse()
    {
        Ref<MouseButtonFrame> left = GetMousePointerInfo(0)->GetButton(PointerButton::Left)->frame;
        Ref<PointerEventInfo> pointerInfo = left->pointerInfo;
        // A press starts with no movement, so the way the mouse travelled before it is not carried
        // into the touch.
        if (left->PressedThisFrame())
            pointerInfo->delta = TE::Vector2::get_zero();
        HandleTouchPress(pointerInfo, left->PressedThisFrame(), left->ReleasedThisFrame());
        // In the frame of the release the button is no longer held, so HandleTouchPress ends the
        // touch and no move or drag follows.
        if (get_input()->GetMouseButton(0))
        {
            ProcessMove(pointerInfo);
            ProcessDrag(pointerInfo);
        }
    }

    Ref<String> TouchInputModule::ToString()
    {
        Ref<StringBuilder> text = New<StringBuilder>();
        const bool emulating = EmulatesTouch();
        text->AppendLine(String::NewFromUTF8(emulating ? UITexts::kEmulatedTouchInput : UITexts::kTouchInput));
        if (emulating)
        {
            // The left button's info may not exist yet; then the heading line is returned alone.
            if (Ref<PointerEventInfo> left = GetLastPointerInfo(kMouseLeftId); left != nullptr)
                text->AppendLine(left->ToString());
            return text->ToString();
        }
        KeyValuePair<int32_t, Ref<PointerEventInfo>> entry;
        // Advance steps the cursor and fills the entry until it returns false.
        for (int32_t cursor = 0; m_Pointers->Advance(cursor, entry);)
            text->Append(Strings::Format(String::NewFromUTF8(UITexts::kPointerModuleEntry), entry.key, entry.value->ToString()));
        return text->ToString();
    }
}
