// Kind 7: reference remapping. The built-in field types' transfers are
// instantiated here only. Every reference is handed to the remapper with
// the meta flags of its enclosing fields; arrays and fields change only
// when the remapper writes its answers back.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Scripting/ScriptTreeAndRemapTypeRegistration.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"

TARVO_SCRIPT_BUILTIN_KIND(GetRemapPPtrsBuiltinTransfers, PPtrRemapper)

namespace
{
    PPtrRemapper& Remapper(ScriptTransferState& state) { return static_cast<PPtrRemapper&>(*state.transfer); }

    // The field's meta flags on the remapper while its contents run; none
    // pushed for 0.
    class MetaFlagScope
    {
    public:
        MetaFlagScope(PPtrRemapper& remapper, uint32_t metaFlags) : m_Remapper(metaFlags != 0 ? &remapper : nullptr)
        {
            if (m_Remapper != nullptr)
                m_Remapper->PushMetaFlag(metaFlags);
        }
        ~MetaFlagScope()
        {
            if (m_Remapper != nullptr)
                m_Remapper->PopMetaFlag();
        }
        MetaFlagScope(const MetaFlagScope&) = delete;
        MetaFlagScope& operator=(const MetaFlagScope&) = delete;

    private:
        PPtrRemapper* m_Remapper;
    };

    // OnBeforeSerialize before the references unless flag 0x80;
    // OnAfterDeserialize after them only when they are written back.
    void RemapPPtrsCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const bool runs = command.isBefore ? !AreScriptCallbacksSkipped(state) : Remapper(state).IsWritingBack();
        if (runs)
            InvokeScriptSerializationCallback(command, state.target);
    }

    // A null array field is walked as an empty array, which replaces it
    // when the remapper writes back.
    void RemapPPtrsArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        ScriptArrayAccessor accessor;
        ScriptArraySlot slot;
        if (RunScriptArrayCommand(command, state, accessor, slot, true) && Remapper(state).IsWritingBack() && slot.length != -1)
            accessor.Set(slot);
    }

    void RemapPPtrsNestedObjectCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        PPtrRemapper& remapper = Remapper(state);
        MetaFlagScope scope(remapper, command.descriptor.metaFlags);
        RunNestedScriptTransferCommands(first, count, nested, remapper);
    }

    void RemapPPtrsNestedArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        PPtrRemapper& remapper = Remapper(state);
        MetaFlagScope scope(remapper, command.descriptor.metaFlags);
        RunScriptElementCommands(first, count, *state.arraySlot, command.descriptor.elementClass, remapper);
    }
}

void RegisterRemapPPtrsTypes(ScriptTypeTransferTable& table)
{
    SetScriptBuiltinEntries(table, GetRemapPPtrsBuiltinTransfers());
    table.callbackTransfer = &RemapPPtrsCallbackCommand;
    table.arrayAccessor = &RemapPPtrsArrayCommand;
    table.nestedObjectTransfer = &RemapPPtrsNestedObjectCommand;
    table.nestedArrayTransfer = &RemapPPtrsNestedArrayCommand;
}
