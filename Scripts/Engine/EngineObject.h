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

    // The value types the Transform members pass (Scripts/Engine/Math).
    struct Vector3;
    struct Quaternion;
    struct Matrix4x4;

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

    // The space of a translation or rotation; self is every default.
    enum class Space : int32_t
    {
        World = 0,
        Self = 1
    };

    class Transform : public Component
    {
        TARVO_CLASS_NAMED(Transform, Component, "Transform", "TarvoEngine", kEngineImage)
    public:
        Vector3 get_position();
        void set_position(Vector3 value);
        Vector3 get_localPosition();
        void set_localPosition(Vector3 value);
        Quaternion get_rotation();
        void set_rotation(Quaternion value);
        Quaternion get_localRotation();
        void set_localRotation(Quaternion value);
        Vector3 get_localScale();
        void set_localScale(Vector3 value);
        // Degrees.
        Vector3 get_eulerAngles();
        void set_eulerAngles(Vector3 value);
        Vector3 get_localEulerAngles();
        void set_localEulerAngles(Vector3 value);
        Vector3 get_up();
        Vector3 get_forward();
        Ref<Transform> get_parent();
        // Keeps the world placement; a RectTransform first warns.
        void set_parent(const Ref<Transform>& value);
        Matrix4x4 get_worldToLocalMatrix();
        Matrix4x4 get_localToWorldMatrix();
        int32_t get_childCount();
        bool get_hasChanged();
        void set_hasChanged(bool value);

        void SetParent(const Ref<Transform>& parent);
        void SetParent(const Ref<Transform>& parent, bool worldPositionStays);
        // Reads the position first, so a dead transform raises before any change.
        void Translate(Vector3 translation);
        void Translate(Vector3 translation, Space relativeTo);
        // Euler angles in degrees: self turns the local rotation on the right,
        // world the world rotation on the left.
        void Rotate(Vector3 eulers);
        void Rotate(Vector3 eulers, Space relativeTo);
        void Rotate(float x, float y, float z);
        void Rotate(float x, float y, float z, Space relativeTo);
        // About the axis (in this transform's space for self) through the own position.
        void Rotate(Vector3 axis, float angle, Space relativeTo);
        void RotateAround(Vector3 point, Vector3 axis, float angle);
        // A null or destroyed target does nothing.
        void LookAt(const Ref<Transform>& target);
        void LookAt(const Ref<Transform>& target, Vector3 worldUp);
        void LookAt(Vector3 worldPosition);
        void LookAt(Vector3 worldPosition, Vector3 worldUp);
        Vector3 TransformDirection(Vector3 direction);
        Vector3 InverseTransformDirection(Vector3 direction);
        Vector3 TransformPoint(Vector3 position);
        Vector3 TransformPoint(float x, float y, float z);
        Vector3 InverseTransformPoint(Vector3 position);
        void SetAsFirstSibling();
        Ref<Transform> Find(const Ref<String>& name);
        bool IsChildOf(const Ref<Transform>& parent);
        Ref<Transform> GetChild(int32_t index);
        Ref<IEnumerator> GetEnumerator();

        // Walks the children by index (Transform.cpp).
        class Enumerator;

    private:
        void RotateAroundInternal(Vector3 axis, float angle);
    };
}
