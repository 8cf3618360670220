/*
 * Turns the state of each connected gamepad into joystick axes and key states of the input
 * manager. A frame clears the shared button flags, lets each controller write its own row and keys
 * while merging its buttons into those flags, then writes the shared keys from the merged result.
 * The probe and the shared key codes are kept in file-level state until ResetJoysticks.
 */
#include "Classes/GameControllers.h"

#include <cstdio>
#include "Classes/Engine/PlatformBridges.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/Window/HostGameControllers.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
constexpr int32_t kAggregatedButtonCount = 17;
constexpr int32_t kPauseToggleCount = 4;

struct AggregatedButton
{
    int32_t keyCode;
    bool pressed;
};

bool s_Probed = false;
bool s_HasControllers = false;
AggregatedButton s_Aggregated[kAggregatedButtonCount];

// Sets the controller's own key at once but only merges into the shared flag. Writing the shared
// key here would let an idle second pad release a button that the first one holds.
void ReportAggregatedJoystickButton(InputManager& input, int32_t joystick, int32_t button, bool pressed)
{
    if (button >= kAggregatedButtonCount)
    {
        HostAssertionFailure("buttonNum < BTN_COUNT");
        return;
    }
    char name[64];
    snprintf(name, sizeof(name), "joystick %d button %d", static_cast<int>(joystick), static_cast<int>(button));
    if (const int32_t code = TarvoStringToKey(name))
        input.SetKeyState(code, pressed);
    s_Aggregated[button].pressed = s_Aggregated[button].pressed || pressed;
}

// Axis and key may disagree: a trigger at 0.2 gives axis 1 while its key stays up. The button
// number doubles as the axis index in the row.
void ReportButton(InputManager& input, int32_t joystick, int32_t button, float value, bool pressed)
{
    ReportAggregatedJoystickButton(input, joystick, button, pressed);
    input.SetJoystickPosition(joystick, button, value != 0.0f ? 1.0f : 0.0f);
}

void ReportDigital(InputManager& input, int32_t joystick, int32_t button, bool pressed)
{
    ReportButton(input, joystick, button, pressed ? 1.0f : 0.0f, pressed);
}

// Rows count from 1, so index 0 fills row 1. A basic pad leaves axes 2, 3, 10 and 11 as they were.
void SampleController(InputManager& input, int32_t index, const HostGamepadState& pad)
{
    const int32_t n = index + 1;
    if (pad.extended)
    {
        input.SetJoystickPosition(n, 0, pad.leftX);
        input.SetJoystickPosition(n, 1, -pad.leftY);
        input.SetJoystickPosition(n, 2, pad.rightX);
        input.SetJoystickPosition(n, 3, -pad.rightY);
    }
    else
    {
        // Opposite directions held together cancel to 0.
        input.SetJoystickPosition(n, 0, (pad.dpadRight ? 1.0f : 0.0f) - (pad.dpadLeft ? 1.0f : 0.0f));
        input.SetJoystickPosition(n, 1, (pad.dpadDown ? 1.0f : 0.0f) - (pad.dpadUp ? 1.0f : 0.0f));
    }
    ReportDigital(input, n, 4, pad.dpadUp);
    ReportDigital(input, n, 5, pad.dpadRight);
    ReportDigital(input, n, 6, pad.dpadDown);
    ReportDigital(input, n, 7, pad.dpadLeft);
    ReportDigital(input, n, 14, pad.a);
    ReportDigital(input, n, 13, pad.b);
    ReportDigital(input, n, 12, pad.y);
    ReportDigital(input, n, 15, pad.x);
    ReportDigital(input, n, 8, pad.leftShoulder);
    ReportDigital(input, n, 9, pad.rightShoulder);
    if (pad.extended)
    {
        // A trigger counts as pressed from half way.
        ReportButton(input, n, 10, pad.leftTrigger, pad.leftTrigger >= 0.5f);
        ReportButton(input, n, 11, pad.rightTrigger, pad.rightTrigger >= 0.5f);
    }
}
}

void SampleJoysticks(InputManager& input)
{
    if (!s_Probed)
    {
        // Set before the outcome is known, so a failed open is not tried again until
        // ResetJoysticks.
        s_Probed = true;
        s_HasControllers = HostGameControllers::Open();
        for (int32_t i = 0; i < kAggregatedButtonCount; ++i)
        {
            char name[32];
            snprintf(name, sizeof(name), "joystick button %d", static_cast<int>(i));
            s_Aggregated[i].keyCode = TarvoStringToKey(name);
        }
    }
    for (AggregatedButton& button : s_Aggregated)
        button.pressed = false;
    if (s_HasControllers)
    {
        HostGameControllers::Update();
        for (int32_t i = 0; i < HostGameControllers::GetCount(); ++i)
        {
            HostGamepadState pad;
            if (HostGameControllers::GetState(i, pad))
                SampleController(input, i, pad);
            // Taken for each controller, even those past the fourth, whose button 0 is then
            // reported as not pressed.
            const bool toggle = HostGameControllers::TakePauseToggle(i);
            ReportAggregatedJoystickButton(input, i + 1, 0, i < kPauseToggleCount && toggle);
        }
    }
    for (const AggregatedButton& button : s_Aggregated)
        if (button.keyCode != 0)
            input.SetKeyState(button.keyCode, button.pressed);
}

void ResetJoysticks()
{
    if (s_HasControllers)
        HostGameControllers::Close();
    s_Probed = false;
    s_HasControllers = false;
}
