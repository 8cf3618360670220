#pragma once
// "TarvoEngine.Object" and the bare engine classes under it: the script
// wrappers of engine objects. A wrapper's one field is the native object it
// stands for; null once that object is destroyed, and the wrapper then
// counts as null (the null rule).
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"

class IEnumerator;
class String;

namespace TarvoEngine
{
    class Coroutine;

    constexpr const char* kEngineImage = "TarvoEngine.dll";

    class Object : public ScriptObject
    {
        TARVO_CLASS_NAMED(Object, ScriptObject, "Object", "TarvoEngine", kEngineImage)
    public:
        intptr_t nativePtr = 0;
    };
    static_assert(sizeof(Object) == 24, "nativePtr sits right after the object header, at 16");

    class Component : public Object
    {
        TARVO_CLASS_NAMED(Component, Object, "Component", "TarvoEngine", kEngineImage)
    };

    class Behaviour : public Component
    {
        TARVO_CLASS_NAMED(Behaviour, Component, "Behaviour", "TarvoEngine", kEngineImage)
    };

    class MonoBehaviour : public Behaviour
    {
        TARVO_CLASS_NAMED(MonoBehaviour, Behaviour, "MonoBehaviour", "TarvoEngine", kEngineImage)
    public:
        // Whether the behaviour's GUI pass lays out; true on a new behaviour.
        bool get_useGUILayout();
        void set_useGUILayout(bool value);
        // Debug.Log of the message.
        static void print(const Ref<ScriptObject>& message);

        // Coroutines (Coroutines/YieldInstructions.cpp): started from an
        // enumerator or by method name with an optional argument, stopped the
        // same ways, by the Coroutine object or all at once.
        Ref<Coroutine> StartCoroutine(const Ref<IEnumerator>& routine);
        Ref<Coroutine> StartCoroutine_Auto(const Ref<IEnumerator>& routine);
        Ref<Coroutine> StartCoroutine(const Ref<String>& methodName, const Ref<ScriptObject>& value);
        Ref<Coroutine> StartCoroutine(const Ref<String>& methodName);
        void StopCoroutine(const Ref<String>& methodName);
        void StopCoroutine(const Ref<IEnumerator>& routine);
        void StopCoroutine(const Ref<Coroutine>& routine);
        void StopAllCoroutines();
    };

    class ScriptableObject : public Object
    {
        TARVO_CLASS_NAMED(ScriptableObject, Object, "ScriptableObject", "TarvoEngine", kEngineImage)
    };

    class GameObject : public Object
    {
        TARVO_CLASS_NAMED(GameObject, Object, "GameObject", "TarvoEngine", kEngineImage)
    };

    class Transform : public Component
    {
        TARVO_CLASS_NAMED(Transform, Component, "Transform", "TarvoEngine", kEngineImage)
    };
}
