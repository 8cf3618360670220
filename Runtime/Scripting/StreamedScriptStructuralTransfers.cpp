#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"

#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"

namespace
{
    bool CallbacksSkipped(const ScriptTransferState& state)
    {
        return (state.transfer->GetFlags() & kTransferSkipScriptSerializationCallbacks) != 0;
    }

    // Kinds 1 and 2 run OnAfterDeserialize after the fields.
    void ReadCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        if (command.isAfter && !CallbacksSkipped(state))
            InvokeScriptSerializationCallback(command, state.target);
    }

    // Kind 3 runs OnBeforeSerialize before the fields.
    void StreamedWriteCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        if (command.isBefore && !CallbacksSkipped(state))
            InvokeScriptSerializationCallback(command, state.target);
    }

    // The accessor on the command's field and the array the field holds.
    ScriptArraySlot OpenArrayField(const ScriptTransferCommand& command, const ScriptTransferState& state, ScriptArrayAccessor& accessor)
    {
        accessor.Init(command.descriptor, state.target);
        return state.target.base != nullptr ? accessor.Get() : ScriptArraySlot();
    }

    void RunArrayTransfer(const ScriptTransferCommand& command, const ScriptTransferState& state, ScriptArraySlot& slot)
    {
        ScriptTransferState arrayState = state;
        arrayState.arraySlot = &slot;
        command.descriptor.secondaryTransfer(command, arrayState);
    }

    void ReadArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        if (command.descriptor.secondaryTransfer == nullptr)
            return;
        ScriptArrayAccessor accessor;
        ScriptArraySlot slot = OpenArrayField(command, state, accessor);
        RunArrayTransfer(command, state, slot);
        if (slot.length != -1)
            accessor.Set(slot);
    }

    // A null field is written as an empty array and stays null.
    void StreamedWriteArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        if (command.descriptor.secondaryTransfer == nullptr)
            return;
        ScriptArrayAccessor accessor;
        ScriptArraySlot slot = OpenArrayField(command, state, accessor);
        if (slot.length == -1)
            ResizeScriptObjectArray(slot, accessor.GetElementClass(), 0);
        RunArrayTransfer(command, state, slot);
    }

    void NestedObjectTransfer(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        RunNestedScriptTransferCommands(first, count, nested, *state.transfer);
    }

    void RunElementCommands(const ScriptTransferCommand* first, uint32_t count, const ScriptArraySlot& slot, const ScriptClass* elementClass,
        TransferBase& transfer)
    {
        ScriptObjectArrayIterator elements(slot, elementClass);
        ScriptDataTarget element;
        while (elements.Next(element))
            RunNestedScriptTransferCommands(first, count, element, transfer);
    }

    // The stored count passes the corrupt-data check before any array is
    // made: a negative count, or one that cannot fit in the bytes left,
    // leaves the slot unchanged and the cursor out of bounds.
    template<class Reader>
    void ReadNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        Reader& reader = static_cast<Reader&>(*state.transfer);
        int32_t count = 0;
        reader.Read(count);
        if (!CheckSerializedCount(reader.GetCachedReader(), static_cast<uint64_t>(static_cast<int64_t>(count)), 1))
            return;
        ScriptArraySlot& slot = *state.arraySlot;
        ResizeScriptObjectArray(slot, command.descriptor.elementClass, count);
        if (slot.length != count)
            return;
        RunElementCommands(first, subCount, slot, command.descriptor.elementClass, reader);
    }

    void StreamedWriteNestedArrayElements(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t subCount = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, subCount);
        StreamedWriter& writer = static_cast<StreamedWriter&>(*state.transfer);
        const ScriptArraySlot& slot = *state.arraySlot;
        const int32_t count = slot.length < 0 ? 0 : slot.length;
        writer.Write(count);
        RunElementCommands(first, subCount, slot, command.descriptor.elementClass, writer);
    }
}

void SetStreamedScriptStructuralTransfers(ScriptTransferKind kind, ScriptTypeTransferTable& table)
{
    switch (kind)
    {
    case kScriptTransferStreamedRead:
        table.callbackTransfer = &ReadCallbackCommand;
        table.arrayAccessor = &ReadArrayCommand;
        table.nestedArrayTransfer = &ReadNestedArrayElements<StreamedReader>;
        break;
    case kScriptTransferSwappedStreamedRead:
        table.callbackTransfer = &ReadCallbackCommand;
        table.arrayAccessor = &ReadArrayCommand;
        table.nestedArrayTransfer = &ReadNestedArrayElements<SwappedStreamedReader>;
        break;
    case kScriptTransferStreamedWrite:
        table.callbackTransfer = &StreamedWriteCallbackCommand;
        table.arrayAccessor = &StreamedWriteArrayCommand;
        table.nestedArrayTransfer = &StreamedWriteNestedArrayElements;
        break;
    default:
        return;
    }
    table.nestedObjectTransfer = &NestedObjectTransfer;
}

void SetScriptCallbackAndArrayTransfers(bool isWriting, ScriptTypeTransferTable& table)
{
    table.callbackTransfer = isWriting ? &StreamedWriteCallbackCommand : &ReadCallbackCommand;
    table.arrayAccessor = isWriting ? &StreamedWriteArrayCommand : &ReadArrayCommand;
}
