#include "Scripts/Engine/Objects/ObjectRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace
{
    bool HoldsPointer(const ScriptObject* object) { return static_cast<const TarvoEngine::TrackedReference*>(object)->m_Ptr != 0; }

    void RegisterEnums(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        r.Class<HideFlags>("TarvoEngine", "HideFlags")
            .Value("None", HideFlags::None)
            .Value("HideInHierarchy", HideFlags::HideInHierarchy)
            .Value("HideInInspector", HideFlags::HideInInspector)
            .Value("DontSaveInEditor", HideFlags::DontSaveInEditor)
            .Value("NotEditable", HideFlags::NotEditable)
            .Value("DontSaveInBuild", HideFlags::DontSaveInBuild)
            .Value("DontUnloadUnusedAsset", HideFlags::DontUnloadUnusedAsset)
            .Value("DontSave", HideFlags::DontSave)
            .Value("HideAndDontSave", HideFlags::HideAndDontSave);
        r.Class<SendMessageOptions>("TarvoEngine", "SendMessageOptions")
            .Value("RequireReceiver", SendMessageOptions::RequireReceiver)
            .Value("DontRequireReceiver", SendMessageOptions::DontRequireReceiver);
        r.Class<PrimitiveType>("TarvoEngine", "PrimitiveType")
            .Value("Sphere", PrimitiveType::Sphere)
            .Value("Capsule", PrimitiveType::Capsule)
            .Value("Cylinder", PrimitiveType::Cylinder)
            .Value("Cube", PrimitiveType::Cube)
            .Value("Plane", PrimitiveType::Plane)
            .Value("Quad", PrimitiveType::Quad);
    }

    void RegisterObject(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        typedef Ref<Object> O;
        r.Class<Object>("TarvoEngine", "Object")
            .Field("nativePtr", &Object::nativePtr, kFieldPrivate | kFieldNotSerialized)
            .Field("instanceIdOffset", &Object::instanceIdOffset, kFieldPrivate | kFieldNotSerialized)
            .Method<&Object::GetInstanceID>("GetInstanceID")
            .Method<&Object::Equals>("Equals")
            .Method<&Object::ToString>("ToString")
            .Method<&Object::get_name>("get_name")
            .Method<&Object::set_name>("set_name")
            .Method<&Object::get_hideFlags>("get_hideFlags")
            .Method<&Object::set_hideFlags>("set_hideFlags")
            .Method<&Object::GetNativePtr>("GetNativePtr")
            .Method<&Object::op_Equality>("op_Equality")
            .Method<&Object::op_Inequality>("op_Inequality")
            .Method<&Object::op_Implicit>("op_Implicit")
            .Method<static_cast<void (*)(const O&, float)>(&Object::Destroy)>("Destroy")
            .Method<static_cast<void (*)(const O&)>(&Object::Destroy)>("Destroy")
            .Method<static_cast<void (*)(const O&, float)>(&Object::DestroyObject)>("DestroyObject")
            .Method<static_cast<void (*)(const O&)>(&Object::DestroyObject)>("DestroyObject")
            .Method<static_cast<void (*)(const O&, bool)>(&Object::DestroyImmediate)>("DestroyImmediate")
            .Method<static_cast<void (*)(const O&)>(&Object::DestroyImmediate)>("DestroyImmediate")
            .Method<&Object::DontDestroyOnLoad>("DontDestroyOnLoad")
            .Method<static_cast<Ref<Array<O>> (*)(const Ref<Type>&)>(&Object::FindObjectsOfType)>("FindObjectsOfType")
            .Method<&Object::FindSceneObjectsOfType>("FindSceneObjectsOfType")
            .Method<&Object::FindObjectsOfTypeIncludingAssets>("FindObjectsOfTypeIncludingAssets")
            .Method<static_cast<O (*)(const Ref<Type>&)>(&Object::FindObjectOfType)>("FindObjectOfType")
            .Method<static_cast<O (*)(const O&)>(&Object::Instantiate)>("Instantiate")
            .Method<static_cast<O (*)(const O&, const Ref<Transform>&)>(&Object::Instantiate)>("Instantiate")
            .Method<static_cast<O (*)(const O&, const Ref<Transform>&, bool)>(&Object::Instantiate)>("Instantiate")
            .Method<static_cast<O (*)(const O&, Vector3, Quaternion)>(&Object::Instantiate)>("Instantiate")
            .Method<static_cast<O (*)(const O&, Vector3, Quaternion, const Ref<Transform>&)>(&Object::Instantiate)>("Instantiate")
            .Method<&Object::DoesObjectWithInstanceIDExist>("DoesObjectWithInstanceIDExist")
            .Method<&Object::EnsureRunningOnMainThread>("EnsureRunningOnMainThread");
    }

    void RegisterComponent(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        typedef Ref<Component> C;
        typedef Ref<Array<C>> Cs;
        typedef Ref<String> S;
        typedef Ref<ScriptObject> V;
        r.Class<Component>("TarvoEngine", "Component")
            .Method<&Component::get_transform>("get_transform")
            .Method<&Component::get_gameObject>("get_gameObject")
            .Method<static_cast<C (Component::*)(const Ref<Type>&)>(&Component::GetComponent)>("GetComponent")
            .Method<static_cast<C (Component::*)(const S&)>(&Component::GetComponent)>("GetComponent")
            .Method<static_cast<C (Component::*)(const Ref<Type>&, bool)>(&Component::GetComponentInChildren)>("GetComponentInChildren")
            .Method<static_cast<C (Component::*)(const Ref<Type>&)>(&Component::GetComponentInChildren)>("GetComponentInChildren")
            .Method<static_cast<C (Component::*)(const Ref<Type>&)>(&Component::GetComponentInParent)>("GetComponentInParent")
            .Method<static_cast<Cs (Component::*)(const Ref<Type>&)>(&Component::GetComponents)>("GetComponents")
            .Method<static_cast<void (Component::*)(const Ref<Type>&, const Ref<List<C>>&)>(&Component::GetComponents)>("GetComponents")
            .Method<static_cast<Cs (Component::*)(const Ref<Type>&, bool)>(&Component::GetComponentsInChildren)>("GetComponentsInChildren")
            .Method<static_cast<Cs (Component::*)(const Ref<Type>&)>(&Component::GetComponentsInChildren)>("GetComponentsInChildren")
            .Method<static_cast<Cs (Component::*)(const Ref<Type>&, bool)>(&Component::GetComponentsInParent)>("GetComponentsInParent")
            .Method<static_cast<Cs (Component::*)(const Ref<Type>&)>(&Component::GetComponentsInParent)>("GetComponentsInParent")
            .Method<&Component::get_tag>("get_tag")
            .Method<&Component::set_tag>("set_tag")
            .Method<&Component::CompareTag>("CompareTag")
            .Method<static_cast<void (Component::*)(const S&, const V&, SendMessageOptions)>(&Component::SendMessageUpwards)>("SendMessageUpwards")
            .Method<static_cast<void (Component::*)(const S&, const V&)>(&Component::SendMessageUpwards)>("SendMessageUpwards")
            .Method<static_cast<void (Component::*)(const S&)>(&Component::SendMessageUpwards)>("SendMessageUpwards")
            .Method<static_cast<void (Component::*)(const S&, SendMessageOptions)>(&Component::SendMessageUpwards)>("SendMessageUpwards")
            .Method<static_cast<void (Component::*)(const S&, const V&, SendMessageOptions)>(&Component::SendMessage)>("SendMessage")
            .Method<static_cast<void (Component::*)(const S&, const V&)>(&Component::SendMessage)>("SendMessage")
            .Method<static_cast<void (Component::*)(const S&)>(&Component::SendMessage)>("SendMessage")
            .Method<static_cast<void (Component::*)(const S&, SendMessageOptions)>(&Component::SendMessage)>("SendMessage")
            .Method<static_cast<void (Component::*)(const S&, const V&, SendMessageOptions)>(&Component::BroadcastMessage)>("BroadcastMessage")
            .Method<static_cast<void (Component::*)(const S&, const V&)>(&Component::BroadcastMessage)>("BroadcastMessage")
            .Method<static_cast<void (Component::*)(const S&)>(&Component::BroadcastMessage)>("BroadcastMessage")
            .Method<static_cast<void (Component::*)(const S&, SendMessageOptions)>(&Component::BroadcastMessage)>("BroadcastMessage");
        r.Class<Behaviour>("TarvoEngine", "Behaviour")
            .Method<&Behaviour::get_enabled>("get_enabled")
            .Method<&Behaviour::set_enabled>("set_enabled")
            .Method<&Behaviour::get_isActiveAndEnabled>("get_isActiveAndEnabled");
    }

    void RegisterGameObject(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        typedef Ref<Component> C;
        typedef Ref<Array<C>> Cs;
        typedef Ref<String> S;
        r.Class<GameObject>("TarvoEngine", "GameObject")
            .Method<&GameObject::CreatePrimitive>("CreatePrimitive")
            .Method<static_cast<C (GameObject::*)(const Ref<Type>&)>(&GameObject::AddComponent)>("AddComponent")
            .Method<static_cast<C (GameObject::*)(const Ref<Type>&)>(&GameObject::GetComponent)>("GetComponent")
            .Method<static_cast<C (GameObject::*)(const S&)>(&GameObject::GetComponent)>("GetComponent")
            .Method<static_cast<C (GameObject::*)(const Ref<Type>&, bool)>(&GameObject::GetComponentInChildren)>("GetComponentInChildren")
            .Method<&GameObject::GetComponentInParent>("GetComponentInParent")
            .Method<static_cast<Cs (GameObject::*)(const Ref<Type>&)>(&GameObject::GetComponents)>("GetComponents")
            .Method<static_cast<Cs (GameObject::*)(const Ref<Type>&, bool)>(&GameObject::GetComponentsInChildren)>("GetComponentsInChildren")
            .Method<static_cast<Cs (GameObject::*)(const Ref<Type>&, bool)>(&GameObject::GetComponentsInParent)>("GetComponentsInParent")
            .Method<&GameObject::get_transform>("get_transform")
            .Method<&GameObject::get_layer>("get_layer")
            .Method<&GameObject::set_layer>("set_layer")
            .Method<&GameObject::get_activeSelf>("get_activeSelf")
            .Method<&GameObject::get_activeInHierarchy>("get_activeInHierarchy")
            .Method<&GameObject::SetActive>("SetActive")
            .Method<&GameObject::set_isStatic>("set_isStatic")
            .Method<&GameObject::get_gameObject>("get_gameObject")
            .Method<&GameObject::get_tag>("get_tag")
            .Method<&GameObject::set_tag>("set_tag")
            .Method<&GameObject::CompareTag>("CompareTag")
            .Method<&GameObject::FindGameObjectWithTag>("FindGameObjectWithTag")
            .Method<&GameObject::FindWithTag>("FindWithTag")
            .Method<&GameObject::FindGameObjectsWithTag>("FindGameObjectsWithTag")
            .Method<&GameObject::Find>("Find")
            .Method<static_cast<void (GameObject::*)(const S&, const Ref<ScriptObject>&, SendMessageOptions)>(&GameObject::SendMessage)>("SendMessage")
            .Method<static_cast<void (GameObject::*)(const S&)>(&GameObject::SendMessage)>("SendMessage")
            .Method<&GameObject::BroadcastMessage>("BroadcastMessage");
    }
}

void RegisterObjectScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    const_cast<ScriptClass*>(Object::StaticClass())->isAlive = &TarvoEngine::WrapsLiveObject;
    const_cast<ScriptClass*>(TrackedReference::StaticClass())->isAlive = &HoldsPointer;
    RegisterEnums(r);
    RegisterObject(r);
    RegisterComponent(r);
    r.Class<ScriptableObject>("TarvoEngine", "ScriptableObject")
        .Method<static_cast<Ref<ScriptableObject> (*)(const Ref<String>&)>(&ScriptableObject::CreateInstance)>("CreateInstance")
        .Method<static_cast<Ref<ScriptableObject> (*)(const Ref<Type>&)>(&ScriptableObject::CreateInstance)>("CreateInstance");
    RegisterGameObject(r);
    r.Class<TrackedReference>("TarvoEngine", "TrackedReference")
        .Field("m_Ptr", &TrackedReference::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Method<&TrackedReference::op_Equality>("op_Equality")
        .Method<&TrackedReference::op_Inequality>("op_Inequality")
        .Method<&TrackedReference::Equals>("Equals")
        .Method<&TrackedReference::GetHashCode>("GetHashCode");
    r.Class<Cursor>("TarvoEngine", "Cursor").Method<&Cursor::set_visible>("set_visible").Method<&Cursor::get_lockState>("get_lockState");
}
