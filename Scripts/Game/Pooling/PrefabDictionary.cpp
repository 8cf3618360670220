#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Game/Pooling/PoolManager.h"

namespace TarvoGame
{
    using TarvoEngine::Transform;

    [[noreturn]] void RaisePoolReadOnly()
    {
        Raise(New<NotImplementedException>(String::NewFromUTF8(GameTexts::kPoolReadOnlyText)));
    }

    void PrefabDictionary::Ctor() { prefabs = New<Dictionary<Ref<String>, Ref<Transform>>>(); }

    Ref<Transform> PrefabDictionary::get_Item(const Ref<String>& name)
    {
        Ref<Transform> prefab;
        if (!prefabs->TryGetValue(name, prefab))
            Raise(New<KeyNotFoundException>(Strings::Format(String::NewFromUTF8(GameTexts::kPrefabKeyNotFoundFormat), name, ToString())));
        return prefab;
    }

    int32_t PrefabDictionary::get_Count() { return prefabs->get_Count(); }
    bool PrefabDictionary::ContainsKey(const Ref<String>& name) { return prefabs->ContainsKey(name); }
    bool PrefabDictionary::TryGetValue(const Ref<String>& name, Ref<Transform>& prefab) { return prefabs->TryGetValue(name, prefab); }
    Ref<String> PrefabDictionary::ToString() { return PoolNameList(prefabs); }

    void PrefabDictionary::Add(const Ref<String>&, const Ref<Transform>&) { RaisePoolReadOnly(); }
    bool PrefabDictionary::Remove(const Ref<String>&) { RaisePoolReadOnly(); }
    void PrefabDictionary::Clear() { RaisePoolReadOnly(); }

    void PrefabDictionary::AddPrefab(const Ref<String>& name, const Ref<Transform>& prefab) { prefabs->set_Item(name, prefab); }
    void PrefabDictionary::RemovePrefab(const Ref<String>& name) { prefabs->Remove(name); }
    void PrefabDictionary::ClearPrefabs() { prefabs->Clear(); }
}
