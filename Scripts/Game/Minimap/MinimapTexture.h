#pragma once
// "TarvoGame.MinimapTexture": a plain object that draws a tile system's
// painted area as a picture, one pixel per cell with a border of
// background around it, into a point-filtered, clamped texture without
// mipmaps whose sides are powers of two, and makes a sprite over the used
// rectangle at its bottom-left corner.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Minimap/MinimapSettings.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TarvoEngine
{
    class Sprite;
    class Texture2D;
}

namespace TileMapKit
{
    class TileData;
    class TileSystem;
}

namespace TarvoGame
{
    class MinimapTexture : public ScriptObject
    {
        TARVO_CLASS_NAMED(MinimapTexture, ScriptObject, "MinimapTexture", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // A null tile system raises ArgumentNullException, a destroyed one
        // ArgumentException, both naming the parameter.
        void Ctor(const Ref<TileMapKit::TileSystem>& source);

        // Draws the picture once; a second call, or a tile system without
        // any tile, raises InvalidOperationException and changes nothing.
        void Generate();
        // Before Generate both raise InvalidOperationException. The sprite
        // is made on first request and the same one given afterwards.
        Ref<TarvoEngine::Texture2D> get_Texture();
        Ref<TarvoEngine::Sprite> get_Sprite();

        void set_Settings(const Ref<MinimapSettings>& value) { settings = value; }
        TileMapKit::TileIndex get_MinIndex() const { return minIndex; }
        void set_MinIndex(TileMapKit::TileIndex value) { minIndex = value; }
        TileMapKit::TileIndex get_MaxIndex() const { return maxIndex; }
        void set_MaxIndex(TileMapKit::TileIndex value) { maxIndex = value; }
        TarvoEngine::Vector2 get_WorldMin() const { return worldMin; }
        void set_WorldMin(TarvoEngine::Vector2 value) { worldMin = value; }
        TarvoEngine::Vector2 get_WorldMax() const { return worldMax; }
        void set_WorldMax(TarvoEngine::Vector2 value) { worldMax = value; }

        Ref<TileMapKit::TileSystem> tileSystem;
        bool generated = false;
        Ref<TarvoEngine::Texture2D> texture;
        Ref<TarvoEngine::Sprite> sprite;
        Ref<MinimapSettings> settings;
        TileMapKit::TileIndex minIndex;
        TileMapKit::TileIndex maxIndex;
        TarvoEngine::Vector2 worldMin;
        TarvoEngine::Vector2 worldMax;
        int32_t tileRows = 0;
        int32_t tileColumns = 0;
        int32_t paddedRows = 0;
        int32_t paddedColumns = 0;

    private:
        void MeasureBounds();
        TarvoEngine::Color TileColor(const Ref<TileMapKit::TileData>& tile);
    };
}
