#pragma once
// Game controllers through SDL's game-controller API, usable with or without
// a window: the open controllers in connection order, each sampled into a
// gamepad record, and the presses of each one's pause (start) button since
// the last frame. Controllers connecting later join the list as they come;
// disconnected ones leave it. Main thread only.
#include <cstdint>
#include "Platform/Host/InputSource.h"
#include "Runtime/Core/Strings/CoreString.h"

union SDL_Event;

struct HostGamepadState
{
    // Two sticks and both shoulder triggers; a basic pad otherwise.
    bool extended = false;
    // -1..1, y up.
    float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    // 0..1.
    float leftTrigger = 0.0f, rightTrigger = 0.0f;
    bool dpadUp = false, dpadRight = false, dpadDown = false, dpadLeft = false;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
};

class HostGameControllers
{
public:
    // Starts SDL's controller subsystem; false when it is missing here.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // Reads the controller events waiting (connections, pause presses) and
    // the controllers' current values. Once per frame.
    static void Update();
    // A controller event taken from the queue by someone else (the window).
    static void HandleEvent(const SDL_Event& event);
    static bool IsControllerEvent(const SDL_Event& event);

    static int32_t GetCount();
    // False for an index outside [0, GetCount()).
    static bool GetState(int32_t index, HostGamepadState& state);
    // SDL's name of the controller; "" outside the list.
    static core::string GetName(int32_t index);
    // SDL's instance id, the same while the controller stays connected; -1
    // outside the list.
    static int32_t GetInstanceId(int32_t index);
    // Whether SDL reports the controller as wired.
    static bool IsWired(int32_t index);
    // "[profile,connection] joystick n by name" (profile "extended" or
    // "basic"; connection "unknown" for a name holding "Forwarded", else
    // "wired" or "wireless"; n = index + 1), cut to size - 1 characters;
    // "unknown" without a controller at index.
    static void GetJoystickName(int32_t index, char* buffer, int32_t size);
    // Clears names, then appends every controller's name.
    static void GetJoystickNames(JoystickNames& names);
    // Odd when the pause button was pressed an odd number of times since the
    // last take; cleared by the take.
    static bool TakePauseToggle(int32_t index);
};
