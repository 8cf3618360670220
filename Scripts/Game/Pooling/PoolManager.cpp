#include "Scripts/Game/Pooling/PoolManager.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    Ref<String> FormatPoolNameList(const Ref<List<Ref<String>>>& names)
    {
        Ref<String> joined = Strings::Join(String::NewFromUTF8(GameTexts::kPoolListSeparator), names->ToArray());
        return Strings::Format(String::NewFromUTF8(GameTexts::kPoolListFormat), joined);
    }

    void SpawnPoolDictionary::Ctor()
    {
        createdCallbacks = New<Dictionary<Ref<String>, Ref<PoolCreatedCallback>>>();
        poolsByName = New<Dictionary<Ref<String>, Ref<SpawnPool>>>();
    }

    Ref<SpawnPool> SpawnPoolDictionary::get_Item(const Ref<String>& name)
    {
        Ref<SpawnPool> pool;
        if (!poolsByName->TryGetValue(name, pool))
            Raise(New<KeyNotFoundException>(Strings::Format(String::NewFromUTF8(GameTexts::kPoolKeyNotFoundFormat), name, ToString())));
        return pool;
    }

    bool SpawnPoolDictionary::TryGetValue(const Ref<String>& name, Ref<SpawnPool>& pool) { return poolsByName->TryGetValue(name, pool); }
    bool SpawnPoolDictionary::ContainsKey(const Ref<String>& name) { return poolsByName->ContainsKey(name); }
    int32_t SpawnPoolDictionary::get_Count() { return poolsByName->get_Count(); }

    Ref<SpawnPool> SpawnPoolDictionary::Create(const Ref<String>& name)
    {
        Ref<GameObject> owner = New<GameObject>(Strings::Concat(name, String::NewFromUTF8(GameTexts::kPoolSuffix)));
        // The pool reads its name from here before it registers in Awake.
        Ref<SpawnPool> pool = owner->AddComponent<SpawnPool>();
        return pool;
    }

    Ref<SpawnPool> SpawnPoolDictionary::Create(const Ref<String>& name, const Ref<GameObject>& owner)
    {
        Ref<String> poolName = name;
        if (!IsValidPoolName(poolName))
            return nullptr;
        Ref<String> previousName = owner->get_name();
        owner->set_name(poolName);
        Ref<SpawnPool> pool;
        try
        {
            pool = owner->AddComponent<SpawnPool>();
        }
        catch (...)
        {
            owner->set_name(previousName);
            throw;
        }
        owner->set_name(previousName);
        return pool;
    }

    bool SpawnPoolDictionary::IsValidPoolName(Ref<String>& name)
    {
        Ref<String> cleaned = Strings::Replace(name, String::NewFromUTF8(GameTexts::kPoolSuffix), String::NewFromUTF8(""));
        if (!Strings::Equals(cleaned, name))
        {
            Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNameCleanedFormat), name, cleaned));
            name = cleaned;
        }
        if (ContainsKey(name))
        {
            Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNameTakenFormat), name));
            return false;
        }
        return true;
    }

    void SpawnPoolDictionary::Add(const Ref<SpawnPool>& pool)
    {
        if (ContainsKey(pool->poolName))
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNameTakenFormat), pool->poolName));
            return;
        }
        poolsByName->Add(pool->poolName, pool);
        Ref<PoolCreatedCallback> callbacks;
        if (createdCallbacks->TryGetValue(pool->poolName, callbacks) && callbacks)
            callbacks->Invoke(pool);
    }

    bool SpawnPoolDictionary::Remove(const Ref<SpawnPool>& pool)
    {
        // A second pool under a registered name was never registered: its
        // destruction must not unregister the first.
        Ref<SpawnPool> registered;
        const bool found = poolsByName->TryGetValue(pool->poolName, registered);
        if (found && registered.GetObject() != pool.GetObject())
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNotRegisteredFormat), pool->poolName));
            return false;
        }
        if (!found && Application::get_isPlaying())
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNotRegisteredFormat), pool->poolName));
            return false;
        }
        poolsByName->Remove(pool->poolName);
        return true;
    }

    void SpawnPoolDictionary::AddOnCreatedCallback(const Ref<String>& name, const Ref<PoolCreatedCallback>& callback)
    {
        Ref<PoolCreatedCallback> stored;
        createdCallbacks->TryGetValue(name, stored);
        createdCallbacks->set_Item(name, Combine(stored, callback));
    }

    void SpawnPoolDictionary::RemoveOnCreatedCallback(const Ref<String>& name, const Ref<PoolCreatedCallback>& callback)
    {
        Ref<PoolCreatedCallback> stored;
        if (!createdCallbacks->TryGetValue(name, stored))
            Raise(New<KeyNotFoundException>(Strings::Format(String::NewFromUTF8(GameTexts::kCallbackKeyNotFoundFormat), name)));
        createdCallbacks->set_Item(name, ::Remove(stored, callback));
    }

    bool SpawnPoolDictionary::Destroy(const Ref<String>& name)
    {
        Ref<SpawnPool> pool;
        if (!poolsByName->TryGetValue(name, pool))
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPoolNotRegisteredFormat), name));
            return false;
        }
        Object::Destroy(pool->get_gameObject());
        return true;
    }

    void SpawnPoolDictionary::DestroyAll()
    {
        for (KeyValuePair<Ref<String>, Ref<SpawnPool>> entry : poolsByName)
            Object::Destroy(entry.value);
        poolsByName->Clear();
    }

    Ref<String> SpawnPoolDictionary::ToString() { return PoolNameList(poolsByName); }

    Ref<Generic::IEnumerator<SpawnPoolDictionary::Entry>> SpawnPoolDictionary::GetEnumerator() { return poolsByName->GetTypedEnumerator(); }
    void SpawnPoolDictionary::set_Item(const Ref<String>&, const Ref<SpawnPool>&) { RaisePoolReadOnly(); }
    void SpawnPoolDictionary::Add(const Ref<String>&, const Ref<SpawnPool>&) { RaisePoolReadOnly(); }
    void SpawnPoolDictionary::Add(Entry) { RaisePoolReadOnly(); }
    bool SpawnPoolDictionary::Remove(Entry) { RaisePoolReadOnly(); }
    bool SpawnPoolDictionary::Contains(Entry) { RaisePoolReadOnly(); }
    void SpawnPoolDictionary::Clear() { RaisePoolReadOnly(); }
    void SpawnPoolDictionary::CopyTo(const Ref<Array<Entry>>&, int32_t) { RaisePoolReadOnly(); }
    Ref<ICollection> SpawnPoolDictionary::get_Keys() { RaisePoolReadOnly(); }
    Ref<ICollection> SpawnPoolDictionary::get_Values() { RaisePoolReadOnly(); }

    void PoolManager::StaticCtor() { s_Pools = New<SpawnPoolDictionary>(); }

    Ref<SpawnPoolDictionary> PoolManager::get_Pools()
    {
        EnsureClassInitialized<PoolManager>();
        return s_Pools.Get();
    }

    void PoolManager::SetActive(const Ref<GameObject>& gameObject, bool state) { gameObject->SetActive(state); }
    bool PoolManager::IsActiveInHierarchy(const Ref<GameObject>& gameObject) { return gameObject->get_activeInHierarchy(); }
}
