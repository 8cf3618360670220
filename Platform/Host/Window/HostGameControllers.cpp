/*
 * Keeps a list of open SDL game controllers and answers questions about them by list position.
 * Open starts SDL's controller subsystem and takes in the devices already present, Update drains
 * the controller events from SDL's queue and scans for newcomers, and Close undoes it all. When a
 * controller is removed, those after it move down one position, so an index can come to mean
 * another device, while the instance id stays with its entry.
 */
#include "Platform/Host/Window/HostGameControllers.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

namespace
{
// The entry owns controller: Remove and Close pass it to SDL_GameControllerClose. pauseToggle
// turns over with each press of Start until TakePauseToggle clears it.
struct OpenController
{
    SDL_GameController* controller;
    SDL_JoystickID instance;
    bool pauseToggle;
};

bool s_Open = false;
std::vector<OpenController, stl_allocator<OpenController, kMemInput> > s_Controllers;

// The pointer leads into the vector and is good only until the next Add or Remove.
OpenController* Find(SDL_JoystickID instance)
{
    for (OpenController& open : s_Controllers)
        if (open.instance == instance)
            return &open;
    return nullptr;
}

void Add(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Open, the added event and the scan in Update can all offer the same device; the instance
    // check keeps it to one entry. A negative instance means the index names no device.
    if (instance < 0 || Find(instance) != nullptr)
        return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        s_Controllers.push_back(OpenController{ controller, instance, false });
}

void Remove(SDL_JoystickID instance)
{
    for (size_t i = 0; i < s_Controllers.size(); ++i)
    {
        if (s_Controllers[i].instance != instance)
            continue;
        SDL_GameControllerClose(s_Controllers[i].controller);
        s_Controllers.erase(s_Controllers.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // Sticks range from -32768 to 32767, so the negative end would give about -1.00003 and is cut
    // to -1. Triggers run from 0 to 32767 and give 0 to 1.
    const float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    return value < -1.0f ? -1.0f : value;
}

bool Button(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

const OpenController* At(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(s_Controllers.size()) ? &s_Controllers[static_cast<size_t>(index)] : nullptr;
}
}

bool HostGameControllers::Open()
{
    // SDL counts subsystem starts; this check keeps to one start, matched by the one quit in
    // Close.
    if (s_Open)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    s_Open = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Add(i);
    return true;
}

void HostGameControllers::Close()
{
    if (!s_Open)
        return;
    // Controllers are closed while the subsystem still runs, then the list is emptied so that no
    // query meets a closed handle.
    for (OpenController& open : s_Controllers)
        SDL_GameControllerClose(open.controller);
    s_Controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s_Open = false;
}

bool HostGameControllers::IsOpen()
{
    return s_Open;
}

bool HostGameControllers::IsControllerEvent(const SDL_Event& event)
{
    // SDL numbers its controller events in one block below SDL_FINGERDOWN; Update drains the same
    // range.
    return event.type >= SDL_CONTROLLERAXISMOTION && event.type < SDL_FINGERDOWN;
}

void HostGameControllers::HandleEvent(const SDL_Event& event)
{
    if (!s_Open)
        return;
    switch (event.type)
    {
        // The which field changes meaning: a device index when added, an instance id when removed.
        case SDL_CONTROLLERDEVICEADDED: Add(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Remove(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Two presses before the flag is taken cancel each other out.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                if (OpenController* open = Find(event.cbutton.which))
                    open->pauseToggle = !open->pauseToggle;
            break;
        default: break;
    }
}

void HostGameControllers::Update()
{
    if (!s_Open)
        return;
    SDL_GameControllerUpdate();
    SDL_Event events[32];
    int count;
    // Only controller events are taken, up to 32 at a time; window, key and other events stay in
    // the queue.
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_FINGERDOWN - 1)) > 0)
        for (int i = 0; i < count; ++i)
            HandleEvent(events[i]);
    // A joystick that became a controller without an event (present at
    // start, or added before the subsystem's events were read) joins too.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Add(i);
}

int32_t HostGameControllers::GetCount()
{
    return static_cast<int32_t>(s_Controllers.size());
}

bool HostGameControllers::GetState(int32_t index, HostGamepadState& state)
{
    const OpenController* open = At(index);
    if (open == nullptr)
        return false;
    SDL_GameController* c = open->controller;
    state = HostGamepadState();
    state.extended = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_RIGHTX) && SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        && SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's y axes point down.
    state.leftX = Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    // Negated so that up is positive: a stick pushed fully up reads -1 and becomes 1.
    state.leftY = -Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    state.rightX = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    state.leftTrigger = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.dpadUp = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.dpadRight = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.dpadDown = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.dpadLeft = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.a = Button(c, SDL_CONTROLLER_BUTTON_A);
    state.b = Button(c, SDL_CONTROLLER_BUTTON_B);
    state.x = Button(c, SDL_CONTROLLER_BUTTON_X);
    state.y = Button(c, SDL_CONTROLLER_BUTTON_Y);
    state.leftShoulder = Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    state.rightShoulder = Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    return true;
}

core::string HostGameControllers::GetName(int32_t index)
{
    const OpenController* open = At(index);
    const char* name = open != nullptr ? SDL_GameControllerName(open->controller) : nullptr;
    return name != nullptr ? core::string(name) : core::string();
}

int32_t HostGameControllers::GetInstanceId(int32_t index)
{
    const OpenController* open = At(index);
    return open != nullptr ? static_cast<int32_t>(open->instance) : -1;
}

bool HostGameControllers::IsWired(int32_t index)
{
    const OpenController* open = At(index);
    // Any other power level, unknown included, counts as not wired.
    return open != nullptr && SDL_JoystickCurrentPowerLevel(SDL_GameControllerGetJoystick(open->controller)) == SDL_JOYSTICK_POWER_WIRED;
}

bool HostGameControllers::TakePauseToggle(int32_t index)
{
    if (index < 0 || index >= GetCount())
        return false;
    OpenController& open = s_Controllers[static_cast<size_t>(index)];
    const bool toggle = open.pauseToggle;
    // Reading clears the flag, so one toggle is reported once.
    open.pauseToggle = false;
    return toggle;
}

void HostGameControllers::GetJoystickName(int32_t index, char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0)
        return;
    HostGamepadState state;
    // The state is fetched for its extended flag and to check the index; an index out of range
    // gives "unknown".
    if (!GetState(index, state))
    {
        snprintf(buffer, static_cast<size_t>(size), "%s", "unknown");
        return;
    }
    const core::string name = GetName(index);
    const char* connection = strstr(name.c_str(), "Forwarded") != nullptr ? "unknown" : IsWired(index) ? "wired" : "wireless";
    // The position is shown counting from 1: index 0 may give "[extended,wired] joystick 1 by
    // Pad". snprintf cuts a long text to fit and still ends it with a nul.
    snprintf(buffer, static_cast<size_t>(size), "[%s,%s] joystick %d by %s", state.extended ? "extended" : "basic", connection,
        static_cast<int>(index + 1), name.c_str());
}

void HostGameControllers::GetJoystickNames(JoystickNames& names)
{
    names.clear();
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        char buffer[128] = {};
        GetJoystickName(i, buffer, sizeof(buffer));
        names.push_back(core::string(buffer));
    }
}
