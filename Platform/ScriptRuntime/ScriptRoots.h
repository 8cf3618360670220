#pragma once
// Roots held by native code: StaticRef<T> for statics holding a reference and
// ScriptPin for a reference native code keeps on a thread for a while. Both
// register themselves in a lock-protected list the collector reads.
#include "Platform/ScriptRuntime/Ref.h"

class ScriptRootNode
{
public:
    ScriptRootNode(const ScriptRootNode&) = delete;
    ScriptRootNode& operator=(const ScriptRootNode&) = delete;

    ScriptObject* GetRootObject() const { return m_Object; }

protected:
    enum Kind { kStatic, kPin };
    ScriptRootNode(Kind kind, ScriptObject* object);
    ~ScriptRootNode();

    ScriptObject* m_Object;

private:
    friend class ScriptRootList;
    Kind m_Kind;
    ScriptRootNode* m_Next;
    ScriptRootNode* m_Previous;
};

// The one place a static may hold a reference; "static Ref<T>" is a bug.
// Registration is thread-safe, so function-local statics work too.
template<class T>
class StaticRef : public ScriptRootNode
{
public:
    StaticRef() : ScriptRootNode(kStatic, nullptr) {}

    Ref<T> Get() const { return Ref<T>::FromObject(m_Object); }
    operator Ref<T>() const { return Get(); }
    template<class U>
        requires RefConvertible<T, U>
    StaticRef& operator=(const Ref<U>& value)
    {
        __atomic_store_n(&m_Object, value.GetObject(), __ATOMIC_RELEASE);
        return *this;
    }
    StaticRef& operator=(std::nullptr_t)
    {
        __atomic_store_n(&m_Object, nullptr, __ATOMIC_RELEASE);
        return *this;
    }
    T* operator->() const { return Get().operator->(); }
    explicit operator bool() const { return !IsNullByRule(m_Object); }
    // For atomic updates of the static (a delegate field's retry loop).
    ScriptObject** GetSlot() noexcept { return &m_Object; }
};

// Keeps an object alive while native code on this thread holds it.
class ScriptPin : public ScriptRootNode
{
public:
    template<class T>
    explicit ScriptPin(const Ref<T>& object) : ScriptRootNode(kPin, object.GetObject()) {}
    ~ScriptPin() = default;

    template<class T>
    Ref<T> Get() const { return Ref<T>::FromObject(m_Object); }
};

namespace ScriptRoots
{
    // For the collector and the liveness walk.
    void ForEachStatic(void (*visit)(ScriptObject* object, void* context), void* context);
    void ForEachPin(void (*visit)(ScriptObject* object, void* context), void* context);
    // Shutdown: the objects are gone.
    void ClearAll();
}
