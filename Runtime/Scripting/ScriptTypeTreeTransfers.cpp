// Kind 6: type-tree generation. The built-in field types' transfers are
// instantiated here only. Generating a tree never calls the script and
// never replaces a field's array; a null class-typed nested field still
// gets its object, as in every kind.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"
#include "Runtime/Scripting/ScriptTreeAndRemapTypeRegistration.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

TARVO_SCRIPT_BUILTIN_KIND(GetTypeTreeBuiltinTransfers, TypeTreeGenerator)

namespace
{
    TypeTreeGenerator& Generator(ScriptTransferState& state) { return static_cast<TypeTreeGenerator&>(*state.transfer); }

    void TypeTreeCallbackCommand(const ScriptTransferCommand&, ScriptTransferState&) {}

    void TypeTreeArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        ScriptArrayAccessor accessor;
        ScriptArraySlot slot;
        RunScriptArrayCommand(command, state, accessor, slot, false);
    }

    void TypeTreeNestedObjectCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        const ScriptDataTarget nested = GetNestedScriptDataTarget(command.descriptor, state.target);
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        TypeTreeGenerator& generator = Generator(state);
        generator.BeginField(command.descriptor.name, command.descriptor.typeName, nullptr, command.descriptor.metaFlags);
        RunNestedScriptTransferCommands(first, count, nested, generator);
        generator.EndField();
    }

    // The field node holds "Array" directly: no "vector" node.
    void TypeTreeNestedArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
    {
        uint32_t count = 0;
        const ScriptTransferCommand* first = TakeScriptSubCommands(command, state, count);
        TypeTreeGenerator& generator = Generator(state);
        generator.BeginField(command.descriptor.name, GetScriptElementTypeName(command.descriptor), nullptr, command.descriptor.metaFlags);
        GenerateScriptArrayElementsTypeTree(command.descriptor, first, count, generator);
        generator.EndField();
    }
}

void RegisterTypeTreeTypes(ScriptTypeTransferTable& table)
{
    SetScriptBuiltinEntries(table, GetTypeTreeBuiltinTransfers());
    table.callbackTransfer = &TypeTreeCallbackCommand;
    table.arrayAccessor = &TypeTreeArrayCommand;
    table.nestedObjectTransfer = &TypeTreeNestedObjectCommand;
    table.nestedArrayTransfer = &TypeTreeNestedArrayCommand;
}
