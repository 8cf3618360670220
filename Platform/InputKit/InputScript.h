#pragma once
// A headless run's scripted controller: lines
// "frame left-x left-y right-x right-y buttons", each holding from its frame
// until the next line's frame. Frames count from 1 and rise strictly;
// buttons is a bit mask over kInputScriptButtons (bit 0 the first). Touch
// lines, "frame touches f x y [f x y ...]" (finger id, screen pixels with
// the origin bottom-left), hold those fingers down from their frame until
// the next touch line's; an empty list lifts them all, and
// "frame touches cancel" takes them away as the system does (cancelled, not
// ended). Key lines,
// "frame keys name [name ...]" (the input manager's key names, a name with
// a space in double quotes), hold those keys down from their frame until
// the next key line's; an empty list releases them all. Touch lines' and key
// lines' frames each rise strictly among themselves. Typing lines,
// "frame type <text>" (the rest of the line after one space, UTF-8),
// "frame return", "frame escape" and "frame backspace", happen once at their
// frame, in file order; their frames never fall. Blank lines and lines
// starting with '#' are skipped.
#include <cstdint>
#include <vector>
#include "Platform/InputKit/ScriptableDeviceSource.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"

// The controls of the buttons mask, by bit: the four action buttons, then
// the left and right triggers and bumpers.
extern const int32_t kInputScriptButtons[];
extern const int32_t kInputScriptButtonCount;

class InputScript
{
public:
    struct Line
    {
        int32_t frame = 0;
        Vector2f leftStick;
        Vector2f rightStick;
        uint32_t buttons = 0;
    };
    typedef std::vector<Line, stl_allocator<Line, kMemInput> > Lines;
    struct TouchFinger
    {
        int32_t id = 0;
        Vector2f position;
    };
    typedef std::vector<TouchFinger, stl_allocator<TouchFinger, kMemInput> > TouchFingers;
    struct TouchLine
    {
        int32_t frame = 0;
        TouchFingers fingers;
        // The fingers down before are cancelled at this frame.
        bool cancel = false;
    };
    typedef std::vector<TouchLine, stl_allocator<TouchLine, kMemInput> > TouchLines;
    typedef std::vector<int32_t, stl_allocator<int32_t, kMemInput> > KeyCodes;
    struct KeyLine
    {
        int32_t frame = 0;
        KeyCodes codes;
    };
    typedef std::vector<KeyLine, stl_allocator<KeyLine, kMemInput> > KeyLines;
    struct TextLine
    {
        enum Kind
        {
            kType,
            kReturn,
            kEscape,
            kBackspace
        };
        int32_t frame = 0;
        Kind kind = kType;
        // The typed text (kType only).
        core::string text;
    };
    typedef std::vector<TextLine, stl_allocator<TextLine, kMemInput> > TextLines;
    // The code of a key name; 0 for a name the caller does not know.
    typedef int32_t (*KeyCodeOfName)(const core::string& name);

    // Replaces the lines with the text's. A malformed line, a stick value
    // outside [-1, 1], a button bit past the list or a frame not above the
    // previous one, or a key name keyCodeOf does not know (every name
    // without it) leaves the script empty, answers false and says which line
    // and why in error.
    bool Parse(const char* text, core::string& error, KeyCodeOfName keyCodeOf = nullptr);
    const Lines& GetLines() const { return m_Lines; }
    const TouchLines& GetTouchLines() const { return m_TouchLines; }
    const KeyLines& GetKeyLines() const { return m_KeyLines; }
    const TextLines& GetTextLines() const { return m_TextLines; }
    // The fingers down at frame (none before the first touch line).
    const TouchFingers& FingersAt(int32_t frame) const;
    // Whether a cancel line starts at frame.
    bool CancelsTouchesAt(int32_t frame) const;
    // The codes of the keys down at frame (none before the first key line).
    const KeyCodes& KeysAt(int32_t frame) const;
    // The typing lines of frame, in file order.
    TextLines TypingAt(int32_t frame) const;

    // Holds on the device the values of the line in force at frame; before
    // the first line's frame everything is released.
    void Apply(int32_t frame, ScriptableDeviceSource& source, InputKitDevice& device) const;

private:
    Lines m_Lines;
    TouchLines m_TouchLines;
    KeyLines m_KeyLines;
    TextLines m_TextLines;
};
