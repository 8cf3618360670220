#pragma once
// Ref<T>: every reference to a script object. It holds the object start; a
// Ref to an interface finds the interface's sub-object on access. "->" on a
// null Ref raises NullReferenceException; bool tests and comparisons with
// nullptr follow the null rule of the object's class (see ScriptClass).
#include <cstddef>
#include <type_traits>
#include "Platform/ScriptRuntime/RefChecks.h"
#include "Platform/ScriptRuntime/ScriptObject.h"

[[noreturn]] void RaiseNullReferenceException();
[[noreturn]] void RaiseInvalidCastException();

// The script class of T: T::StaticClass() for classes, interfaces, value
// types and arrays.
template<class T>
const ScriptClass* ScriptClassOf() { return T::StaticClass(); }

bool IsInstanceOf(const ScriptObject* object, const ScriptClass* klass);
// Identity, except that strings compare contents and a null reference equals
// an object that counts as null under the null rule.
bool ScriptObjectsEqual(const ScriptObject* a, const ScriptObject* b);

inline bool IsNullByRule(const ScriptObject* object)
{
    if (object == nullptr)
        return true;
    const ScriptClass* klass = object->GetClass();
    return klass->isAlive != nullptr && !klass->isAlive(object);
}

// Arrays and boxes are views: classes without a vtable of their own laid over
// an object, naming the script class they view as ViewedClass.
template<class T>
concept ScriptView = requires { typename T::ViewedClass; };

// A script interface: a data-free abstract class (its objects are script
// objects whatever else they are).
template<class U>
concept ScriptInterface = std::is_polymorphic_v<U> && std::is_abstract_v<U> && sizeof(U) == sizeof(void*) && !std::is_base_of_v<ScriptObject, U>;

// Ref<U> converts to Ref<T> when every U is a T.
template<class T, class U>
concept RefConvertible = std::is_base_of_v<T, U> || std::is_same_v<T, U> || (ScriptView<U> && std::is_base_of_v<T, typename U::ViewedClass>)
    || (std::is_same_v<T, ScriptObject> && ScriptInterface<U>);

template<class T>
class Ref
{
public:
    Ref() noexcept : m_Object(nullptr) { NoteRefConstructed(this); }
    Ref(std::nullptr_t) noexcept : m_Object(nullptr) { NoteRefConstructed(this); }
    Ref(const Ref& other) noexcept : m_Object(other.m_Object) { NoteRefConstructed(this); }
    template<class U>
        requires RefConvertible<T, U>
    Ref(const Ref<U>& other) noexcept : m_Object(other.GetObject()) { NoteRefConstructed(this); }

    Ref& operator=(const Ref& other) noexcept
    {
        StoreScriptReference(&m_Object, other.m_Object);
        return *this;
    }
    template<class U>
        requires RefConvertible<T, U>
    Ref& operator=(const Ref<U>& other) noexcept
    {
        StoreScriptReference(&m_Object, other.GetObject());
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept
    {
        StoreScriptReference(&m_Object, nullptr);
        return *this;
    }

    // For the runtime: wraps an object already known to be a T (or null).
    static Ref FromObject(ScriptObject* object) noexcept
    {
        Ref ref;
        ref.m_Object = object;
        return ref;
    }

    ScriptObject* GetObject() const noexcept { return m_Object; }
    // The raw null test: a dead wrapper is not null here.
    bool IsNull() const noexcept { return m_Object == nullptr; }
    explicit operator bool() const noexcept { return !IsNullByRule(m_Object); }

    T* operator->() const { return Access(); }
    T& operator*() const { return *Access(); }

    // "->" without the thread check, for the runtime's own code running in
    // a method of a script object: reaching that object already checked
    // that this thread may touch script objects. Null still raises.
    T* AccessOnCheckedThread() const
    {
        if (m_Object == nullptr)
            RaiseNullReferenceException();
#if TARVO_REF_ACCESS_CHECKS_FREED
        ScriptRefChecks::CheckNotFreed(m_Object);
#endif
        if constexpr (ScriptView<T>)
            return reinterpret_cast<T*>(m_Object);
        else if constexpr (std::is_base_of_v<ScriptObject, T>)
            return static_cast<T*>(m_Object);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(m_Object) + InterfaceOffsetOf<T>(m_Object->GetClass()));
    }

    ScriptObject** GetSlot() noexcept { return &m_Object; }

private:
    T* Access() const
    {
        if (m_Object == nullptr)
            RaiseNullReferenceException();
        CheckScriptAccess("touched a script object");
        return AccessOnCheckedThread();
    }

    ScriptObject* m_Object;
};

template<class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) { return ScriptObjectsEqual(a.GetObject(), b.GetObject()); }
template<class A>
bool operator==(const Ref<A>& a, std::nullptr_t) { return IsNullByRule(a.GetObject()); }

// A Ref to an object known to be a T, from inside its own methods.
template<class T>
Ref<T> RefTo(T* object) { return Ref<T>::FromObject(object); }

template<class T, class U>
bool Is(const Ref<U>& ref) { return ref.GetObject() != nullptr && IsInstanceOf(ref.GetObject(), ScriptClassOf<T>()); }

// Null when the object is not a T.
template<class T, class U>
Ref<T> As(const Ref<U>& ref) { return Is<T>(ref) ? Ref<T>::FromObject(ref.GetObject()) : Ref<T>(); }

// Raises InvalidCastException when a non-null object is not a T.
template<class T, class U>
Ref<T> Cast(const Ref<U>& ref)
{
    if (ref.GetObject() != nullptr && !Is<T>(ref))
        RaiseInvalidCastException();
    return Ref<T>::FromObject(ref.GetObject());
}

// Atomically stores value into location when it holds comparand; returns
// what location held before.
template<class T>
Ref<T> CompareExchange(Ref<T>& location, const Ref<T>& value, const Ref<T>& comparand)
{
    ScriptObject* expected = comparand.GetObject();
    __atomic_compare_exchange_n(location.GetSlot(), &expected, value.GetObject(), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Ref<T>::FromObject(expected);
}

inline void MemoryFence() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }
