/*
 * Turns a serializer type into a table of plain function pointers: a field and an array function
 * for each built-in value, and one such pair for references. The macro's accessor passes an index
 * sequence to MakeTransfers, which has ValueTransfers take the addresses of the matching Field and
 * Array instances. When run, these get the serializer back from the untyped state, so a table may
 * only be used with a state that holds its own serializer type.
 */
#pragma once
// The entry list of one kind, as template instances over its serializer:
// each value's functions take the field's address (or the array slot) and
// the serializer out of the state and run the value's transfer. Included
// only by the per-kind units.
#include <utility>
#include "Runtime/Scripting/ScriptBuiltinKinds.h"
#include "Runtime/Scripting/ScriptReferenceTransfer.h"

namespace ScriptBuiltinKind
{
    using namespace ScriptBuiltinTransfer;

    // The cast is not checked at run time: state.transfer must point to a Serializer.
    template<class Serializer>
    Serializer& GetSerializer(ScriptTransferState& state) { return static_cast<Serializer&>(*state.transfer); }

    // The row's placement picks the branch at compile time and the other two are discarded, so a
    // string row needs no wrapper or in-place transfer to exist.
    template<ScriptBuiltinValue V, class Serializer>
    void Field(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        void* address = GetScriptFieldAddress(state.target, command.descriptor.offset);
        if constexpr (kScriptBuiltinValues[V].placement == kScriptValueString)
            TransferStringField(command.descriptor, address, GetSerializer<Serializer>(state));
        else if constexpr (kScriptBuiltinValues[V].placement == kScriptValueWrapper)
            TransferWrapperField<V>(command.descriptor, address, GetSerializer<Serializer>(state));
        else
            TransferInPlaceField<V>(command.descriptor, address, GetSerializer<Serializer>(state));
    }

    // Takes its data from state.arraySlot, not from the target and offset, so the caller must have
    // set the slot first.
    template<ScriptBuiltinValue V, class Serializer>
    void Array(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        if constexpr (kScriptBuiltinValues[V].placement == kScriptValueString)
            TransferStringArray(command.descriptor, *state.arraySlot, GetSerializer<Serializer>(state));
        else if constexpr (kScriptBuiltinValues[V].placement == kScriptValueWrapper)
            TransferWrapperArray<V>(command.descriptor, *state.arraySlot, GetSerializer<Serializer>(state));
        else
            TransferInPlaceArray<V>(command.descriptor, *state.arraySlot, GetSerializer<Serializer>(state));
    }

    template<class Serializer>
    void ReferenceField(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        TransferReferenceField(command.descriptor, GetScriptFieldAddress(state.target, command.descriptor.offset), GetSerializer<Serializer>(state));
    }

    template<class Serializer>
    void ReferenceArray(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        TransferReferenceArray(command.descriptor, *state.arraySlot, GetSerializer<Serializer>(state));
    }

    template<class Serializer, ScriptBuiltinValue V>
    ScriptBuiltinTransfers ValueTransfers()
    {
        return { &Field<V, Serializer>, &Array<V, Serializer> };
    }

    // The fold stores the functions of value i in values[i], so the enum's numbers are the table's
    // indices. A sequence from 0 to the value count leaves no entry unset.
    template<class Serializer, size_t... Values>
    ScriptBuiltinKindTransfers MakeTransfers(std::index_sequence<Values...>)
    {
        ScriptBuiltinKindTransfers kind;
        ((kind.values[Values] = ValueTransfers<Serializer, ScriptBuiltinValue(Values)>()), ...);
        kind.references = { &ReferenceField<Serializer>, &ReferenceArray<Serializer> };
        return kind;
    }
}

// Defines the kind's accessor: its entry list, made once.
#define TARVO_SCRIPT_BUILTIN_KIND(Accessor, Serializer) \
    const ScriptBuiltinKindTransfers& Accessor() \
    { \
        static const ScriptBuiltinKindTransfers s_Transfers = \
            ScriptBuiltinKind::MakeTransfers<Serializer>(std::make_index_sequence<kScriptBuiltinValueCount>()); \
        return s_Transfers; \
    }
