#pragma once
// "TarvoGame.CollectedItems": the items (numbers 1 to the icon count) picked
// up in the running level, each shown by its icon in a column, stacked in
// the order of collection. The state is shared (static) so that pickups and
// the level manager reach it from anywhere.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CollectedItems : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CollectedItems, TarvoEngine::MonoBehaviour, "CollectedItems", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Start();

        // Shows item n's icon in the next slot and marks it collected; an
        // item shown already counts once. A number outside the icons raises
        // IndexOutOfRangeException, a call before any instance
        // NullReferenceException.
        static void Add(int32_t itemNumber);
        // Hides the icons, clears the flags and the slot count; nothing
        // without a live instance.
        static void Reset();
        static void HideAll();
        static void ClearFlags();

        // Entry n - 1 is item n's icon.
        Ref<Array<Ref<TarvoEngine::GameObject>>> icons;

        // Icons shown so far, which is also the next slot; only Reset
        // clears it.
        static inline int32_t shownCount = 0;
        // Entry n - 1: item n was collected. Made anew by each Start.
        static inline StaticRef<Array<bool>> collected;
        static inline StaticRef<CollectedItems> instance;
    };
}
