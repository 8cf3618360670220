#pragma once
// "TarvoEngine.Object" and the engine classes right under it: the script
// wrappers of engine objects. A wrapper's one field is the native object it
// stands for; null once that object is destroyed, and the wrapper then
// counts as null (the null rule). Identity, naming, destruction, cloning and
// lookup go through internal calls; the generic forms live in
// Objects/ObjectGenerics.h.
#include "Platform/ScriptRuntime/Ref.h"

class IEnumerator;
class String;
class Type;
template<class T>
class Array;
template<class T>
class List;

namespace TarvoEngine
{
    constexpr const char* kEngineImage = "TarvoEngine.dll";

    class Coroutine;
    class Transform;
    class GameObject;
    class Component;
    // The value types the Transform members pass (Scripts/Engine/Math).
    struct Vector3;
    struct Quaternion;
    struct Matrix4x4;

    // The native object's hide flags (its header bits 13 to 19, shifted down).
    enum class HideFlags : int32_t
    {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSaveInEditor = 4,
        NotEditable = 8,
        DontSaveInBuild = 16,
        DontUnloadUnusedAsset = 32,
        DontSave = 52,
        HideAndDontSave = 61
    };

    // Passed along with every message; the engine does not consult it.
    enum class SendMessageOptions : int32_t
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1
    };

    enum class PrimitiveType : int32_t
    {
        Sphere = 0,
        Capsule = 1,
        Cylinder = 2,
        Cube = 3,
        Plane = 4,
        Quad = 5
    };

    class Object : public ScriptObject
    {
        TARVO_CLASS_NAMED(Object, ScriptObject, "Object", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();

        // 0 for a wrapper without a native object; read from native memory.
        int32_t GetInstanceID();
        // The runtime's identity hash of the wrapper.
        int32_t GetHashCode();
        bool Equals(const Ref<ScriptObject>& other);
        // "<name> (<type>)", or "null" once the native object is gone.
        Ref<String> ToString();
        Ref<String> get_name();
        void set_name(const Ref<String>& value);
        HideFlags get_hideFlags();
        void set_hideFlags(HideFlags value);
        intptr_t GetNativePtr() const { return nativePtr; }

        // The one equality rule of engine objects: a dead wrapper equals
        // null; two non-null wrappers are equal only when they are one.
        static bool op_Equality(const Ref<Object>& x, const Ref<Object>& y);
        static bool op_Inequality(const Ref<Object>& x, const Ref<Object>& y);
        static bool op_Implicit(const Ref<Object>& exists);

        static void Destroy(const Ref<Object>& obj, float t);
        static void Destroy(const Ref<Object>& obj);
        static void DestroyObject(const Ref<Object>& obj, float t);
        static void DestroyObject(const Ref<Object>& obj);
        static void DestroyImmediate(const Ref<Object>& obj, bool allowDestroyingAssets);
        static void DestroyImmediate(const Ref<Object>& obj);
        static void DontDestroyOnLoad(const Ref<Object>& target);

        static Ref<Array<Ref<Object>>> FindObjectsOfType(const Ref<Type>& type);
        static Ref<Array<Ref<Object>>> FindSceneObjectsOfType(const Ref<Type>& type);
        static Ref<Array<Ref<Object>>> FindObjectsOfTypeIncludingAssets(const Ref<Type>& type);
        static Ref<Object> FindObjectOfType(const Ref<Type>& type);
        template<class T>
        static Ref<T> FindObjectOfType();
        template<class T>
        static Ref<Array<Ref<T>>> FindObjectsOfType();

        static Ref<Object> Instantiate(const Ref<Object>& original);
        static Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Transform>& parent);
        static Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Transform>& parent, bool instantiateInWorldSpace);
        // The clone at the world position, then the world rotation.
        static Ref<Object> Instantiate(const Ref<Object>& original, Vector3 position, Quaternion rotation);
        static Ref<Object> Instantiate(const Ref<Object>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent);
        template<class T>
        static Ref<T> Instantiate(const Ref<T>& original);
        template<class T>
        static Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation);
        template<class T>
        static Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent);
        template<class T>
        static Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent);
        template<class T>
        static Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent, bool worldPositionStays);

        static bool DoesObjectWithInstanceIDExist(int32_t instanceID);
        static void EnsureRunningOnMainThread();

        intptr_t nativePtr = 0;
        // Where the native object keeps its instance ID; -1 until the first
        // GetInstanceID of a live wrapper asks.
        static inline int32_t instanceIdOffset = -1;

    protected:
        static bool CompareWrappers(const Ref<Object>& lhs, const Ref<Object>& rhs);
        static void RequireNonNullArgument(const Ref<Object>& argument, const char* message);
    };
    static_assert(sizeof(Object) == 24, "nativePtr sits right after the object header, at 16");

    // The null rule of engine objects, every engine class's unless another
    // replaces it: a wrapper whose engine object is gone counts as null.
    // Inline, so that a read testing it for every element can compare a
    // class's rule with it and test the pointer in place.
    inline bool WrapsLiveObject(const ScriptObject* object) { return static_cast<const Object*>(object)->nativePtr != 0; }

    class Component : public Object
    {
        TARVO_CLASS_NAMED(Component, Object, "Component", "TarvoEngine", kEngineImage)
    public:
        Ref<Transform> get_transform();
        Ref<GameObject> get_gameObject();

        Ref<Component> GetComponent(const Ref<Type>& type);
        Ref<Component> GetComponent(const Ref<String>& type);
        template<class T>
        Ref<T> GetComponent();
        // The generic getter's call: the result goes into the word before
        // record.
        void GetComponentFastPath(const Ref<Type>& type, intptr_t record);
        Ref<Component> GetComponentInChildren(const Ref<Type>& type, bool includeInactive);
        Ref<Component> GetComponentInChildren(const Ref<Type>& type);
        template<class T>
        Ref<T> GetComponentInChildren(bool includeInactive = false);
        Ref<Component> GetComponentInParent(const Ref<Type>& type);
        template<class T>
        Ref<T> GetComponentInParent();
        Ref<Array<Ref<Component>>> GetComponents(const Ref<Type>& type);
        void GetComponents(const Ref<Type>& type, const Ref<List<Ref<Component>>>& results);
        template<class T>
        Ref<Array<Ref<T>>> GetComponents();
        template<class T>
        void GetComponents(const Ref<List<Ref<T>>>& results);
        Ref<Array<Ref<Component>>> GetComponentsInChildren(const Ref<Type>& type, bool includeInactive);
        Ref<Array<Ref<Component>>> GetComponentsInChildren(const Ref<Type>& type);
        template<class T>
        Ref<Array<Ref<T>>> GetComponentsInChildren(bool includeInactive = false);
        template<class T>
        void GetComponentsInChildren(bool includeInactive, const Ref<List<Ref<T>>>& results);
        template<class T>
        void GetComponentsInChildren(const Ref<List<Ref<T>>>& results);
        Ref<Array<Ref<Component>>> GetComponentsInParent(const Ref<Type>& type, bool includeInactive);
        Ref<Array<Ref<Component>>> GetComponentsInParent(const Ref<Type>& type);
        template<class T>
        Ref<Array<Ref<T>>> GetComponentsInParent(bool includeInactive = false);
        template<class T>
        void GetComponentsInParent(bool includeInactive, const Ref<List<Ref<T>>>& results);

        Ref<String> get_tag();
        void set_tag(const Ref<String>& value);
        bool CompareTag(const Ref<String>& tag);

        void SendMessageUpwards(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options);
        void SendMessageUpwards(const Ref<String>& methodName, const Ref<ScriptObject>& value);
        void SendMessageUpwards(const Ref<String>& methodName);
        void SendMessageUpwards(const Ref<String>& methodName, SendMessageOptions options);
        void SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options);
        void SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value);
        void SendMessage(const Ref<String>& methodName);
        void SendMessage(const Ref<String>& methodName, SendMessageOptions options);
        void BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter, SendMessageOptions options);
        void BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter);
        void BroadcastMessage(const Ref<String>& methodName);
        void BroadcastMessage(const Ref<String>& methodName, SendMessageOptions options);

    private:
        // The GameObject; a null one raises NullReferenceException here.
        Ref<GameObject> RequireGameObject();
        void GetComponentsForListInternal(const Ref<Type>& searchType, const Ref<ScriptObject>& resultList);
    };

    class Behaviour : public Component
    {
        TARVO_CLASS_NAMED(Behaviour, Component, "Behaviour", "TarvoEngine", kEngineImage)
    public:
        bool get_enabled();
        void set_enabled(bool value);
        bool get_isActiveAndEnabled();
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

        // The method of that name after time seconds (then every repeatRate
        // seconds); a repeat rate not above 0.00001 raises TarvoException.
        void Invoke(const Ref<String>& methodName, float time);
        void InvokeRepeating(const Ref<String>& methodName, float time, float repeatRate);
        void CancelInvoke();
        void CancelInvoke(const Ref<String>& methodName);
        bool IsInvoking();
        bool IsInvoking(const Ref<String>& methodName);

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
    public:
        // Made natively for the new wrapper (with a warning: CreateInstance
        // is the way).
        void Ctor();
        static Ref<ScriptableObject> CreateInstance(const Ref<String>& className);
        static Ref<ScriptableObject> CreateInstance(const Ref<Type>& type);
        template<class T>
        static Ref<T> CreateInstance();
    };

    class GameObject : public Object
    {
        TARVO_CLASS_NAMED(GameObject, Object, "GameObject", "TarvoEngine", kEngineImage)
    public:
        // "New Game Object" with a Transform.
        void Ctor();
        void Ctor(const Ref<String>& name);
        // Then AddComponent for each type in order; a null array raises once
        // the GameObject exists.
        void Ctor(const Ref<String>& name, const Ref<Array<Ref<Type>>>& components);
        static Ref<GameObject> CreatePrimitive(PrimitiveType type);

        Ref<Component> AddComponent(const Ref<Type>& componentType);
        template<class T>
        Ref<T> AddComponent();

        Ref<Component> GetComponent(const Ref<Type>& type);
        Ref<Component> GetComponent(const Ref<String>& type);
        template<class T>
        Ref<T> GetComponent();
        // The generic getter's call: the result goes into the word before
        // record.
        void GetComponentFastPath(const Ref<Type>& type, intptr_t record);
        Ref<Component> GetComponentInChildren(const Ref<Type>& type, bool includeInactive);
        template<class T>
        Ref<T> GetComponentInChildren(bool includeInactive = false);
        Ref<Component> GetComponentInParent(const Ref<Type>& type);
        Ref<Array<Ref<Component>>> GetComponents(const Ref<Type>& type);
        Ref<Array<Ref<Component>>> GetComponentsInChildren(const Ref<Type>& type, bool includeInactive);
        Ref<Array<Ref<Component>>> GetComponentsInParent(const Ref<Type>& type, bool includeInactive);
        template<class T>
        Ref<Array<Ref<T>>> GetComponents();
        template<class T>
        Ref<Array<Ref<T>>> GetComponentsInChildren(bool includeInactive = false);
        template<class T>
        Ref<Array<Ref<T>>> GetComponentsInParent(bool includeInactive);
        template<class T>
        void GetComponents(const Ref<List<Ref<T>>>& results);
        template<class T>
        void GetComponentsInChildren(bool includeInactive, const Ref<List<Ref<T>>>& results);
        template<class T>
        void GetComponentsInChildren(const Ref<List<Ref<T>>>& results);
        template<class T>
        void GetComponentsInParent(bool includeInactive, const Ref<List<Ref<T>>>& results);

        Ref<Transform> get_transform();
        int32_t get_layer();
        void set_layer(int32_t value);
        bool get_activeSelf();
        bool get_activeInHierarchy();
        void SetActive(bool value);
        void set_isStatic(bool value);
        Ref<GameObject> get_gameObject() { return RefTo(this); }
        Ref<String> get_tag();
        void set_tag(const Ref<String>& value);
        bool CompareTag(const Ref<String>& tag);

        static Ref<GameObject> FindGameObjectWithTag(const Ref<String>& tag);
        static Ref<GameObject> FindWithTag(const Ref<String>& tag);
        static Ref<Array<Ref<GameObject>>> FindGameObjectsWithTag(const Ref<String>& tag);
        static Ref<GameObject> Find(const Ref<String>& name);

        void SendMessage(const Ref<String>& methodName, const Ref<ScriptObject>& value, SendMessageOptions options);
        void SendMessage(const Ref<String>& methodName);
        void BroadcastMessage(const Ref<String>& methodName, const Ref<ScriptObject>& parameter, SendMessageOptions options);

    private:
        // The query of every plural form: a new array, or null after the
        // list was refilled.
        Ref<ScriptObject> GetComponentsInternal(const Ref<Type>& type, bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
            bool reverse, const Ref<ScriptObject>& resultList);
        template<class T>
        Ref<Array<Ref<T>>> GetComponentsArray(bool recursive, bool includeInactive, bool reverse);
        template<class T>
        void FillComponentsList(bool recursive, bool includeInactive, bool reverse, const Ref<List<Ref<T>>>& results);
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

    // The base of wrappers that hold a bare native pointer without being
    // engine objects: equal when the pointers are, null when it is zero.
    class TrackedReference : public ScriptObject
    {
        TARVO_CLASS_NAMED(TrackedReference, ScriptObject, "TrackedReference", "TarvoEngine", kEngineImage)
    public:
        static bool op_Equality(const Ref<TrackedReference>& x, const Ref<TrackedReference>& y);
        static bool op_Inequality(const Ref<TrackedReference>& x, const Ref<TrackedReference>& y);
        bool Equals(const Ref<ScriptObject>& o);
        int32_t GetHashCode() { return static_cast<int32_t>(m_Ptr); }

        intptr_t m_Ptr = 0;
    };

    class Cursor : public ScriptObject
    {
        TARVO_CLASS_NAMED(Cursor, ScriptObject, "Cursor", "TarvoEngine", kEngineImage)
    public:
        static void set_visible(bool value);
        // 0: not locked.
        static int32_t get_lockState();
    };
}
