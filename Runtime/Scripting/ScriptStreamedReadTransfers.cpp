// Kind 1: streamed reading in native byte order. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetStreamedReadBuiltinTransfers, StreamedReader)

namespace
{
    // Values whose native-order read is their bytes as stored: whole 4- and
    // 8-byte numbers and structs of floats read member by member in their
    // declared order, never aligned after. Bytes, shorts, booleans and chars
    // align or convert, strings and wrappers are not in the field.
    constexpr ScriptBuiltinValue kPlainValues[] = { kScriptBuiltinInt32, kScriptBuiltinSingle, kScriptBuiltinVector3, kScriptBuiltinVector2,
        kScriptBuiltinQuaternion, kScriptBuiltinColor, kScriptBuiltinInt64, kScriptBuiltinVector4, kScriptBuiltinUInt32, kScriptBuiltinUInt64,
        kScriptBuiltinDouble };

    // One read for a run of plain fields in place of a transfer call per
    // field: a script object's fields are mostly such runs. Only when the
    // whole run lies in the reader's bound range (across a block edge too);
    // otherwise (the end of the range, no object) the fields are read one by
    // one, so a run cut by the range's end keeps the fields read before it.
    void ReadPlainFieldRun(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        void* address = GetScriptFieldAddress(state.target, command.descriptor.offset);
        StreamedReader& reader = static_cast<StreamedReader&>(*state.transfer);
        if (address != nullptr && reader.GetCachedReader().ReadWithinBounds(address, command.descriptor.plainRunBytes))
        {
            state.iterator->current += command.descriptor.plainRunCommands - 1;
            return;
        }
        command.descriptor.plainFieldTransfer(command, state);
    }
}

void SetStreamedReadPlainRuns(ScriptTypeTransferTable& table)
{
    const ScriptBuiltinKindTransfers& kind = GetStreamedReadBuiltinTransfers();
    for (ScriptTypeTransferEntry& entry : table.entries)
        for (ScriptBuiltinValue value : kPlainValues)
            if (entry.transfer == kind.values[value].transfer && entry.metaFlags == 0)
                entry.plainBytes = static_cast<uint8_t>(kScriptBuiltinValues[value].elementSize);
    table.plainRunTransfer = &ReadPlainFieldRun;
}
