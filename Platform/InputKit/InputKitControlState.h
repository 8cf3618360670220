#pragma once
// The value of one control between two updates and its press edges: a
// control is pressed while the magnitude of its value exceeds its
// threshold; it was pressed (or released) when the last update changed
// that. Plain data, so a script object can hold one.
#include <cmath>

struct InputKitControlState
{
    float value = 0.0f;
    float lastValue = 0.0f;
    float threshold = 0.0f;
    bool pressed = false;
    bool lastPressed = false;

    // Returns whether the value changed.
    bool Advance(float newValue)
    {
        lastValue = value;
        lastPressed = pressed;
        value = newValue;
        pressed = std::fabs(newValue) > threshold;
        return value != lastValue;
    }

    bool WasPressed() const { return pressed && !lastPressed; }
    bool WasReleased() const { return !pressed && lastPressed; }
};
