#pragma once
// The seam through which the input manager reads what the host collected:
// the frame's touches and the screen height. The application shell installs
// its source; until then there is none (no touches, height 0).
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"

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

struct TouchRecord
{
    Vector2f position;
    int32_t tapCount;
    int32_t phase;
    int32_t type;
};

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
};

// Null until the shell installs its source.
IInputSource* GetInputSource();
// Installs (or, with null, removes) the source; main thread.
void SetInputSource(IInputSource* source);
