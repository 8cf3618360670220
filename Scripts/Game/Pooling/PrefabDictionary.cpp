/*
 * Looks prefabs up by name for a spawn pool and refuses changes made through the dictionary
 * interface. Reads go straight to the inner dictionary, while Add, Remove, Clear and CopyTo raise.
 * The owning pool changes the map through the separate members at the end.
 */
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Game/Pooling/PoolManager.h"

namespace TarvoGame
{
    using TarvoEngine::Transform;

    // Being noreturn, this call can end a member with a bool or int32_t result without a return
    // statement after it.
    [[noreturn]] void RaisePoolReadOnly()
    {
        Raise(New<NotImplementedException>(String::NewFromUTF8(GameTexts::kPoolReadOnlyText)));
    }

    void PrefabDictionary::Ctor() { prefabs = New<Dictionary<Ref<String>, Ref<Transform>>>(); }

    // Raises for an unknown name where TryGetValue returns false. Spawning by name comes through
    // here, so a name without a prefab ends in KeyNotFoundException, not in a null instance.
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

    Ref<Generic::IEnumerator<PrefabDictionary::Entry>> PrefabDictionary::GetEnumerator() { return prefabs->GetTypedEnumerator(); }

    Ref<List<Ref<String>>> PrefabDictionary::get_Keys()
    {
        Ref<List<Ref<String>>> names = New<List<Ref<String>>>();
        for (Entry entry : prefabs)
            names->Add(entry.key);
        return names;
    }

    Ref<List<Ref<Transform>>> PrefabDictionary::get_Values()
    {
        Ref<List<Ref<Transform>>> values = New<List<Ref<Transform>>>();
        for (Entry entry : prefabs)
            values->Add(entry.value);
        return values;
    }

    void PrefabDictionary::CopyTo(const Ref<Array<Entry>>&, int32_t) { RaisePoolReadOnly(); }
    void PrefabDictionary::Add(const Ref<String>&, const Ref<Transform>&) { RaisePoolReadOnly(); }
    bool PrefabDictionary::Remove(const Ref<String>&) { RaisePoolReadOnly(); }
    void PrefabDictionary::Clear() { RaisePoolReadOnly(); }

    // set_Item replaces an entry of the same name where the inner dictionary's Add would raise:
    // after two prefabs named Crate, the name finds the second.
    void PrefabDictionary::AddPrefab(const Ref<String>& name, const Ref<Transform>& prefab) { prefabs->set_Item(name, prefab); }
    void PrefabDictionary::RemovePrefab(const Ref<String>& name) { prefabs->Remove(name); }
    void PrefabDictionary::ClearPrefabs() { prefabs->Clear(); }
}
