/*
 * Small script classes that give the tests object graphs to build: references typed as a class, an
 * interface, a string or plain ScriptObject, held in objects and in a struct. LinkedWrapper adds
 * an object whose liveness depends on a native pointer, and the two helpers at the end observe
 * collection through weak handles.
 */
#pragma once
// Script classes the runtime's tests share.
#include "Platform/ScriptRuntime/OpaqueBlock.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"

class IThing
{
    TARVO_INTERFACE(IThing)
public:
    virtual int GetThingValue() = 0;
};

class IOther
{
    TARVO_INTERFACE(IOther)
public:
    virtual int GetOtherValue() = 0;
};

class Node : public ScriptObject, public IThing, public IOther
{
    TARVO_CLASS(Node, ScriptObject, IThing, IOther)
public:
    void Ctor(int value) { m_Value = value; }
    int GetThingValue() override { return m_Value; }
    // Negated so that a call dispatched through the wrong interface shows: after Ctor(3),
    // GetThingValue gives 3 and GetOtherValue gives -3.
    int GetOtherValue() override { return -m_Value; }

    Ref<Node> m_Next;
    int m_Value = 7;
    Ref<ScriptObject> m_Any;
};

class DerivedNode : public Node
{
    TARVO_CLASS(DerivedNode, Node)
public:
    Ref<String> m_Name;
};

class Unrelated : public ScriptObject
{
    TARVO_CLASS(Unrelated, ScriptObject)
};

class ThingHolder : public ScriptObject
{
    TARVO_CLASS(ThingHolder, ScriptObject)
public:
    Ref<IThing> m_Thing;
};

struct Pair
{
    TARVO_STRUCT(Pair)
    int32_t number = 0;
    Ref<ScriptObject> object;
};

// An engine-object wrapper stand-in: null by the null rule once its native
// link is cleared.
class LinkedWrapper : public ScriptObject
{
    TARVO_CLASS(LinkedWrapper, ScriptObject)
public:
    // Installs the liveness hook on the shared class object and returns that class; the hook is in
    // place only after this has run. Calling it again stores an equivalent function.
    static const ScriptClass* WrapperClass()
    {
        const ScriptClass* klass = StaticClass();
        const_cast<ScriptClass*>(klass)->isAlive = [](const ScriptObject* object) {
            return static_cast<const LinkedWrapper*>(object)->m_NativeObject != nullptr;
        };
        return klass;
    }

    // Starts null, so the hook reports a new wrapper as not alive until a test sets a link.
    void* m_NativeObject = nullptr;
    int m_Field = 5;
};

// Test code waits for exact collections through these: no Ref survives in
// the caller's frame.
inline ScriptHandle WeakProbe(const Ref<ScriptObject>& object) { return ScriptRuntime::NewWeakHandle(object.GetObject()); }
inline bool IsAlive(ScriptHandle weak) { return ScriptRuntime::GetHandleTarget(weak) != nullptr; }
