/*
 * Parses a text script of timed input and answers what is held or typed at a given frame. Parse
 * sorts each line by its second word into touch, key or typing lines, and takes what is left as a
 * stick and button line; each kind has its own list and its own frame order. Apply pushes sticks
 * and buttons into a scriptable device, while the other queries return touches, keys and typing to
 * the caller. Stick, button, finger and key lines hold until the next line of their kind, whereas
 * cancels and typing count for their own frame alone.
 */
#include "Platform/InputKit/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

// The position here is the bit number in a line's button mask, so reordering the array changes
// what existing scripts press. A mask of 5 sets bits 0 and 2, the entries kInputControlAction1 and
// kInputControlAction3.
const int32_t kInputScriptButtons[] = { kInputControlAction1, kInputControlAction2, kInputControlAction3, kInputControlAction4,
    kInputControlLeftTrigger, kInputControlRightTrigger, kInputControlLeftBumper, kInputControlRightBumper };
const int32_t kInputScriptButtonCount = int32_t(sizeof(kInputScriptButtons) / sizeof(kInputScriptButtons[0]));

namespace
{
bool IsSpace(char c)
{
    // The carriage return counts as space so that lines of a CR LF file end cleanly. The newline
    // is left out because Parse has already split on it.
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads one field of [*cursor, end) into value and moves past it.
template<class T>
bool ReadField(const char*& cursor, const char* end, T& value)
{
    // from_chars does not skip leading white space by itself.
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    const std::from_chars_result read = std::from_chars(cursor, end, value);
    // The number must end at a space or at the line's end: "12abc" is refused, and so is "0.5" for
    // a whole-number field, where reading stops at the point.
    if (read.ec != std::errc() || (read.ptr < end && !IsSpace(*read.ptr)))
        return false;
    cursor = read.ptr;
    return true;
}

bool IsStickValue(float value)
{
    // from_chars also reads "inf" and "nan" as floats, so a parsed value still has to be tested.
    return std::isfinite(value) && value >= -1.0f && value <= 1.0f;
}

// Why the line is refused; empty when it is a good line.
std::string ReadLine(const char* cursor, const char* end, int32_t previousFrame, InputScript::Line& line)
{
    // The fields are read from left to right, each call starting where the one before stopped, so
    // the order of these calls is the script's column order.
    if (!ReadField(cursor, end, line.frame) || !ReadField(cursor, end, line.leftStick.x) || !ReadField(cursor, end, line.leftStick.y) ||
        !ReadField(cursor, end, line.rightStick.x) || !ReadField(cursor, end, line.rightStick.y) || !ReadField(cursor, end, line.buttons))
        return "expected \"frame left-x left-y right-x right-y buttons\"";
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    if (cursor != end)
        return "unexpected text after the buttons";
    // Frames must strictly rise, which lets Apply take the last line that has come. The previous
    // frame starts at 0, so the first line can be frame 1 at the earliest.
    if (line.frame <= previousFrame)
        return "frame " + std::to_string(line.frame) + " does not follow frame " + std::to_string(previousFrame);
    if (!IsStickValue(line.leftStick.x) || !IsStickValue(line.leftStick.y) || !IsStickValue(line.rightStick.x) || !IsStickValue(line.rightStick.y))
        return "a stick value outside -1 to 1";
    // With eight buttons, 255 shifts down to 0 and passes, while 256 leaves 1 and is refused.
    if ((line.buttons >> kInputScriptButtonCount) != 0)
        return "a button bit past bit " + std::to_string(kInputScriptButtonCount - 1);
    return std::string();
}

constexpr const char kTouchesWord[] = "touches";
constexpr const char kKeysWord[] = "keys";
constexpr const char kCancelWord[] = "cancel";

struct TypingWord
{
    const char* word;
    InputScript::TextLine::Kind kind;
};
constexpr TypingWord kTypingWords[] = {
    { "type", InputScript::TextLine::kType },
    { "return", InputScript::TextLine::kReturn },
    { "escape", InputScript::TextLine::kEscape },
    { "backspace", InputScript::TextLine::kBackspace },
};

// Whether the second field is the word.
bool SecondWordIs(const char* cursor, const char* end, const char* word)
{
    // The cursor must stand on the first field, with leading spaces already skipped, or this would
    // stop at once and test the first field.
    while (cursor < end && !IsSpace(*cursor))
        ++cursor;
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    const size_t length = strlen(word);
    // Matches the whole word: "types" is not taken for "type", since the character after the word
    // must be a space or the line's end.
    return size_t(end - cursor) >= length && strncmp(cursor, word, length) == 0 && (size_t(end - cursor) == length || IsSpace(cursor[length]));
}

// Reads the frame and steps past the word after it; false without a frame.
bool ReadFrameAndWord(const char*& cursor, const char* end, const char* word, int32_t& frame)
{
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    const std::from_chars_result read = std::from_chars(cursor, end, frame);
    // Covers both a field that does not start with a number and a number too large for the frame's
    // type.
    if (read.ec != std::errc())
        return false;
    cursor = read.ptr;
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    cursor += strlen(word);
    return true;
}

std::string ReadTouchLine(const char* cursor, const char* end, int32_t previousFrame, InputScript::TouchLine& line)
{
    const char* expected = "expected \"frame touches finger x y [finger x y ...]\"";
    if (!ReadFrameAndWord(cursor, end, kTouchesWord, line.frame))
        return expected;
    while (cursor < end && IsSpace(*cursor))
        ++cursor;
    const size_t cancelLength = strlen(kCancelWord);
    if (size_t(end - cursor) >= cancelLength && strncmp(cursor, kCancelWord, cancelLength) == 0)
    {
        cursor += cancelLength;
        while (cursor < end && IsSpace(*cursor))
            ++cursor;
        // This also refuses a longer word such as "cancelled", whose first six letters pass the
        // comparison above.
        if (cursor != end)
            return "unexpected text after \"cancel\"";
        // Nothing is left to read, so the loop below ends at once and the line has no fingers: a
        // cancel also empties what FingersAt returns from this frame on.
        line.cancel = true;
    }
    for (;;)
    {
        while (cursor < end && IsSpace(*cursor))
            ++cursor;
        // A line without fingers is accepted and means that all fingers are up from its frame on.
        if (cursor == end)
            break;
        InputScript::TouchFinger finger;
        if (!ReadField(cursor, end, finger.id) || !ReadField(cursor, end, finger.position.x) || !ReadField(cursor, end, finger.position.y))
            return expected;
        // Unlike stick values, positions have no range; they need only be finite.
        if (!std::isfinite(finger.position.x) || !std::isfinite(finger.position.y))
            return "a touch position that is not a number";
        // A finger can have just one position per line, so a repeated id is an error and does not
        // overwrite the first.
        for (const InputScript::TouchFinger& other : line.fingers)
            if (other.id == finger.id)
                return "finger " + std::to_string(finger.id) + " twice";
        line.fingers.push_back(finger);
    }
    if (line.frame <= previousFrame)
        return "frame " + std::to_string(line.frame) + " does not follow touch frame " + std::to_string(previousFrame);
    return std::string();
}

// A name runs to the next space, or between double quotes.
std::string ReadKeyLine(const char* cursor, const char* end, int32_t previousFrame, InputScript::KeyCodeOfName keyCodeOf, InputScript::KeyLine& line)
{
    if (!ReadFrameAndWord(cursor, end, kKeysWord, line.frame))
        return "expected \"frame keys name [name ...]\"";
    for (;;)
    {
        while (cursor < end && IsSpace(*cursor))
            ++cursor;
        if (cursor == end)
            break;
        // Quotes are needed for names with a space: "Page Up" in quotes is one name, without them
        // it is read as two.
        const bool quoted = *cursor == '"';
        const char* first = quoted ? cursor + 1 : cursor;
        const char* last = first;
        while (last < end && (quoted ? *last != '"' : !IsSpace(*last)))
            ++last;
        if (quoted && last == end)
            return "a key name without its closing quote";
        const core::string name(first, size_t(last - first));
        // Without a lookup function every name counts as unknown, so only key lines that list no
        // names pass.
        const int32_t code = keyCodeOf != nullptr ? keyCodeOf(name) : 0;
        if (code == 0)
            return "unknown key \"" + std::string(name.c_str()) + "\"";
        line.codes.push_back(code);
        // Steps over the closing quote, which would otherwise open a new name on the next round.
        cursor = quoted ? last + 1 : last;
    }
    if (line.frame <= previousFrame)
        return "frame " + std::to_string(line.frame) + " does not follow key frame " + std::to_string(previousFrame);
    return std::string();
}

// The typing word that is the line's second field; null for another line.
const TypingWord* TypingWordOf(const char* cursor, const char* end)
{
    for (const TypingWord& typing : kTypingWords)
        if (SecondWordIs(cursor, end, typing.word))
            return &typing;
    return nullptr;
}

// The text runs from one space after "type" to the line's end, a carriage
// return of a CR LF file left out, so spaces inside and around it count.
std::string ReadTextLine(const char* cursor, const char* end, const TypingWord& typing, int32_t previousFrame, InputScript::TextLine& line)
{
    if (!ReadFrameAndWord(cursor, end, typing.word, line.frame))
        return std::string("expected \"frame ") + typing.word + (typing.kind == InputScript::TextLine::kType ? " <text>\"" : "\"");
    line.kind = typing.kind;
    // The other readers skip a carriage return as space, but here it would become part of the
    // typed text.
    if (end > cursor && end[-1] == '\r')
        --end;
    if (typing.kind == InputScript::TextLine::kType)
    {
        // The separating space and at least one character are needed. For "5 type hi" three
        // characters are left, and "hi" is the text; a second space after the word would be typed.
        if (end - cursor < 2)
            return "nothing to type";
        line.text.assign(cursor + 1, size_t(end - cursor - 1));
    }
    else
    {
        while (cursor < end && IsSpace(*cursor))
            ++cursor;
        if (cursor != end)
            return std::string("unexpected text after \"") + typing.word + "\"";
    }
    // Needed on its own because the order test below lets equal frames through, and the previous
    // frame starts at 0.
    if (line.frame < 1)
        return "frame " + std::to_string(line.frame) + " before the first frame, 1";
    // Equal frames are allowed, unlike in the other kinds, so that one frame can type a text and
    // then press return.
    if (line.frame < previousFrame)
        return "frame " + std::to_string(line.frame) + " comes before typing frame " + std::to_string(previousFrame);
    return std::string();
}
}

bool InputScript::Parse(const char* text, core::string& error, KeyCodeOfName keyCodeOf)
{
    m_Lines.clear();
    m_TouchLines.clear();
    m_KeyLines.clear();
    m_TextLines.clear();
    error.clear();
    int32_t number = 0;
    // One counter per kind, so kinds can be interleaved freely: a key line for frame 5 may follow
    // a stick line for frame 90.
    int32_t previousFrame = 0;
    int32_t previousTouchFrame = 0;
    int32_t previousKeyFrame = 0;
    int32_t previousTextFrame = 0;
    // A null or empty text gives an empty script and counts as success.
    for (const char* cursor = text; cursor != nullptr && *cursor != '\0';)
    {
        const char* end = strchr(cursor, '\n');
        if (end == nullptr)
            end = cursor + strlen(cursor);
        // Blank and comment lines are counted as well, so the number in an error matches the line
        // in the text.
        ++number;
        const char* first = cursor;
        while (first < end && IsSpace(*first))
            ++first;
        std::string why;
        const bool skipped = first == end || *first == '#';
        if (!skipped && SecondWordIs(first, end, kTouchesWord))
        {
            TouchLine line;
            why = ReadTouchLine(first, end, previousTouchFrame, line);
            previousTouchFrame = line.frame;
            m_TouchLines.push_back(line);
        }
        else if (!skipped && SecondWordIs(first, end, kKeysWord))
        {
            KeyLine line;
            why = ReadKeyLine(first, end, previousKeyFrame, keyCodeOf, line);
            previousKeyFrame = line.frame;
            m_KeyLines.push_back(line);
        }
        else if (const TypingWord* typing = skipped ? nullptr : TypingWordOf(first, end))
        {
            TextLine line;
            why = ReadTextLine(first, end, *typing, previousTextFrame, line);
            previousTextFrame = line.frame;
            m_TextLines.push_back(line);
        }
        else if (!skipped)
        {
            // The fallback kind, so a line with a misspelt second word is reported as a malformed
            // stick line.
            Line line;
            why = ReadLine(first, end, previousFrame, line);
            previousFrame = line.frame;
            m_Lines.push_back(line);
        }
        // The refused line is already in its list by now. Clearing all four lists makes parsing
        // all or nothing: after a failure the script is empty and holds no half-read input.
        if (!why.empty())
        {
            m_Lines.clear();
            m_TouchLines.clear();
            m_KeyLines.clear();
            m_TextLines.clear();
            error = ("line " + std::to_string(number) + ": " + why).c_str();
            return false;
        }
        // The last line may lack a newline; the cursor then stops on the terminator and the loop
        // ends.
        cursor = *end == '\n' ? end + 1 : end;
    }
    return true;
}

void InputScript::Apply(int32_t frame, ScriptableDeviceSource& source, InputKitDevice& device) const
{
    const Line* current = nullptr;
    // Frames rise through the list, so the last match is the newest line. With lines at 10 and 20,
    // frame 15 uses the line at 10, and frame 9 finds none.
    for (const Line& line : m_Lines)
        if (line.frame <= frame)
            current = &line;
    const Line released;
    const Line& held = current != nullptr ? *current : released;
    source.SetStick(device, kInputKitLeftStick, held.leftStick);
    source.SetStick(device, kInputKitRightStick, held.rightStick);
    // Every listed button is written on each call, pressed or not, so a bit that is gone from the
    // new line releases its button with no record of the previous frame.
    for (int32_t bit = 0; bit < kInputScriptButtonCount; ++bit)
        source.SetButton(device, kInputScriptButtons[bit], (held.buttons >> bit) & 1u);
}

namespace
{
// The member of the last line whose frame has come; an empty value before
// the first.
template<class Lines, class Value>
const Value& HeldAt(const Lines& lines, int32_t frame, Value Lines::value_type::*member)
{
    // Static because the function returns a reference, which must stay valid after the call.
    // References into the script's own lines last until the next Parse.
    static const Value s_None;
    const Value* current = &s_None;
    for (const typename Lines::value_type& line : lines)
        if (line.frame <= frame)
            current = &(line.*member);
    return *current;
}
}

const InputScript::TouchFingers& InputScript::FingersAt(int32_t frame) const
{
    return HeldAt(m_TouchLines, frame, &TouchLine::fingers);
}

bool InputScript::CancelsTouchesAt(int32_t frame) const
{
    // Compares for the exact frame, since a cancel is a single event: a caller that skips the
    // frame does not see it later.
    return std::any_of(m_TouchLines.begin(), m_TouchLines.end(), [frame](const TouchLine& line) { return line.cancel && line.frame == frame; });
}

const InputScript::KeyCodes& InputScript::KeysAt(int32_t frame) const
{
    return HeldAt(m_KeyLines, frame, &KeyLine::codes);
}

InputScript::TextLines InputScript::TypingAt(int32_t frame) const
{
    TextLines lines;
    // Keeps the script's order among lines of the same frame, so a "type" line written before a
    // "return" comes first. The result is a copy, independent of the script.
    std::copy_if(m_TextLines.begin(), m_TextLines.end(), std::back_inserter(lines), [frame](const TextLine& line) { return line.frame == frame; });
    return lines;
}
