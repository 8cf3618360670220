#pragma once
// Running a compiled command list against one script object with the
// serializer of one kind, and the records every transfer function works on.
//
// How a transfer function of a kind plugs in (ScriptTransferFunction):
// - It receives the command (its ScriptFieldDescriptor) and the state. The
//   state's transfer is the kind's serializer: cast it to the kind's class
//   (StreamedReader, SwappedStreamedReader, StreamedWriter, ...).
// - A single-field transfer works on the field at
//   GetScriptFieldAddress(state.target, command.descriptor.offset).
// - An array transfer (a table entry's arrayTransfer) works on
//   *state.arraySlot: a reading transfer whose stored count differs from the
//   slot's length puts a new script array of descriptor.elementClass of that
//   length and the length into the slot (ResizeScriptObjectArray); the same
//   length reuses and overwrites the slot's array. A writing transfer reads
//   the slot (never (null, -1): writing kinds hand an empty array for null).
//   The array command stores the slot back into the field afterwards.
// - A transfer that owns the commands after it (nested objects and arrays)
//   takes them with TakeScriptSubCommands.
#include <cstdint>
#include "Runtime/Scripting/ScriptTransferTypes.h"

class TransferBase;

// Where the fields of one class live while commands run.
struct ScriptDataTarget
{
    // 1: the fields belong to a reference object or a boxed value; 0: to a
    // value embedded in a container.
    uint8_t isObject = 1;
    // The object, or the container that embeds the value; null when there is
    // no object to transfer into.
    ScriptingObjectPtr base = nullptr;
    const ScriptClass* klass = nullptr;
    // Of the embedded value inside its container, counted like a field
    // offset (with the container's header); -1 for objects.
    int32_t embeddedOffset = -1;
};

// The target of the object's own fields.
inline ScriptDataTarget MakeScriptObjectTarget(ScriptingObjectPtr object, const ScriptClass* klass) { return { 1, object, klass, -1 }; }

// Field offsets count the 16-byte object header, also for value types: an
// embedded value's field lies at base + embedded offset + field offset - 16.
// Null without a base: the transfer then works on a temporary. Inline: every
// field of every object read or written asks it.
inline void* GetScriptFieldAddress(const ScriptDataTarget& target, int32_t fieldOffset)
{
    constexpr int32_t kObjectHeaderSize = 16;
    char* base = reinterpret_cast<char*>(target.base);
    if (base == nullptr)
        return nullptr;
    if (target.isObject)
        return base + fieldOffset;
    return base + target.embeddedOffset + fieldOffset - kObjectHeaderSize;
}
// The reference stored in the field (null without a base).
ScriptingObjectPtr GetScriptFieldReference(const ScriptDataTarget& target, int32_t fieldOffset);
void SetScriptFieldReference(const ScriptDataTarget& target, int32_t fieldOffset, ScriptingObjectPtr value);

struct ScriptTransferIterator
{
    // The next command to run.
    const ScriptTransferCommand* current = nullptr;
    const ScriptTransferCommand* end = nullptr;
};

// A script array and its length; -1 when there is no array (the field held
// null, or there was no container).
struct ScriptArraySlot
{
    ScriptingObjectPtr array = nullptr;
    int32_t length = -1;
};

// The second argument of every transfer function.
struct ScriptTransferState
{
    ScriptDataTarget target;
    ScriptTransferIterator* iterator = nullptr;
    TransferBase* transfer = nullptr;
    // Only in the state an array command hands to its array transfer.
    ScriptArraySlot* arraySlot = nullptr;
};

// How an array or List field is read and replaced.
class ScriptArrayAccessor
{
public:
    // For a list field the list object is taken from the field; a null field
    // gets a new list (constructor run) that is stored only by Set.
    void Init(const ScriptFieldDescriptor& descriptor, const ScriptDataTarget& target);
    // The array in the field (a list's item array) and its length (a list's
    // count); (null, -1) for a null array or without a base.
    ScriptArraySlot Get() const;
    // Stores the array into the field, or for a list the array, the count
    // and the list object itself into the containing field.
    void Set(const ScriptArraySlot& slot) const;

    const ScriptClass* GetElementClass() const { return m_ElementClass; }

private:
    const ScriptFieldInfo* m_HolderField = nullptr;
    bool m_IsList = false;
    ScriptDataTarget m_HolderTarget;
    const ScriptClass* m_ElementClass = nullptr;
    const ScriptFieldInfo* m_ListField = nullptr;
    ScriptDataTarget m_ListTarget;
};

// Runs every command of the list on the target.
void RunScriptTransferCommands(const ScriptTransferCommandList& list, const ScriptDataTarget& target, TransferBase& transfer);
// The same over count commands from first.
void RunNestedScriptTransferCommands(const ScriptTransferCommand* first, uint32_t count, const ScriptDataTarget& target, TransferBase& transfer);

// The header's sub-commands: the first of them (null when the header has
// none) and their count; the run continues after them. A count beyond the
// list is cut to what is there.
const ScriptTransferCommand* TakeScriptSubCommands(const ScriptTransferCommand& header, ScriptTransferState& state, uint32_t& count);

// The target a nested object's sub-commands run on. With a base: an
// embedded target for a value-type field; for a reference field the object
// in it, or a new default instance (constructor run, an exception logged)
// stored into the field. Without a base: a new boxed value, or the null
// target.
ScriptDataTarget GetNestedScriptDataTarget(const ScriptFieldDescriptor& descriptor, const ScriptDataTarget& target);

// A new default instance of the class: allocated, its default constructor
// run (an exception is logged); null when the allocation raised.
ScriptingObjectPtr CreateDefaultScriptObject(const ScriptClass* klass);

// Puts a new array of the element class and that length into the slot
// unless the slot already has that length.
void ResizeScriptObjectArray(ScriptArraySlot& slot, const ScriptClass* elementClass, int32_t count);

// Walks the slot's array from index 0 and yields the target of each element:
// embedded in the array storage for a struct element class, else the element
// object, created, constructed and stored into the array when null.
class ScriptObjectArrayIterator
{
public:
    ScriptObjectArrayIterator(const ScriptArraySlot& slot, const ScriptClass* elementClass);
    // False past the last element.
    bool Next(ScriptDataTarget& target);

private:
    ScriptArraySlot m_Slot;
    const ScriptClass* m_ElementClass;
    int32_t m_ElementSize;
    bool m_IsValueType;
    int32_t m_Index = 0;
};

// Runs the sub-commands on the target of every element of the slot, in
// index order (see ScriptObjectArrayIterator).
void RunScriptElementCommands(const ScriptTransferCommand* first, uint32_t count, const ScriptArraySlot& slot, const ScriptClass* elementClass,
    TransferBase& transfer);

// Serialization flag 0x80 is set on the state's serializer.
bool AreScriptCallbacksSkipped(const ScriptTransferState& state);

// The run every array command makes: the accessor on the command's field,
// the array the field holds in the slot ((null, -1) without a base; with
// emptyForNone a new empty array of the element class in place of none),
// and the descriptor's element transfer on the slot. False, with nothing
// run, when the field has no element transfer.
bool RunScriptArrayCommand(const ScriptTransferCommand& command, const ScriptTransferState& state, ScriptArrayAccessor& accessor, ScriptArraySlot& slot,
    bool emptyForNone);
// The callback command of the reading kinds: OnAfterDeserialize after the
// fields unless flag 0x80 is set; OnBeforeSerialize never.
void ReadScriptCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state);
// The array command of the reading kinds: the element transfer reads into
// the field's slot, which is stored back whenever it holds an array.
void ReadScriptArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state);

// Invokes the command's callback method on the target: the object itself, or
// an embedded value in place. An exception is logged.
void InvokeScriptSerializationCallback(const ScriptTransferCommand& command, const ScriptDataTarget& target);
