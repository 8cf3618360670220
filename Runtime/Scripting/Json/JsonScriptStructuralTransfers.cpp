// The structural functions of the JSON kinds: nested serializable classes
// and structs are JSON objects, arrays of them JSON arrays of objects.
// Callbacks and array fields behave as in every reading or writing kind.
#include "Runtime/Scripting/Json/JsonScriptKinds.h"

#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"

namespace
{
    // The type name under which renames of a nested class's fields are
    // looked up.
    const char* NestedTypeName(const char* className) { return className != nullptr ? className : "Generic Mono"; }

    // The nested target is made first: a null class field gets its object
    // even when the member is absent.
    void ReadNestedObject(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        JsonTreeReader& reader = static_cast<JsonTreeReader&>(*state.transfer);
        JsonReadScope scope;
        if (!reader.BeginField(command.descriptor.name, NestedTypeName(command.descriptor.typeName), command.descriptor.metaFlags, scope))
            return;
        RunNestedScriptTransferCommands(first, count, nested, reader);
        reader.EndField(scope);
    }

    void WriteNestedObject(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        JsonTreeWriter& writer = static_cast<JsonTreeWriter&>(*state.transfer);
        JsonValue* parent = nullptr;
        if (!writer.BeginField(command.descriptor.name, command.descriptor.metaFlags, parent))
            return;
        RunNestedScriptTransferCommands(first, count, nested, writer);
        writer.EndField(parent);
    }

    // Null gives an empty array, an array one element per JSON element (a new
    // script array when the length differs), anything else an empty array
    // after the reader's error. An absent member leaves the slot.
    void ReadNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        JsonTreeReader& reader = static_cast<JsonTreeReader&>(*state.transfer);
        JsonReadScope scope;
        if (!reader.BeginField(command.descriptor.name, "Array", command.descriptor.metaFlags, scope))
            return;
        const int32_t stored = reader.GetArrayElementCount();
        const int32_t count = stored < 0 ? 0 : stored;
        ScriptArraySlot& slot = *state.arraySlot;
        ResizeScriptObjectArray(slot, command.descriptor.elementClass, count);
        if (slot.length == count)
        {
            const char* elementType = NestedTypeName(command.descriptor.elementClassName);
            ScriptObjectArrayIterator elements(slot, command.descriptor.elementClass);
            ScriptDataTarget element;
            for (int32_t index = 0; elements.Next(element); ++index)
            {
                JsonReadScope elementScope;
                reader.EnterArrayElement(index, elementType, elementScope);
                RunNestedScriptTransferCommands(first, subCount, element, reader);
                reader.LeaveArrayElement(elementScope);
            }
        }
        reader.EndField(scope);
    }

    void WriteNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        JsonTreeWriter& writer = static_cast<JsonTreeWriter&>(*state.transfer);
        JsonValue* parent = nullptr;
        if (!writer.BeginField(command.descriptor.name, command.descriptor.metaFlags, parent))
            return;
        writer.BeginArray();
        ScriptObjectArrayIterator elements(*state.arraySlot, command.descriptor.elementClass);
        ScriptDataTarget element;
        while (elements.Next(element))
        {
            JsonValue* array = nullptr;
            if (!writer.BeginField("data", 0, array))
                continue;
            RunNestedScriptTransferCommands(first, subCount, element, writer);
            writer.EndField(array);
        }
        writer.EndField(parent);
    }
}

void RegisterJsonReadTypes(ScriptTypeTransferTable& table)
{
    SetScriptBuiltinEntries(table, GetJsonReadBuiltinTransfers());
    SetScriptCallbackAndArrayTransfers(false, table);
    table.nestedObjectTransfer = &ReadNestedObject;
    table.nestedArrayTransfer = &ReadNestedArrayElements;
}

void RegisterJsonWriteTypes(ScriptTypeTransferTable& table)
{
    SetScriptBuiltinEntries(table, GetJsonWriteBuiltinTransfers());
    SetScriptCallbackAndArrayTransfers(true, table);
    table.nestedObjectTransfer = &WriteNestedObject;
    table.nestedArrayTransfer = &WriteNestedArrayElements;
}
