#pragma once
// "TileMapKit.Tileset": an atlas of equal tiles: the material and texture
// that draw it, eighteen metrics that place each tile in the texture, and a
// cache of one quad mesh per tile, built when first asked for.
// "TileMapKit.TilesetMetrics": the eighteen metrics, read only, in order;
// one tileset copies another's through it.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class TilesetMetrics
    {
        TARVO_INTERFACE_NAMED(TilesetMetrics, "TilesetMetrics", "TileMapKit", KitTexts::kGameImage)
    public:
        virtual int32_t get_Metric1() = 0;
        virtual int32_t get_Metric2() = 0;
        virtual int32_t get_Metric3() = 0;
        virtual int32_t get_Columns() = 0;
        virtual int32_t get_Metric5() = 0;
        virtual int32_t get_Metric6() = 0;
        virtual float get_TileIncrementX() = 0;
        virtual float get_TileIncrementY() = 0;
        virtual int32_t get_Metric9() = 0;
        virtual int32_t get_Metric10() = 0;
        virtual float get_TileUvWidth() = 0;
        virtual float get_TileUvHeight() = 0;
        virtual int32_t get_Metric13() = 0;
        virtual float get_UvOffsetX() = 0;
        virtual float get_UvOffsetY() = 0;
        virtual float get_Metric16() = 0;
        virtual float get_UvInsetX() = 0;
        virtual float get_UvInsetY() = 0;
    };

    class Tileset : public TarvoEngine::ScriptableObject, public TilesetMetrics
    {
        TARVO_CLASS_NAMED(Tileset, TarvoEngine::ScriptableObject, "Tileset", "TileMapKit", KitTexts::kGameImage, TilesetMetrics)
    public:
        int32_t get_Metric1() override { return metric1; }
        int32_t get_Metric2() override { return metric2; }
        int32_t get_Metric3() override { return metric3; }
        int32_t get_Columns() override { return columns; }
        int32_t get_Metric5() override { return metric5; }
        int32_t get_Metric6() override { return metric6; }
        float get_TileIncrementX() override { return tileIncrementX; }
        float get_TileIncrementY() override { return tileIncrementY; }
        int32_t get_Metric9() override { return metric9; }
        int32_t get_Metric10() override { return metric10; }
        float get_TileUvWidth() override { return tileUvWidth; }
        float get_TileUvHeight() override { return tileUvHeight; }
        int32_t get_Metric13() override { return metric13; }
        float get_UvOffsetX() override { return uvOffsetX; }
        float get_UvOffsetY() override { return uvOffsetY; }
        float get_Metric16() override { return metric16; }
        float get_UvInsetX() override { return uvInsetX; }
        float get_UvInsetY() override { return uvInsetY; }

        // The tile's texture rectangle without inset, v pointing up.
        TarvoEngine::Rect GetTileTexCoords(int32_t tileIndex);
        // The inset corners of the tile: bottom-left, top-left, top-right,
        // bottom-right (v pointing up).
        void GetTileCorners(int32_t tileIndex, TarvoEngine::Vector2& bottomLeft, TarvoEngine::Vector2& topLeft, TarvoEngine::Vector2& topRight,
            TarvoEngine::Vector2& bottomRight);

        // The cached quad of the tile, made or repaired when missing. A
        // negative index raises ArgumentOutOfRangeException and changes
        // nothing, as do the two below.
        Ref<TarvoEngine::Mesh> GetTileMesh(int32_t tileIndex);
        // The cached entry, or null past the cache's end.
        Ref<TarvoEngine::Mesh> GetTileMeshIfExists(int32_t tileIndex);
        // Rebuilds the tile's quad, growing the cache to hold it.
        void RefreshTileMesh(int32_t tileIndex);

        // Refused without a change: a ninth metric already set (not
        // supported), a null material, metrics of this very tileset.
        void SetAtlas(const Ref<TarvoEngine::Material>& material, const Ref<TarvoEngine::Texture>& texture, const Ref<TilesetMetrics>& metrics);
        // Copies the eighteen metrics in order; refused from itself.
        void SetMetricsFrom(const Ref<TilesetMetrics>& other);

        Ref<String> get_DisplayName() { return get_name(); }
        static Ref<String> get_DisplayText();
        // The tileset reference is alive.
        static bool IsValid(const Ref<Tileset>& tileset) { return TarvoEngine::Object::op_Implicit(tileset); }

        // Fields, in order.
        int32_t metric1 = 0;
        int32_t metric2 = 0;
        int32_t metric3 = 0;
        int32_t columns = 0;
        int32_t metric5 = 0;
        int32_t metric6 = 0;
        float tileIncrementX = 0;
        float tileIncrementY = 0;
        int32_t metric9 = 0;
        int32_t metric10 = 0;
        float tileUvWidth = 0;
        float tileUvHeight = 0;
        int32_t metric13 = 0;
        float uvOffsetX = 0;
        float uvOffsetY = 0;
        float metric16 = 0;
        float uvInsetX = 0;
        float uvInsetY = 0;
        bool procedural = false;
        Ref<TarvoEngine::Material> atlasMaterial;
        Ref<TarvoEngine::Texture> atlasTexture;
        // Carried for the editor; not read at run time.
        Ref<TarvoEngine::Object> editorReference;
        Ref<Array<Ref<TarvoEngine::Mesh>>> tileMeshes;

    private:
        // Column and row of the tile in the atlas; left and top measured
        // from the texture's top-left corner.
        void TileOrigin(int32_t tileIndex, int32_t& row, float& left, float& top);
        void BuildTileMesh(const Ref<TarvoEngine::Mesh>& mesh, int32_t tileIndex);
        static void CheckTileIndex(int32_t tileIndex);
    };
}
