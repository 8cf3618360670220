// Kind 5: reading guided by a stored type tree. The built-in field types'
// transfers are instantiated here only. Nested objects and arrays are
// looked up by name and accept any stored type; what the data does not
// hold is left as it is.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"
#include "Runtime/Scripting/ScriptTreeAndRemapTypeRegistration.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetSafeReadBuiltinTransfers, SafeReader)

namespace
{
    SafeReader& Reader(ScriptTransferState& state) { return static_cast<SafeReader&>(*state.transfer); }

    // The nested target is made before the lookup: a null class field gets
    // its object even when the data does not hold the field.
    void SafeReadNestedObjectCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        SafeReader& reader = Reader(state);
        if (reader.BeginField(command.descriptor.name, command.descriptor.typeName, nullptr, true) == kSafeReadAbsent)
            return;
        RunNestedScriptTransferCommands(first, count, nested, reader);
        reader.EndField();
    }

    // The elements of the slot's array from the open "Array": all at once
    // when the stored element has a fixed size, else one "data" at a time
    // (an element the data does not hold is left as it is).
    void ReadStoredElements(SafeReader& reader, const char* elementType, const ScriptTransferCommand* first, uint32_t count,
        const ScriptArraySlot& slot, const ScriptClass* elementClass)
    {
        const int probe = reader.BeginField("data", elementType, nullptr, true);
        if (probe == kSafeReadAbsent)
            return;
        ScriptObjectArrayIterator elements(slot, elementClass);
        ScriptDataTarget element;
        if (probe == kSafeReadFixedSize)
        {
            for (int32_t index = 0; elements.Next(element); ++index)
            {
                reader.MoveToFixedSizeElement(index);
                RunNestedScriptTransferCommands(first, count, element, reader);
            }
            reader.EndField();
            return;
        }
        reader.EndField();
        reader.ResetArrayElementIndex();
        while (elements.Next(element))
        {
            if (reader.BeginField("data", elementType, nullptr, true) == kSafeReadAbsent)
                continue;
            RunNestedScriptTransferCommands(first, count, element, reader);
            reader.EndField();
        }
    }

    // The stored count passes the count check before an array of that
    // length replaces the slot's; a refused count leaves the slot as it was.
    void SafeReadNestedArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        SafeReader& reader = Reader(state);
        const ScriptFieldDescriptor& field = command.descriptor;
        const char* elementType = GetScriptElementTypeName(field);
        if (reader.BeginField(field.name, elementType, nullptr, true) == kSafeReadAbsent)
            return;
        ScriptArraySlot& slot = *state.arraySlot;
        int32_t count = slot.length > 0 ? slot.length : 0;
        if (reader.BeginArrayField("Array", "Array", count) != kSafeReadAbsent)
        {
            if (reader.CheckArrayCount(uint32_t(count)) && count >= 0)
            {
                ResizeScriptObjectArray(slot, field.elementClass, count);
                if (slot.length == count && count > 0)
                    ReadStoredElements(reader, elementType, first, subCount, slot, field.elementClass);
            }
            reader.EndArrayField();
        }
        reader.EndField();
    }
}

void RegisterSafeReadTypes(ScriptTypeTransferTable& table)
{
    SetScriptBuiltinEntries(table, GetSafeReadBuiltinTransfers());
    table.callbackTransfer = &ReadScriptCallbackCommand;
    table.arrayAccessor = &ReadScriptArrayCommand;
    table.nestedObjectTransfer = &SafeReadNestedObjectCommand;
    table.nestedArrayTransfer = &SafeReadNestedArrayCommand;
}
