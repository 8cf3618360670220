#pragma once
// The generic forms of the Object, GameObject, Component, ScriptableObject
// and Resources API: each forwards to its non-generic form with the
// script type of T and casts the result. Only the component getters go
// through a two-word record on the caller's stack, so they allocate nothing.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Resources/Resources.h"

namespace TarvoEngine
{
    template<class T>
    Ref<Type> ScriptTypeOf() { return Type::Of(ScriptClassOf<T>()); }

    template<class T>
    Ref<Array<Ref<T>>> Resources::CastObjectArray(const Ref<Array<Ref<Object>>>& raw)
    {
        if (raw.IsNull())
            return nullptr;
        Ref<Array<Ref<T>>> typed = Array<Ref<T>>::New(raw->GetLength());
        for (int32_t i = 0; i < raw->GetLength(); ++i)
            typed->Set(i, Cast<T>(raw->Get(i)));
        return typed;
    }

    template<class T>
    Ref<T> Resources::Load(const Ref<String>& path) { return Cast<T>(Load(path, ScriptTypeOf<T>())); }

    template<class T>
    Ref<Array<Ref<T>>> Resources::FindObjectsOfTypeAll() { return CastObjectArray<T>(FindObjectsOfTypeAll(ScriptTypeOf<T>())); }

    template<class T>
    Ref<T> Resources::GetBuiltinResource(const Ref<String>& path) { return Cast<T>(GetBuiltinResource(ScriptTypeOf<T>(), path)); }

    namespace ObjectGenerics
    {
        // The getter's record: word 1 is the result, the call gets the
        // address of word 2.
        struct FastPathRecord
        {
            ScriptObject* result = nullptr;
            intptr_t filler = 0;
        };

        // The native side hands back null or a component of T.
        template<class T, class Receiver>
        Ref<T> GetComponentFastPath(Receiver* receiver)
        {
            FastPathRecord record;
            receiver->GetComponentFastPath(ScriptTypeOf<T>(), reinterpret_cast<intptr_t>(&record.filler));
            return Ref<T>::FromObject(record.result);
        }
    }

    template<class T>
    Ref<T> Object::FindObjectOfType() { return Cast<T>(FindObjectOfType(ScriptTypeOf<T>())); }

    template<class T>
    Ref<Array<Ref<T>>> Object::FindObjectsOfType() { return Resources::CastObjectArray<T>(FindObjectsOfType(ScriptTypeOf<T>())); }

    template<class T>
    Ref<T> Object::Instantiate(const Ref<T>& original)
    {
        return Cast<T>(Instantiate(Ref<Object>(original)));
    }

    template<class T>
    Ref<T> Object::Instantiate(const Ref<T>& original, const Ref<Transform>& parent) { return Instantiate<T>(original, parent, false); }

    template<class T>
    Ref<T> Object::Instantiate(const Ref<T>& original, const Ref<Transform>& parent, bool worldPositionStays)
    {
        return Cast<T>(Instantiate(Ref<Object>(original), parent, worldPositionStays));
    }

    template<class T>
    Ref<T> Object::Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation)
    {
        return Cast<T>(Instantiate(Ref<Object>(original), position, rotation));
    }

    template<class T>
    Ref<T> Object::Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent)
    {
        return Cast<T>(Instantiate(Ref<Object>(original), position, rotation, parent));
    }

    template<class T>
    Ref<T> ScriptableObject::CreateInstance() { return Cast<T>(CreateInstance(ScriptTypeOf<T>())); }

    template<class T>
    Ref<T> GameObject::AddComponent() { return As<T>(AddComponent(ScriptTypeOf<T>())); }

    template<class T>
    Ref<T> GameObject::GetComponent() { return ObjectGenerics::GetComponentFastPath<T>(this); }

    template<class T>
    Ref<T> GameObject::GetComponentInChildren(bool includeInactive) { return Cast<T>(GetComponentInChildren(ScriptTypeOf<T>(), includeInactive)); }

    template<class T>
    Ref<Array<Ref<T>>> GameObject::GetComponentsArray(bool recursive, bool includeInactive, bool reverse)
    {
        return Cast<Array<Ref<T>>>(GetComponentsInternal(ScriptTypeOf<T>(), true, recursive, includeInactive, reverse, nullptr));
    }

    template<class T>
    void GameObject::FillComponentsList(bool recursive, bool includeInactive, bool reverse, const Ref<List<Ref<T>>>& results)
    {
        GetComponentsInternal(ScriptTypeOf<T>(), true, recursive, includeInactive, reverse, results);
    }

    template<class T>
    Ref<Array<Ref<T>>> GameObject::GetComponents() { return GetComponentsArray<T>(false, true, false); }
    template<class T>
    Ref<Array<Ref<T>>> GameObject::GetComponentsInChildren(bool includeInactive) { return GetComponentsArray<T>(true, includeInactive, false); }
    template<class T>
    Ref<Array<Ref<T>>> GameObject::GetComponentsInParent(bool includeInactive) { return GetComponentsArray<T>(true, includeInactive, true); }

    template<class T>
    void GameObject::GetComponents(const Ref<List<Ref<T>>>& results)
    {
        GetComponentsInternal(ScriptTypeOf<T>(), false, false, true, false, results);
    }
    template<class T>
    void GameObject::GetComponentsInChildren(bool includeInactive, const Ref<List<Ref<T>>>& results) { FillComponentsList<T>(true, includeInactive, false, results); }
    template<class T>
    void GameObject::GetComponentsInChildren(const Ref<List<Ref<T>>>& results) { GetComponentsInChildren<T>(false, results); }
    template<class T>
    void GameObject::GetComponentsInParent(bool includeInactive, const Ref<List<Ref<T>>>& results) { FillComponentsList<T>(true, includeInactive, true, results); }

    template<class T>
    Ref<T> Component::GetComponent() { return ObjectGenerics::GetComponentFastPath<T>(this); }
    template<class T>
    Ref<T> Component::GetComponentInChildren(bool includeInactive) { return Cast<T>(GetComponentInChildren(ScriptTypeOf<T>(), includeInactive)); }
    template<class T>
    Ref<T> Component::GetComponentInParent() { return Cast<T>(GetComponentInParent(ScriptTypeOf<T>())); }
    template<class T>
    Ref<Array<Ref<T>>> Component::GetComponents() { return RequireGameObject()->template GetComponents<T>(); }
    template<class T>
    void Component::GetComponents(const Ref<List<Ref<T>>>& results) { GetComponentsForListInternal(ScriptTypeOf<T>(), results); }
    template<class T>
    Ref<Array<Ref<T>>> Component::GetComponentsInChildren(bool includeInactive) { return RequireGameObject()->template GetComponentsInChildren<T>(includeInactive); }
    template<class T>
    void Component::GetComponentsInChildren(bool includeInactive, const Ref<List<Ref<T>>>& results)
    {
        RequireGameObject()->template GetComponentsInChildren<T>(includeInactive, results);
    }
    template<class T>
    void Component::GetComponentsInChildren(const Ref<List<Ref<T>>>& results) { GetComponentsInChildren<T>(false, results); }
    template<class T>
    Ref<Array<Ref<T>>> Component::GetComponentsInParent(bool includeInactive) { return RequireGameObject()->template GetComponentsInParent<T>(includeInactive); }
    template<class T>
    void Component::GetComponentsInParent(bool includeInactive, const Ref<List<Ref<T>>>& results)
    {
        RequireGameObject()->template GetComponentsInParent<T>(includeInactive, results);
    }
}
