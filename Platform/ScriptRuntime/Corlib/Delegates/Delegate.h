#pragma once
// "System.Delegate" and "System.MulticastDelegate": immutable callable
// objects. A delegate is one binding, or a list of them (its invocation list)
// run in order. A binding is a (target, registered method) pair, a static
// function, or a closure (a lambda copied into an opaque heap block that the
// collector scans). Combine and Remove build new delegates; a delegate never
// changes after it was made, so an invocation runs the list it started with.
//
// Delegate classes are DelegateOf<...> instances (DelegateOf.h); the corlib
// ones are in DelegateTypes.h.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/OpaqueBlock.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

class Delegate : public ScriptObject
{
    TARVO_CLASS_NAMED(Delegate, ScriptObject, "Delegate", "System", kCorlibImageName)
public:
    // a's list then b's; a null side gives the other. Delegates of two
    // classes raise ArgumentException.
    static Ref<Delegate> Combine(const Ref<Delegate>& a, const Ref<Delegate>& b);
    // source without the last contiguous run of value's list (entries compared
    // as by Equals); source itself when the run is absent, null when nothing
    // is left, the one remaining entry when one is left.
    static Ref<Delegate> Remove(const Ref<Delegate>& source, const Ref<Delegate>& value);

    // A delegate of the delegate class type for method, bound to target
    // (null for a static method). Null arguments raise ArgumentNullException;
    // a type that is no delegate class, a method whose signature does not fit
    // the class's Invoke or a target that is no object of the method's class
    // raise ArgumentException.
    static Ref<Delegate> CreateDelegate(const Ref<Type>& type, const Ref<ScriptObject>& target, const Ref<MethodInfo>& method);
    static Ref<Delegate> CreateDelegate(const Ref<Type>& type, const Ref<MethodInfo>& method);

    // The same class and equal invocation lists: entries of the same target
    // and method, the same static function or the same closure. A lambda
    // delegate therefore equals only itself and delegates combined from it.
    bool Equals(const Ref<ScriptObject>& other) const;
    int32_t GetHashCode() const;
    // A new array of the single delegates, in invocation order.
    Ref<Array<Ref<Delegate>>> GetInvocationList() const;
    // Of the last entry: its registered method (null for a static function or
    // a closure) and its target (the closure's block for a closure).
    Ref<MethodInfo> get_Method() const;
    Ref<ScriptObject> get_Target() const;

    int32_t GetEntryCount() const { return m_InvocationList.IsNull() ? 1 : m_InvocationCount; }

protected:
    enum BindingKind : int32_t
    {
        kUnbound,
        kMethodBinding,
        kFunctionBinding,
        kClosureBinding
    };
    using ErasedFunction = void (*)();

    // The method's signature fits the Invoke of the delegate class and the
    // target fits the method; raises ArgumentException otherwise.
    static void CheckBindable(const ScriptClass* delegateClass, const Ref<ScriptObject>& target, const ScriptMethodInfo* method);
    // The registered method whose invoker is invoker, searched from klass up
    // its bases; raises ArgumentException when there is none.
    static const ScriptMethodInfo* FindRegisteredMethod(const ScriptClass* klass, ScriptInvoker invoker);

    void BindMethod(const Ref<ScriptObject>& target, const ScriptMethodInfo* method);
    void BindFunction(ErasedFunction function);
    void BindClosure(const Ref<OpaqueBlock>& closure, ErasedFunction thunk);

    // The invocation list, or null for a single binding.
    const Ref<Array<Ref<Delegate>>>& GetInvocationListSlots() const { return m_InvocationList; }
    BindingKind GetBindingKind() const { return static_cast<BindingKind>(m_Kind); }
    ErasedFunction GetFunction() const { return m_Function; }
    void* GetClosureData() const { return static_cast<OpaqueBlock*>(m_Target.GetObject())->GetData(); }
    // Raises NullReferenceException for a delegate that was never bound.
    ScriptInvoker GetMethodInvoker() const;
    // The object, or a value type's data inside its box.
    void* GetInvokeTarget() const;

private:
    using List = Array<Ref<Delegate>>;

    // Entry i of the invocation list (the delegate itself when single).
    Delegate& EntryAt(int32_t index) const;
    bool SameBinding(const Delegate& other) const;
    // Whether the entries from start equal other's list.
    bool HasRunAt(int32_t start, const Delegate& other) const;
    // A delegate of klass over the first count entries of list.
    static Ref<Delegate> NewOverList(const ScriptClass* klass, const Ref<List>& list, int32_t count);
    // Copies count entries of source from sourceStart into list from index.
    static void CopyEntries(const Delegate& source, int32_t sourceStart, int32_t count, const Ref<List>& list, int32_t index);
    // Takes slot index of a's list for entry when it is free: then the slots
    // from it up belong to the caller.
    bool ClaimSlot(int32_t index, Delegate& entry) const;

    // The method's target or the closure's block.
    Ref<ScriptObject> m_Target;
    // The single delegates of a combined delegate, from index 0 to
    // m_InvocationCount; slots above it may be claimed by a later Combine
    // that appends to this array (it never changes the slots below).
    Ref<Array<Ref<Delegate>>> m_InvocationList;
    const ScriptMethodInfo* m_Method = nullptr;
    // The static function, or the closure's thunk.
    ErasedFunction m_Function = nullptr;
    int32_t m_Kind = kUnbound;
    int32_t m_InvocationCount = 0;
};

class MulticastDelegate : public Delegate
{
    TARVO_CLASS_NAMED(MulticastDelegate, Delegate, "MulticastDelegate", "System", kCorlibImageName)
};

// Makes a delegate of delegateClass for (target, registered method), after
// the checks of CreateDelegate. The class is the factory's own, or one made
// at run time over it as its shared implementation.
typedef Ref<Delegate> (*DelegateFactory)(const ScriptClass* delegateClass, const Ref<ScriptObject>& target, const ScriptMethodInfo* method);

// Each delegate class registers its factory when it is registered.
void RegisterDelegateFactory(const ScriptClass* delegateClass, DelegateFactory factory);
// Null when the class is no delegate class.
DelegateFactory FindDelegateFactory(const ScriptClass* delegateClass);

// Registers the generic delegate definition "name`arity" whose Invoke takes
// its type arguments in order (Action, Predicate). MakeGenericType of it with
// reference-type arguments gives a class over the shared implementation, with
// an Invoke of its own whose parameters are those arguments, made by the
// shared implementation's factory.
class ScriptRegistration;
const ScriptClass* RegisterSharedDelegateDefinition(ScriptRegistration& r, const char* nameSpace, const char* name, int32_t arity,
    const ScriptClass* (*shared)());
