/*
 * Turns touches on one sprite into the state of one device control. Touch events claim a single
 * finger in heldPoint and flip pressed; WriteDeviceState later reads both, adds fingers that
 * merely slide over the sprite, and sends the result, which CommitDeviceState then commits. Layout
 * runs apart from this: a changed setting marks the button dirty and the next Update places it
 * again.
 */
#include "Scripts/Game/Controls/ScreenButton.h"

#include <algorithm>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr int32_t kButtonOrder = 1000;
    }

    void ScreenButton::Ctor()
    {
        button = New<ControlSprite>(15.0f);
        buttonName = String::NewFromUTF8("Button");
    }

    void ScreenButton::set_Pressed(bool value)
    {
        // WriteDeviceState may call this with an unchanged value, and the sprite is told only of
        // real changes.
        if (value == pressed)
            return;
        pressed = value;
        button->set_Pressed(value);
    }

    TE::Vector3 ScreenButton::get_ButtonPosition() { return button->get_Ready() ? button->get_Position() : get_transform()->get_position(); }

    void ScreenButton::set_ButtonPosition(TE::Vector3 position)
    {
        if (button->get_Ready())
            button->set_Position(position);
    }

    void ScreenButton::BuildVisuals() { button->Build(buttonName, get_transform(), kButtonOrder); }

    void ScreenButton::RemoveVisuals()
    {
        button->Remove();
        // Ends the hold through OnPointUp, so a held button does not stay pressed once its sprite
        // is removed.
        ReleaseHeldPoint(heldPoint);
    }

    void ScreenButton::Relayout()
    {
        get_transform()->set_position(AnchorOffsetToWorld(anchor, offset, offsetUnits, keepAspect));
        button->Refresh(true);
    }

    void ScreenButton::OnPointDown(const Ref<TouchPoint>& point)
    {
        // The first finger keeps the button: a second one landing on it is ignored while heldPoint
        // is set.
        if (heldPoint || !button->Covers(point))
            return;
        set_Pressed(true);
        heldPoint = point;
    }

    void ScreenButton::OnPointMove(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject() || !releaseOnExit)
            return;
        if (!button->Covers(point))
        {
            // A finger let go here needs a new touch to hold the button again, though with slideOn
            // it still presses it by coming back over it.
            set_Pressed(false);
            heldPoint = Ref<TouchPoint>();
        }
    }

    void ScreenButton::OnPointUp(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        set_Pressed(false);
        heldPoint = Ref<TouchPoint>();
    }

    void ScreenButton::WriteDeviceState(uint64_t tick, float dt)
    {
        const Ref<List<Ref<TouchPoint>>> points = TouchControlHub::get_ActivePoints();
        if (usePressure)
        {
            float v = 0;
            // The holding finger decides alone, even off the sprite; otherwise the strongest
            // covering finger wins, so pressures 0.3 and 0.7 give 0.7.
            if (heldPoint)
                v = heldPoint->get_PressureFraction();
            else if (slideOn)
                for (const Ref<TouchPoint>& point : points)
                    if (button->Covers(point))
                        v = std::max(v, point->get_PressureFraction());
            set_Pressed(v > 0);
            SendButtonValue(targetControl, v, tick, dt);
            return;
        }
        // With a holder, pressed stays as OnPointDown set it. Without one it is worked out afresh,
        // so a sliding finger that leaves releases the button.
        if (!heldPoint && slideOn)
        {
            bool covered = false;
            for (const Ref<TouchPoint>& point : points)
                covered = covered || button->Covers(point);
            set_Pressed(covered);
        }
        SendButtonState(targetControl, pressed, tick, dt);
    }

    void ScreenButton::CommitDeviceState(uint64_t tick, float) { CommitButtonControl(targetControl, tick); }

    void ScreenButton::Update()
    {
        if (!RelayoutWhenDirty(dirty))
        {
            button->Refresh(false);
        }
    }

    void ScreenButton::DrawOutline() { button->DrawOutline(get_ButtonPosition(), TE::Color::get_yellow()); }
}
