/*
 * Executes compiled commands against a script object and a stream. A loop steps an iterator
 * through the list, and a header's transfer takes its sub-commands from that same iterator and
 * runs them on a nested target or once per array element. Targets come in two forms, a script
 * object or a value embedded in a container at an offset, and the offset arithmetic depends on
 * which it is. Arrays and lists pass through a slot that is loaded by the accessor, changed by the
 * transfer and stored back afterwards.
 */
#include "Runtime/Scripting/ScriptTransferRunner.h"

#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/RefChecks.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

namespace
{
    constexpr int32_t kScriptObjectHeaderSize = 16;
    // Elements begin behind the array's header, so element 2 of an 8-byte struct lies at 32 + 2 *
    // 8 = 48.
    constexpr int32_t kScriptArrayDataOffset = 32;

    // The leading 0 marks the target as no object of its own. The container stays as its base, and
    // the offset counts from the container's start.
    ScriptDataTarget MakeEmbeddedTarget(ScriptingObjectPtr container, const ScriptClass* klass, int32_t embeddedOffset)
    {
        return { 0, container, klass, embeddedOffset };
    }
}

ScriptingObjectPtr GetScriptFieldReference(const ScriptDataTarget& target, int32_t fieldOffset)
{
    if (target.base == nullptr)
        return nullptr;
    return *static_cast<ScriptingObjectPtr*>(GetScriptFieldAddress(target, fieldOffset));
}

// The store goes through StoreScriptReference and not through a plain assignment. Without an
// object nothing is stored.
void SetScriptFieldReference(const ScriptDataTarget& target, int32_t fieldOffset, ScriptingObjectPtr value)
{
    if (target.base != nullptr)
        StoreScriptReference(static_cast<ScriptObject**>(GetScriptFieldAddress(target, fieldOffset)), ToScriptObject(value));
}

// For an array the holder is the object with the field. For a list it moves one step inwards: the
// holder becomes the list object and its items field, while the list members remember where the
// list itself belongs.
void ScriptArrayAccessor::Init(const ScriptFieldDescriptor& descriptor, const ScriptDataTarget& target)
{
    m_HolderField = descriptor.field;
    m_HolderTarget = target;
    m_ElementClass = descriptor.elementClass;
    const ScriptClass* fieldClass = Scripting::GetFieldType(descriptor.field);
    m_IsList = ListView::IsList(fieldClass);
    if (!m_IsList)
        return;
    m_ListField = descriptor.field;
    m_ListTarget = target;
    m_HolderField = ListView::GetItemsField(fieldClass);
    ScriptingObjectPtr list = GetScriptFieldReference(target, Scripting::GetFieldOffset(descriptor.field));
    // The new list is not yet attached to the field. Set does that once the contents are in, so a
    // transfer that delivers nothing leaves the field null.
    if (list == nullptr && target.base != nullptr)
        list = CreateDefaultScriptObject(fieldClass);
    m_HolderTarget = MakeScriptObjectTarget(list, fieldClass);
}

// Returns a slot with length -1 when there is no holder or no array, which differs from an empty
// array with length 0.
ScriptArraySlot ScriptArrayAccessor::Get() const
{
    ScriptArraySlot slot;
    if (m_HolderTarget.base == nullptr || m_HolderField == nullptr)
        return slot;
    slot.array = GetScriptFieldReference(m_HolderTarget, Scripting::GetFieldOffset(m_HolderField));
    if (slot.array == nullptr)
        return slot;
    // A list's backing array may have spare room: with capacity 4 and 3 items the length must be
    // 3.
    slot.length = m_IsList ? ListView::GetCount(ToScriptObject(m_HolderTarget.base)) : Scripting::GetArrayLength(slot.array);
    return slot;
}

void ScriptArrayAccessor::Set(const ScriptArraySlot& slot) const
{
    if (m_HolderTarget.base == nullptr || m_HolderField == nullptr)
        return;
    if (!m_IsList)
    {
        SetScriptFieldReference(m_HolderTarget, Scripting::GetFieldOffset(m_HolderField), slot.array);
        return;
    }
    ScriptObject* list = ToScriptObject(m_HolderTarget.base);
    // If the list refuses the contents, the field keeps the reference it had.
    if (!ListView::SetContents(list, Ref<ArrayBase>::FromObject(ToScriptObject(slot.array)), slot.length))
        return;
    SetScriptFieldReference(m_ListTarget, Scripting::GetFieldOffset(m_ListField), m_HolderTarget.base);
}

bool AreScriptCallbacksSkipped(const ScriptTransferState& state)
{
    return (state.transfer->GetFlags() & kTransferSkipScriptSerializationCallbacks) != 0;
}

// False means that there was no transfer to run, and the accessor and slot are then untouched. On
// true the slot holds what the transfer left in it; storing it back is up to the caller.
bool RunScriptArrayCommand(const ScriptTransferCommand& command, const ScriptTransferState& state, ScriptArrayAccessor& accessor, ScriptArraySlot& slot,
    bool emptyForNone)
{
    if (command.descriptor.secondaryTransfer == nullptr)
        return false;
    accessor.Init(command.descriptor, state.target);
    slot = state.target.base != nullptr ? accessor.Get() : ScriptArraySlot();
    // Lets a caller treat a missing array as an empty one, so the transfer sees length 0 and not
    // -1.
    if (emptyForNone && slot.length == -1)
        ResizeScriptObjectArray(slot, accessor.GetElementClass(), 0);
    // The caller's state stays unchanged, but the copy points to the same iterator. Sub-commands
    // taken by the element transfer are therefore skipped in the outer loop too.
    ScriptTransferState arrayState = state;
    arrayState.arraySlot = &slot;
    command.descriptor.secondaryTransfer(command, arrayState);
    return true;
}

void ReadScriptCallbackCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
{
    // While reading, the commands marked as before do nothing here.
    if (command.isAfter && !AreScriptCallbacksSkipped(state))
        InvokeScriptSerializationCallback(command, state.target);
}

void ReadScriptArrayCommand(const ScriptTransferCommand& command, ScriptTransferState& state)
{
    ScriptArrayAccessor accessor;
    ScriptArraySlot slot;
    // A length still at -1 means that no array was there and none was read, so the field is left
    // alone.
    if (RunScriptArrayCommand(command, state, accessor, slot, false) && slot.length != -1)
        accessor.Set(slot);
}

void RunNestedScriptTransferCommands(const ScriptTransferCommand* first, uint32_t count, const ScriptDataTarget& target, TransferBase& transfer)
{
    ScriptTransferIterator iterator;
    iterator.current = first;
    iterator.end = first + count;
    ScriptTransferState state;
    state.target = target;
    state.iterator = &iterator;
    state.transfer = &transfer;
    while (iterator.current < iterator.end)
    {
        // The iterator moves on before the call, so a header's transfer finds it at the first
        // sub-command. Advancing afterwards would hand the header to itself.
        const ScriptTransferCommand& command = *iterator.current++;
        if (command.transfer != nullptr)
            command.transfer(command, state);
    }
}

void RunScriptTransferCommands(const ScriptTransferCommandList& list, const ScriptDataTarget& target, TransferBase& transfer)
{
    RunNestedScriptTransferCommands(list.commands.data(), static_cast<uint32_t>(list.commands.size()), target, transfer);
}

const ScriptTransferCommand* TakeScriptSubCommands(const ScriptTransferCommand& header, ScriptTransferState& state, uint32_t& count)
{
    ScriptTransferIterator& iterator = *state.iterator;
    const uint32_t available = static_cast<uint32_t>(iterator.end - iterator.current);
    // The count is held to what is left in the list. For a header at index 4 of 12 commands with a
    // count of 2, 7 are available, so indices 5 and 6 are taken and the loop resumes at 7.
    count = header.descriptor.subCommandCount < available ? header.descriptor.subCommandCount : available;
    const ScriptTransferCommand* first = count != 0 ? iterator.current : nullptr;
    iterator.current += count;
    return first;
}

// The object is returned whatever came of its constructor; null means that it could not be
// created.
ScriptingObjectPtr CreateDefaultScriptObject(const ScriptClass* klass)
{
    ScriptingObjectPtr object = Scripting::NewObject(klass);
    if (object != nullptr)
        Scripting::RunDefaultConstructorAndLog(object);
    return object;
}

ScriptDataTarget GetNestedScriptDataTarget(const ScriptFieldDescriptor& descriptor, const ScriptDataTarget& target)
{
    const ScriptClass* klass = descriptor.klass;
    const bool isValueType = Scripting::ClassIsValueType(klass);
    // With no enclosing object a value type still gets a temporary one to work on, while a class
    // gets a target without a base.
    if (target.base == nullptr)
        return MakeScriptObjectTarget(isValueType ? Scripting::NewObject(klass) : nullptr, klass);
    if (isValueType)
    {
        // Field offsets include the object header, which an embedded value lacks. A Pair at offset
        // 32 of an array with its leaf at field offset 20 gives 32 + 20 - 16 = 36.
        const int32_t offset = target.isObject ? descriptor.offset : target.embeddedOffset + descriptor.offset - kScriptObjectHeaderSize;
        return MakeEmbeddedTarget(target.base, klass, offset);
    }
    ScriptingObjectPtr object = GetScriptFieldReference(target, descriptor.offset);
    if (object == nullptr)
    {
        object = CreateDefaultScriptObject(klass);
        // A null reference is replaced by a default object, stored in the owner before the nested
        // commands touch it.
        SetScriptFieldReference(target, descriptor.offset, object);
    }
    return MakeScriptObjectTarget(object, klass);
}

void ResizeScriptObjectArray(ScriptArraySlot& slot, const ScriptClass* elementClass, int32_t count)
{
    // An array of the right length is kept with its elements. Otherwise the new array starts
    // fresh, and nothing is copied over from the old one.
    if (slot.length == count)
        return;
    ScriptingObjectPtr array = Scripting::NewArray(elementClass, Scripting::GetArrayElementSize(elementClass), count);
    // On failure the slot keeps its old array and length, so the two still match.
    if (array == nullptr)
        return;
    slot.array = array;
    slot.length = count;
}

ScriptObjectArrayIterator::ScriptObjectArrayIterator(const ScriptArraySlot& slot, const ScriptClass* elementClass)
    : m_Slot(slot), m_ElementClass(elementClass), m_ElementSize(Scripting::GetArrayElementSize(elementClass)),
      m_IsValueType(Scripting::ClassIsValueType(elementClass))
{
}

// Value elements are addressed in place inside the array, objects through their reference. The
// target is left unchanged when it returns false.
bool ScriptObjectArrayIterator::Next(ScriptDataTarget& target)
{
    if (m_Slot.array == nullptr || m_Index >= m_Slot.length)
        return false;
    const int32_t index = m_Index++;
    if (m_IsValueType)
    {
        target = MakeEmbeddedTarget(m_Slot.array, m_ElementClass, kScriptArrayDataOffset + index * m_ElementSize);
        return true;
    }
    ScriptingObjectPtr element = Scripting::GetArrayObjectElement(m_Slot.array, index);
    if (element == nullptr)
    {
        // A null element is filled with a default object and stored in the array, so what is
        // transferred into it is not lost.
        element = CreateDefaultScriptObject(m_ElementClass);
        Scripting::SetArrayObjectElement(m_Slot.array, index, element);
    }
    target = MakeScriptObjectTarget(element, m_ElementClass);
    return true;
}

// The same block of commands runs once per element. Each run has an iterator of its own, so
// headers inside the block take their sub-commands afresh.
void RunScriptElementCommands(const ScriptTransferCommand* first, uint32_t count, const ScriptArraySlot& slot, const ScriptClass* elementClass,
    TransferBase& transfer)
{
    ScriptObjectArrayIterator elements(slot, elementClass);
    ScriptDataTarget element;
    while (elements.Next(element))
        RunNestedScriptTransferCommands(first, count, element, transfer);
}

void InvokeScriptSerializationCallback(const ScriptTransferCommand& command, const ScriptDataTarget& target)
{
    if (target.base == nullptr || command.callbackMethod == nullptr)
        return;
    if (target.isObject)
    {
        ScriptInvocation(target.base, command.callbackMethod).Invoke();
        return;
    }
    // An embedded value has no object reference to invoke on, so the method gets the address of
    // the value's data and its changes land in the container.
    ScriptInvocation(static_cast<char*>(static_cast<void*>(target.base)) + target.embeddedOffset, command.callbackMethod).Invoke();
}
