/*
 * Provides the handlers for the parts of a streamed script transfer that have structure:
 * callbacks, arrays, array elements and nested objects. SetStreamedScriptStructuralTransfers
 * enters the set for one transfer kind in a table. The nested handlers take their sub-commands
 * from the shared state, then run them on the nested object or on the array's elements. Reader and
 * writer both put an int32_t count ahead of the elements, so a change to one side needs the same
 * change to the other.
 */
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"

#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"

namespace
{
    // Kind 3 runs OnBeforeSerialize before the fields.
    void StreamedWriteCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        // The callback runs on the object about to be written, so the fields that follow carry
        // whatever it changed. Commands without isBefore do nothing when writing.
        if (command.isBefore && !AreScriptCallbacksSkipped(state))
            InvokeScriptSerializationCallback(command, state.target);
    }

    // A null field is written as an empty array and stays null.
    void StreamedWriteArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        ScriptArrayAccessor accessor;
        ScriptArraySlot slot;
        RunScriptArrayCommand(command, state, accessor, slot, true);
    }

    // Serves reading and writing alike, since it only hands the transfer on to the sub-commands.
    void NestedObjectTransfer(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        RunNestedScriptTransferCommands(first, count, nested, *state.transfer);
    }

    // The stored count passes the corrupt-data check before any array is
    // made: a negative count, or one that cannot fit in the bytes left,
    // leaves the slot unchanged and the cursor out of bounds.
    template<class Reader>
    void ReadNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        // Comes ahead of the early returns, so the sub-commands are taken from the state on the
        // failing paths too.
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        // The cast is valid only because the table pairs each transfer kind with the matching
        // Reader.
        Reader& reader = static_cast<Reader&>(*state.transfer);
        int32_t count = 0;
        reader.Read(count);
        // The count is widened with its sign, so -1 becomes 18446744073709551615 as an unsigned
        // value and fails the check like any other count that is too large.
        if (!CheckSerializedCount(reader.GetCachedReader(), static_cast<uint64_t>(static_cast<int64_t>(count)), 1))
            return;
        ScriptArraySlot& slot = *state.arraySlot;
        ResizeScriptObjectArray(slot, command.descriptor.elementClass, count);
        // Ends here if the array did not get the wanted length, so the element commands never run
        // on an array that disagrees with the stored count.
        if (slot.length != count)
            return;
        RunScriptElementCommands(first, subCount, slot, command.descriptor.elementClass, reader);
    }

    void StreamedWriteNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        StreamedWriter& writer = static_cast<StreamedWriter&>(*state.transfer);
        const ScriptArraySlot& slot = *state.arraySlot;
        // A slot without an array has a negative length; it is written as 0, the same as an empty
        // array.
        const int32_t count = slot.length < 0 ? 0 : slot.length;
        writer.Write(count);
        RunScriptElementCommands(first, subCount, slot, command.descriptor.elementClass, writer);
    }
}

void SetStreamedScriptStructuralTransfers(ScriptTransferKind kind, ScriptTypeTransferTable& table)
{
    switch (kind)
    {
    case kScriptTransferStreamedRead:
        table.callbackTransfer = &ReadScriptCallbackCommand;
        table.arrayAccessor = &ReadScriptArrayCommand;
        table.nestedArrayTransfer = &ReadNestedArrayElements<StreamedReader>;
        break;
    case kScriptTransferSwappedStreamedRead:
        table.callbackTransfer = &ReadScriptCallbackCommand;
        table.arrayAccessor = &ReadScriptArrayCommand;
        table.nestedArrayTransfer = &ReadNestedArrayElements<SwappedStreamedReader>;
        break;
    case kScriptTransferStreamedWrite:
        table.callbackTransfer = &StreamedWriteCallbackCommand;
        table.arrayAccessor = &StreamedWriteArrayCommand;
        table.nestedArrayTransfer = &StreamedWriteNestedArrayElements;
        break;
    default:
        // Other kinds leave the whole table as it was, including the nested object entry set after
        // the switch.
        return;
    }
    table.nestedObjectTransfer = &NestedObjectTransfer;
}
