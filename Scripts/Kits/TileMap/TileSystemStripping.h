#pragma once
// "TileMapKit.TileSystemStripping": removes a tile system's editing data
// as its effective stripping options say. The full pass runs when a level
// is prepared for release; the tile-data pass also at start-up when the
// system says stripping is pending. Objects go play-aware (deferred while
// playing).
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class TileSystem;

    class TileSystemStripping : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileSystemStripping, ScriptObject, "TileSystemStripping", "TileMapKit", KitTexts::kGameImage)
    public:
        // Option bits of the effective word.
        enum : int32_t
        {
            kStripSystemComponent = 0,
            kStripChunkMap = 1,
            kStripTileData = 2,
            kStripBrushReferences = 3,
            kStripEmptyObjects = 4,
            kStripEmptyChunks = 5,
            kStripChunks = 6,
            kStripCombinedEmpty = 7,
            kStripPlopInstances = 8
        };

        static void ApplyStripping(const Ref<TileSystem>& system);
        static void StripTileData(const Ref<TileSystem>& system);
    };
}
