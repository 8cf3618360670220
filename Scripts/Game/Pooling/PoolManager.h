#pragma once
// "TarvoGame.PoolManager" and its registry of spawn pools by name. Names
// compare exactly (case-sensitive). A pool registers itself when it wakes
// and unregisters when it is destroyed; callbacks stored for a name run,
// in the order added, each time a pool of that name registers.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class SpawnPool;

    class PoolCreatedCallback : public DelegateOf<PoolCreatedCallback, void(Ref<SpawnPool>)>
    {
        TARVO_CLASS_NAMED(PoolCreatedCallback, MulticastDelegate, "PoolCreatedCallback", GameTexts::kGameNamespace, KitTexts::kGameImage)
    };

    class SpawnPoolDictionary : public ScriptObject
    {
        TARVO_CLASS_NAMED(SpawnPoolDictionary, ScriptObject, "SpawnPoolDictionary", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        Ref<SpawnPool> get_Item(const Ref<String>& name);
        bool TryGetValue(const Ref<String>& name, Ref<SpawnPool>& pool);
        bool ContainsKey(const Ref<String>& name);
        int32_t get_Count();

        Ref<SpawnPool> Create(const Ref<String>& name);
        Ref<SpawnPool> Create(const Ref<String>& name, const Ref<TarvoEngine::GameObject>& owner);
        bool IsValidPoolName(Ref<String>& name);
        void Add(const Ref<SpawnPool>& pool);
        bool Remove(const Ref<SpawnPool>& pool);
        void AddOnCreatedCallback(const Ref<String>& name, const Ref<PoolCreatedCallback>& callback);
        void RemoveOnCreatedCallback(const Ref<String>& name, const Ref<PoolCreatedCallback>& callback);
        bool Destroy(const Ref<String>& name);
        void DestroyAll();
        Ref<String> ToString();

        // Read-only as a dictionary: enumeration yields the name-pool pairs,
        // the changing members and the key and value collections raise
        // NotImplementedException.
        typedef KeyValuePair<Ref<String>, Ref<SpawnPool>> Entry;
        Ref<Generic::IEnumerator<Entry>> GetEnumerator();
        bool get_IsReadOnly() { return true; }
        void set_Item(const Ref<String>& name, const Ref<SpawnPool>& pool);
        void Add(const Ref<String>& name, const Ref<SpawnPool>& pool);
        void Add(Entry entry);
        bool Remove(Entry entry);
        bool Contains(Entry entry);
        void Clear();
        void CopyTo(const Ref<Array<Entry>>& array, int32_t arrayIndex);
        Ref<ICollection> get_Keys();
        Ref<ICollection> get_Values();

        Ref<Dictionary<Ref<String>, Ref<PoolCreatedCallback>>> createdCallbacks;
        Ref<Dictionary<Ref<String>, Ref<SpawnPool>>> poolsByName;
    };

    class PoolManager : public ScriptObject
    {
        TARVO_CLASS_NAMED(PoolManager, ScriptObject, "PoolManager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        static Ref<SpawnPoolDictionary> get_Pools();
        // Null game objects raise NullReferenceException.
        static void SetActive(const Ref<TarvoEngine::GameObject>& gameObject, bool state);
        static bool IsActiveInHierarchy(const Ref<TarvoEngine::GameObject>& gameObject);

    private:
        static inline StaticRef<SpawnPoolDictionary> s_Pools;
    };

    // NotImplementedException: pools and prefab dictionaries are read-only.
    [[noreturn]] void RaisePoolReadOnly();

    // The names of a dictionary's keys joined inside the pool list format.
    Ref<String> FormatPoolNameList(const Ref<List<Ref<String>>>& names);

    template<class V>
    Ref<String> PoolNameList(const Ref<Dictionary<Ref<String>, V>>& entries)
    {
        Ref<List<Ref<String>>> names = New<List<Ref<String>>>();
        for (KeyValuePair<Ref<String>, V> entry : entries)
            names->Add(entry.key);
        return FormatPoolNameList(names);
    }
}
