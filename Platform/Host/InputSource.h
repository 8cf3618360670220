#pragma once
// The seam through which the engine reads what the host collected: the
// frame's touches, the screen height, the device attitude, the connected
// game controllers and the on-screen keyboard. The application shell
// installs its source; until then there is none (no touches, height 0).
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"

enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4
};

enum TouchType : int32_t
{
    kTouchDirect = 0,
    // A touch from a remote surface; it does not move the simulated mouse.
    kTouchIndirect = 1,
    kTouchStylus = 2
};

// One published touch; scripts receive it by a plain copy, field for field.
struct TouchRecord
{
    int32_t fingerId = 0;
    // Pixels, origin bottom-left.
    Vector2f position;
    // The platform's location in its view before conversion.
    Vector2f rawPosition;
    // Movement of position since the previous frame.
    Vector2f deltaPosition;
    // Seconds between the touch's samples.
    float deltaTime = 0.0f;
    int32_t tapCount = 0;
    int32_t phase = kTouchBegan;
    int32_t type = kTouchDirect;
    // (1, 1) unless the platform reports force.
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
    float radius = 0.0f;
    float radiusVariance = 0.0f;
    float altitudeAngle = 0.0f;
    float azimuthAngle = 0.0f;
};
static_assert(sizeof(TouchRecord) == 68, "a touch is seventeen four-byte words");

// The script keyboard's constructor arguments: five unsigned words.
struct KeyboardArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// The engine record behind one script keyboard: the request it opened the
// system keyboard with.
struct OnScreenKeyboard
{
    int32_t keyboardType = 0;
    core::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// The shell's one on-screen keyboard controller, shared by every script
// keyboard.
class IKeyboardController
{
public:
    virtual ~IKeyboardController() = default;

    // Replaces any open request and shows the system keyboard with text.
    virtual void Open(const OnScreenKeyboard& request, const char* text) = 0;
    virtual core::string GetText() const = 0;
    virtual void SetText(const char* text) = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsDone() const = 0;
    virtual bool WasCanceled() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Start and length of the selection in the editor in use.
    virtual void GetSelection(int32_t& start, int32_t& length) const = 0;
    // The scripts' wish to hide the input above the keyboard: kept for
    // every later request, applied at once while active.
    virtual void SetInputHidden(bool hidden) = 0;
};

typedef std::vector<core::string, stl_allocator<core::string, kMemInput> > JoystickNames;

class IInputSource
{
public:
    virtual ~IInputSource() = default;

    // The touches of the current frame, ended ones included.
    virtual int32_t GetTouchCount() const = 0;
    // False for an index outside [0, GetTouchCount()).
    virtual bool GetTouch(int32_t index, TouchRecord& touch) const = 0;
    // Touches that have neither ended nor been cancelled and are not indirect.
    virtual int32_t GetActiveTouchCount() const = 0;
    // Pixels of the main screen.
    virtual int32_t GetScreenHeight() const = 0;

    // The latest device attitude from the motion sensors.
    virtual Quaternionf GetGyroAttitude() const = 0;
    virtual int32_t GetMainGyroIndex() const = 0;
    // Clears names, then appends each connected controller's name.
    virtual void GetJoystickNames(JoystickNames& names) const = 0;
    virtual bool IsMousePresent() const = 0;
    virtual void ResetInputAxes() = 0;

    // Null while no keyboard controller exists.
    virtual IKeyboardController* GetKeyboardController() = 0;
    // Kept for every later request; applied at once to an active keyboard.
    virtual void SetKeyboardInputHidden(bool hidden) = 0;
};

// The host's one keyboard controller, which every input source of the
// shell answers with; null until the shell installs it at launch.
IKeyboardController* GetHostKeyboardController();
void SetHostKeyboardController(IKeyboardController* keyboard);

// Null until the shell installs its source.
IInputSource* GetInputSource();
// Installs (or, with null, removes) the source; main thread.
void SetInputSource(IInputSource* source);
// The installed source, else the headless answers.
IInputSource& GetInputSourceOrHeadless();
