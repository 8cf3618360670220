#pragma once
// InputEventRecord: one immediate-mode GUI event (pointer, key, scroll,
// command, layout or repaint). The command name is the only owned field: a
// NUL-terminated text copied with the record and freed with it.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"

enum InputEventType : int64_t
{
    kEventMouseDown = 0,
    kEventMouseUp = 1,
    kEventMouseMove = 2,
    kEventMouseDrag = 3,
    kEventKeyDown = 4,
    kEventKeyUp = 5,
    kEventScrollWheel = 6,
    kEventRepaint = 7,
    kEventLayout = 8,
    kEventDragUpdate = 9,
    kEventDragPerform = 10,
    kEventIgnore = 11,
    kEventUsed = 12,
    kEventValidateCommand = 13,
    kEventExecuteCommand = 14,
    kEventDragExit = 15,
    kEventContextClick = 16,
    kEventMouseEnterWindow = 20,
    kEventMouseLeaveWindow = 21
};

// The event modifier bits.
enum InputEventModifier : int32_t
{
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
    kModifierCapsLock = 32,
    kModifierFunctionKey = 64
};

struct InputEventRecord
{
    explicit InputEventRecord(int32_t display);
    InputEventRecord(const InputEventRecord& other);
    InputEventRecord& operator=(const InputEventRecord& other);
    ~InputEventRecord();

    // Null clears it.
    void SetCommandName(const char* name);

    int64_t type;
    // GUI coordinates: y grows downwards.
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    int32_t displayIndex;
    char* commandName;
};
