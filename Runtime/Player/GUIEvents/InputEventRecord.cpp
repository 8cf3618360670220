/*
 * Gives each event record its own heap copy of its command name, so records can be copied through
 * a queue and destroyed independently. Copying, assigning and SetCommandName all go through
 * DuplicateCommandName, and FreeCommandName releases the old text under the memory label it was
 * allocated with.
 */
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

// A copy in a new buffer of its length + 1; null stays null.
static char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The terminator is counted: "Copy" takes 5 bytes.
    const size_t size = strlen(name) + 1;
    char* copy = static_cast<char*>(MallocWithLabel(size, 1, kMemDefault));
    memcpy(copy, name, size);
    return copy;
}

static void FreeCommandName(char* name)
{
    if (name != nullptr)
        FreeWithLabel(name, kMemDefault);
}

InputEventRecord::InputEventRecord(int32_t display)
    : type(kEventIgnore)
    , button(0)
    , modifiers(0)
    , pressure(0.0f)
    , clickCount(0)
    , character(0)
    , keyCode(0)
    , displayIndex(display)
    , commandName(nullptr)
{
}

// A memberwise copy would share commandName, and both destructors would free it.
InputEventRecord::InputEventRecord(const InputEventRecord& other)
    : type(other.type)
    , mousePosition(other.mousePosition)
    , delta(other.delta)
    , button(other.button)
    , modifiers(other.modifiers)
    , pressure(other.pressure)
    , clickCount(other.clickCount)
    , character(other.character)
    , keyCode(other.keyCode)
    , displayIndex(other.displayIndex)
    , commandName(DuplicateCommandName(other.commandName))
{
}

InputEventRecord& InputEventRecord::operator=(const InputEventRecord& other)
{
    // The copy is made before the old name goes: assigning a record to
    // itself must not read freed memory.
    char* name = DuplicateCommandName(other.commandName);
    FreeCommandName(commandName);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    commandName = name;
    return *this;
}

InputEventRecord::~InputEventRecord()
{
    FreeCommandName(commandName);
}

void InputEventRecord::SetCommandName(const char* name)
{
    // Copied first because name may point into the text that is about to be freed, as when a
    // record's own commandName is passed back.
    char* copy = DuplicateCommandName(name);
    FreeCommandName(commandName);
    commandName = copy;
}
