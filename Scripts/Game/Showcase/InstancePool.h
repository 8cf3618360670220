#pragma once
// A scene's pool of preloaded, inactive effect instances handed out in
// rotation, so effects can be shown again and again without making objects
// at run time. Handing out never checks whether an instance is still in
// use: the oldest one is simply reused. Instances are made pooled: their
// particle checks deactivate instead of destroying, their light fades do
// not destroy.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class InstancePool : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(InstancePool, TarvoEngine::MonoBehaviour, "InstancePool", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // A second live pool warns and wins.
        void Awake();
        // Preloads counts[i] instances of prefabs[i] for each i in order; a
        // prefab without a count is logged and skipped.
        void Start();

        static Ref<InstancePool> get_Instance() { return s_Instance.Get(); }
        static bool IsReady();
        // Onto the prefab's list (one list however often it is preloaded;
        // the rotation stays where it was).
        static void Preload(const Ref<TarvoEngine::GameObject>& prefab, int32_t count);
        // The prefab's next instance in rotation, activated when asked; null,
        // with a logged error, for a prefab with no instance preloaded.
        static Ref<TarvoEngine::GameObject> Spawn(const Ref<TarvoEngine::GameObject>& prefab, bool activate);
        // Destroys and forgets the prefab's instances; one never preloaded
        // is logged.
        static void Remove(const Ref<TarvoEngine::GameObject>& prefab);

        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        Ref<Array<int32_t>> counts;
        bool hideInHierarchy = false;
        bool ready = false;
        Ref<Dictionary<int32_t, Ref<List<Ref<TarvoEngine::GameObject>>>>> pools;
        Ref<Dictionary<int32_t, int32_t>> nextIndex;

    private:
        // The pool in charge, its maps made on first use.
        static Ref<InstancePool> Current();
        static inline StaticRef<InstancePool> s_Instance;
    };
}
