#pragma once
// "TarvoGame.PrefabDictionary": a spawn pool's prefabs by prefab name,
// read-only to everyone but its pool.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PrefabDictionary : public ScriptObject
    {
        TARVO_CLASS_NAMED(PrefabDictionary, ScriptObject, "PrefabDictionary", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        Ref<TarvoEngine::Transform> get_Item(const Ref<String>& name);
        int32_t get_Count();
        bool ContainsKey(const Ref<String>& name);
        bool TryGetValue(const Ref<String>& name, Ref<TarvoEngine::Transform>& prefab);
        bool get_IsReadOnly() { return true; }
        Ref<String> ToString();
        typedef KeyValuePair<Ref<String>, Ref<TarvoEngine::Transform>> Entry;
        Ref<Generic::IEnumerator<Entry>> GetEnumerator();
        // New lists of the names and of the prefabs, in enumeration order.
        Ref<List<Ref<String>>> get_Keys();
        Ref<List<Ref<TarvoEngine::Transform>>> get_Values();
        // Changing members of the dictionary interface and copying:
        // NotImplementedException.
        void Add(const Ref<String>& name, const Ref<TarvoEngine::Transform>& prefab);
        bool Remove(const Ref<String>& name);
        void Clear();
        void CopyTo(const Ref<Array<Entry>>& array, int32_t arrayIndex);

        // For the owning pool only.
        void AddPrefab(const Ref<String>& name, const Ref<TarvoEngine::Transform>& prefab);
        void RemovePrefab(const Ref<String>& name);
        void ClearPrefabs();

        Ref<Dictionary<Ref<String>, Ref<TarvoEngine::Transform>>> prefabs;
    };
}
