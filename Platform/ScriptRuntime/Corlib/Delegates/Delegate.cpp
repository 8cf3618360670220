/*
 * Implements binding, combining, removal and comparison of delegates. A delegate is either a
 * single binding or an invocation list with a count, and EntryAt hides the difference by treating
 * a single one as its own only entry. Combine and Remove leave the entries of their arguments as
 * they were and answer an existing delegate or a new one over a list. Creation by type goes
 * through a factory registered for the exact delegate class, kept in a table under a lock. Shared
 * generic delegates get their own Invoke description and factory entry when an instance is
 * completed.
 */
#include "Platform/ScriptRuntime/Corlib/Delegates/Delegate.h"

#include <bit>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    [[noreturn]] void RaiseArgumentException(const char* message, const char* paramName)
    {
        Raise(New<ArgumentException>(String::NewFromUTF8(message), String::NewFromUTF8(paramName)));
    }

    [[noreturn]] void RaiseCannotBind()
    {
        RaiseArgumentException("Cannot bind to the target method because its signature is not compatible with that of the delegate type.", "method");
    }

    void CheckSameClass(const Ref<Delegate>& a, const Ref<Delegate>& b)
    {
        // The classes must be identical, not merely related. Both references are read here, so
        // callers deal with null first.
        if (a->GetClass() != b->GetClass())
            RaiseArgumentException("Delegates must be of the same type.", "value");
    }

    // A value of the delegate's parameter class must be a value the method
    // takes: the same value class, or a reference class the method's
    // parameter accepts.
    bool ParameterFits(const ScriptParameterInfo& delegateParameter, const ScriptParameterInfo& methodParameter)
    {
        if (delegateParameter.byRef != methodParameter.byRef)
            return false;
        // By-reference parameters need the exact class because the method may write through them
        // as well as read. Other reference parameters may be wider in the method: a delegate
        // passing a String can bind a method taking an Object, but not the reverse.
        if (delegateParameter.type->IsValueType() || delegateParameter.byRef)
            return delegateParameter.type == methodParameter.type;
        return delegateParameter.type->IsSubclassOf(methodParameter.type);
    }

    bool ResultFits(const ScriptClass* delegateResult, const ScriptClass* methodResult)
    {
        // Results go the other way from parameters: a delegate returning Object accepts a method
        // returning String. A method returning a value class is refused there, because its result
        // is no object reference.
        if (delegateResult->IsValueType() || delegateResult == GetVoidClass() || methodResult->IsValueType())
            return delegateResult == methodResult;
        return methodResult->IsSubclassOf(delegateResult);
    }

    bool SignatureFits(const ScriptMethodInfo& invoke, const ScriptMethodInfo& method)
    {
        // Equal counts are established first, since the loop indexes both parameter lists with one
        // index.
        if (invoke.GetParameterCount() != method.GetParameterCount() || !ResultFits(invoke.returnType, method.returnType))
            return false;
        for (int32_t i = 0; i < invoke.GetParameterCount(); ++i)
            if (!ParameterFits(invoke.parameters[i], method.parameters[i]))
                return false;
        return true;
    }

    struct FactoryEntry
    {
        const ScriptClass* delegateClass;
        DelegateFactory factory;
    };

    struct FactoryRegistry
    {
        // Guards entries; registering and finding both hold it for their whole search.
        Mutex lock;
        dynamic_array<FactoryEntry> entries{ kMemScriptingNativeRuntime };
    };

    FactoryRegistry& GetFactoryRegistry()
    {
        // Never destroyed: classes outlive static destruction.
        static FactoryRegistry* const s_Registry = NewWithLabel<FactoryRegistry>(kMemScriptingNativeRuntime);
        return *s_Registry;
    }

    // A power of two: appending to a delegate over such an array reuses it.
    int32_t ListCapacityFor(int64_t count)
    {
        // 2^30 is the largest power of two an int32_t can hold, so a greater count could not be
        // rounded up. Counts 3 and 4 give 4, and 5 gives 8.
        if (count > (int64_t(1) << 30))
            RaiseOutOfMemoryException();
        return static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(count)));
    }
}

void RegisterDelegateFactory(const ScriptClass* delegateClass, DelegateFactory factory)
{
    FactoryRegistry& registry = GetFactoryRegistry();
    ScopedMutexLock lock(registry.lock);
    // The first registration of a class wins; a later one changes nothing, even with another
    // factory.
    for (const FactoryEntry& entry : registry.entries)
        if (entry.delegateClass == delegateClass)
            return;
    registry.entries.push_back(FactoryEntry{ delegateClass, factory });
}

DelegateFactory FindDelegateFactory(const ScriptClass* delegateClass)
{
    FactoryRegistry& registry = GetFactoryRegistry();
    ScopedMutexLock lock(registry.lock);
    for (const FactoryEntry& entry : registry.entries)
        if (entry.delegateClass == delegateClass)
            return entry.factory;
    // Null means the class was not registered, which CreateDelegate turns into an
    // ArgumentException.
    return nullptr;
}

Delegate& Delegate::EntryAt(int32_t index) const
{
    // Without a list the index is ignored and the delegate itself is the entry, so callers loop
    // over GetEntryCount without a special case.
    if (m_InvocationList.IsNull())
        return const_cast<Delegate&>(*this);
    return *static_cast<Delegate*>(reinterpret_cast<ScriptObject**>(reinterpret_cast<ArrayBase*>(m_InvocationList.GetObject())->GetElements())[index]);
}

bool Delegate::SameBinding(const Delegate& other) const
{
    // Targets are compared by identity, not by their Equals, so two equal but separate objects
    // make different bindings.
    return m_Kind == other.m_Kind && m_Target.GetObject() == other.m_Target.GetObject() && m_Method == other.m_Method && m_Function == other.m_Function;
}

bool Delegate::HasRunAt(int32_t start, const Delegate& other) const
{
    // Only other's length bounds the loop: callers must make sure that start plus its entry count
    // stays within this delegate's entries.
    for (int32_t i = 0; i < other.GetEntryCount(); ++i)
        if (!EntryAt(start + i).SameBinding(other.EntryAt(i)))
            return false;
    return true;
}

Ref<Delegate> Delegate::NewOverList(const ScriptClass* klass, const Ref<List>& list, int32_t count)
{
    // No constructor runs, so the binding and the list are filled in here. The list must already
    // hold its entries, as the last one is read below, and count may be smaller than the array's
    // length.
    Ref<Delegate> combined = Ref<Delegate>::FromObject(NewObjectWithoutConstructor(klass));
    // The last entry's binding answers Method and Target.
    const Delegate& last = *static_cast<Delegate*>(list->Get(count - 1).GetObject());
    combined->m_Target = last.m_Target;
    combined->m_Method = last.m_Method;
    combined->m_Function = last.m_Function;
    combined->m_Kind = last.m_Kind;
    combined->m_InvocationList = list;
    combined->m_InvocationCount = count;
    return combined;
}

void Delegate::CopyEntries(const Delegate& source, int32_t sourceStart, int32_t count, const Ref<List>& list, int32_t index)
{
    // EntryAt yields single bindings, so a combined delegate is copied entry by entry and lists do
    // not nest. The entries themselves are shared, not cloned.
    for (int32_t i = 0; i < count; ++i)
        list->Set(index + i, RefTo(&source.EntryAt(sourceStart + i)));
}

bool Delegate::ClaimSlot(int32_t index, Delegate& entry) const
{
    ScriptObject** slot = reinterpret_cast<ScriptObject**>(reinterpret_cast<ArrayBase*>(m_InvocationList.GetObject())->GetElements()) + index;
    // The store happens only if the slot is still null; false means another append took it first.
    // The index must lie within the array.
    ScriptObject* expected = nullptr;
    return __atomic_compare_exchange_n(slot, &expected, static_cast<ScriptObject*>(&entry), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

Ref<Delegate> Delegate::Combine(const Ref<Delegate>& a, const Ref<Delegate>& b)
{
    if (a.IsNull())
        return b;
    if (b.IsNull())
        return a;
    CheckSameClass(a, b);
    const int32_t aCount = a->GetEntryCount();
    const int32_t bCount = b->GetEntryCount();
    // Summed in 64 bits so that two large counts cannot wrap before the capacity check.
    const int64_t total = int64_t(aCount) + bCount;
    // Appending to a delegate whose array has room shares the array: the
    // slots a's list uses stay as they are, so a and every other delegate
    // over them are unchanged. Claiming the first free slot atomically keeps
    // two appends to the same delegate from sharing one.
    const Ref<List>& aList = a->m_InvocationList;
    // Room is tested before claiming, because a claim writes to the array. If a has 3 entries over
    // an array of 4 and b has one, slot 3 is claimed and the array reused; a second append to the
    // same a finds slot 3 taken and builds a fresh array.
    if (!aList.IsNull() && total <= aList->GetLength() && a->ClaimSlot(aCount, b->EntryAt(0)))
    {
        // Entry 0 of b went in with the claim. The slots after it need no claim, since another
        // append to the same aCount entries would have to win that first slot.
        CopyEntries(*b, 1, bCount - 1, aList, aCount + 1);
        return NewOverList(a->GetClass(), aList, static_cast<int32_t>(total));
    }
    Ref<List> list = List::New(ListCapacityFor(total));
    CopyEntries(*a, 0, aCount, list, 0);
    CopyEntries(*b, 0, bCount, list, aCount);
    return NewOverList(a->GetClass(), list, static_cast<int32_t>(total));
}

Ref<Delegate> Delegate::Remove(const Ref<Delegate>& source, const Ref<Delegate>& value)
{
    if (source.IsNull())
        return nullptr;
    if (value.IsNull())
        return source;
    CheckSameClass(source, value);
    const int32_t sourceCount = source->GetEntryCount();
    const int32_t valueCount = value->GetEntryCount();
    // The search runs from the end, so the last matching run is removed: taking A, B from A, B, C,
    // A, B leaves A, B, C. If value has more entries than source, start is negative at once and
    // source comes back unchanged.
    int32_t start = sourceCount - valueCount;
    while (start >= 0 && !source->HasRunAt(start, *value))
        --start;
    if (start < 0)
        return source;
    const int32_t remaining = sourceCount - valueCount;
    if (remaining == 0)
        return nullptr;
    // A single survivor is returned as the entry itself, without a list. It is either just after a
    // run at the front or at index 0: removing A, B from A, B, C gives entry 2, removing B, C
    // gives entry 0.
    if (remaining == 1)
        return RefTo(&source->EntryAt(start == 0 ? valueCount : 0));
    // A fresh array: sharing source's would keep the removed entries alive.
    Ref<List> list = List::New(remaining);
    CopyEntries(*source, 0, start, list, 0);
    // Closes the gap: removing B from A, B, C, D has start 1, so A is copied first and then two
    // entries from index 2 to index 1.
    CopyEntries(*source, start + valueCount, remaining - start, list, start);
    return NewOverList(source->GetClass(), list, remaining);
}

Ref<Delegate> Delegate::CreateDelegate(const Ref<Type>& type, const Ref<ScriptObject>& target, const Ref<MethodInfo>& method)
{
    if (type.IsNull())
        RaiseArgumentNullException("type");
    if (method.IsNull())
        RaiseArgumentNullException("method");
    // The lookup uses the exact class of type, so a delegate class must have been registered
    // before it can be created this way.
    const DelegateFactory factory = FindDelegateFactory(type->GetScriptClass());
    if (factory == nullptr)
        RaiseArgumentException("Type must derive from Delegate.", "type");
    return factory(type->GetScriptClass(), target, method->GetScriptMethod());
}

Ref<Delegate> Delegate::CreateDelegate(const Ref<Type>& type, const Ref<MethodInfo>& method)
{
    return CreateDelegate(type, nullptr, method);
}

void Delegate::CheckBindable(const ScriptClass* delegateClass, const Ref<ScriptObject>& target, const ScriptMethodInfo* method)
{
    if (method == nullptr)
        RaiseArgumentNullException("method");
    const ScriptMethodInfo* invoke = ScriptLookup::FindOwnMethod(delegateClass, "Invoke", -1);
    // A method without an invoker is refused like one with a wrong signature, since
    // GetMethodInvoker would have nothing to hand out.
    if (invoke == nullptr || method->invoker == nullptr || !SignatureFits(*invoke, *method))
        RaiseCannotBind();
    // Static methods must come without a target and instance methods with one of the declaring
    // class, so a mismatch raises here rather than at the call.
    if (method->IsStatic())
    {
        if (!target.IsNull())
            RaiseArgumentException("A static method is bound without a target.", "target");
        return;
    }
    if (target.IsNull())
        RaiseArgumentException("Delegate to an instance method cannot have null 'this'.", "target");
    if (!IsInstanceOf(target.GetObject(), method->declaringClass))
        RaiseArgumentException("The target is no object of the method's class.", "target");
}

const ScriptMethodInfo* Delegate::FindRegisteredMethod(const ScriptClass* klass, ScriptInvoker invoker)
{
    // The walk starts at klass and goes up through its parents, so the most derived match wins.
    // Classes without metadata are passed over, and a miss raises instead of returning null.
    for (; klass != nullptr; klass = klass->parent)
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            for (const ScriptMethodInfo* method : metadata->methods)
                if (method->invoker == invoker)
                    return method;
    RaiseArgumentException("The method is not registered with its class.", "method");
}

void Delegate::BindMethod(const Ref<ScriptObject>& target, const ScriptMethodInfo* method)
{
    // Nothing is checked here; CheckBindable holds the rules for target and method.
    m_Kind = kMethodBinding;
    m_Target = target;
    m_Method = method;
}

void Delegate::BindFunction(ErasedFunction function)
{
    m_Kind = kFunctionBinding;
    m_Function = function;
}

void Delegate::BindClosure(const Ref<OpaqueBlock>& closure, ErasedFunction thunk)
{
    m_Kind = kClosureBinding;
    // The closure takes the target's place, which makes it part of the identity: two delegates
    // over separate closure objects differ even with the same thunk.
    m_Target = closure;
    m_Function = thunk;
}

ScriptInvoker Delegate::GetMethodInvoker() const
{
    // A delegate bound to a function or closure by the methods above has no m_Method unless one
    // was set before, and raises here instead of reading through null.
    if (m_Method == nullptr)
        RaiseNullReferenceException();
    return m_Method->invoker;
}

void* Delegate::GetInvokeTarget() const
{
    ScriptObject* target = m_Target.GetObject();
    // For method bindings: with a target present, m_Method is read unchecked. A method of a value
    // class gets the address 16 bytes into the object, other methods the object itself.
    if (target != nullptr && m_Method->declaringClass->IsValueType())
        return reinterpret_cast<char*>(target) + 16;
    return target;
}

bool Delegate::Equals(const Ref<ScriptObject>& other) const
{
    if (other.GetObject() == this)
        return true;
    if (other.IsNull() || other.GetObject()->GetClass() != GetClass())
        return false;
    const Delegate& that = *static_cast<Delegate*>(other.GetObject());
    // The counts are compared first, which keeps HasRunAt within range and stops a mere prefix
    // from counting as equal.
    return GetEntryCount() == that.GetEntryCount() && HasRunAt(0, that);
}

int32_t Delegate::GetHashCode() const
{
    // Equal delegates have equal first entries.
    const Delegate& first = EntryAt(0);
    // Only the first entry is hashed, so delegates that differ later on share a hash code and
    // Equals tells them apart. The last step folds the upper half in, so that the high address
    // bits count too.
    uint64_t hash = reinterpret_cast<uintptr_t>(GetClass());
    hash = hash * 31 + reinterpret_cast<uintptr_t>(first.m_Target.GetObject());
    hash = hash * 31 + reinterpret_cast<uintptr_t>(first.m_Method);
    hash = hash * 31 + reinterpret_cast<uintptr_t>(first.m_Function);
    return static_cast<int32_t>(hash ^ (hash >> 32));
}

Ref<Array<Ref<Delegate>>> Delegate::GetInvocationList() const
{
    const int32_t count = GetEntryCount();
    // A fresh array of exactly count slots: changing it does not touch this delegate, and the
    // spare room of a shared list does not show.
    Ref<List> list = List::New(count);
    CopyEntries(*this, 0, count, list, 0);
    return list;
}

Ref<MethodInfo> Delegate::get_Method() const
{
    return MethodInfo::Of(m_Method);
}

Ref<ScriptObject> Delegate::get_Target() const
{
    return m_Target;
}

namespace
{
    // The instance's Invoke takes its own arguments where the shared one
    // takes the shared arguments; the invoker is the shared one.
    void CompleteSharedDelegate(ScriptClassMetadata* instance, const ScriptClass* shared)
    {
        const ScriptMethodInfo* sharedInvoke = ScriptLookup::FindOwnMethod(shared, "Invoke", -1);
        if (sharedInvoke == nullptr)
            return;
        // A copy is made because the shared Invoke serves other instances too; changing its
        // parameter types in place would change theirs.
        ScriptMethodInfo* invoke = NewWithLabel<ScriptMethodInfo>(kMemScriptingNativeRuntime, sharedInvoke->name, instance->klass, sharedInvoke->attributes);
        invoke->returnType = sharedInvoke->returnType;
        invoke->invoker = sharedInvoke->invoker;
        invoke->parameters = sharedInvoke->parameters;
        // Parameter i takes generic argument i, and the loop stops at the shorter of the two
        // lists. Only the type is replaced; the rest of each parameter stays as copied.
        for (size_t i = 0; i < invoke->parameters.size() && i < instance->genericArguments.size(); ++i)
            invoke->parameters[i].type = instance->genericArguments[i];
        invoke->DeriveInvokerWords();
        // The loop variable is a reference to the table's pointer, so the assignment replaces the
        // entry in the instance's method table.
        for (const ScriptMethodInfo*& method : instance->methods)
            if (method == sharedInvoke)
                method = invoke;
        // The shared class must have its factory registered by now: a null stored here would stay,
        // as later registrations of the same class are ignored.
        RegisterDelegateFactory(instance->klass, FindDelegateFactory(shared));
    }
}

const ScriptClass* RegisterSharedDelegateDefinition(ScriptRegistration& r, const char* nameSpace, const char* name, int32_t arity,
    const ScriptClass* (*shared)())
{
    const ScriptClass* definition = r.GenericDefinition(nameSpace, name, arity, kTypeSealed, shared);
    // The hook is attached to the definition, not to one instance, so one function completes
    // instances of any arity registered here.
    ScriptGenerics::SetSharedInstanceCompletion(definition, &CompleteSharedDelegate);
    return definition;
}
