/*
 * Draws a tile system's painted area into a texture, one pixel per cell, and cuts a sprite from
 * the used part. Ctor takes the source; Generate measures the area, converts the colours, fills a
 * pixel array and uploads it; the two getters hand out the results. The order matters: settings go
 * in before Generate, which reads the border and colours, and the getters raise until it has
 * finished.
 */
#include "Scripts/Game/Minimap/MinimapTexture.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TileMapKit::TileData;
    using TileMapKit::TileIndex;

    namespace
    {
        constexpr int32_t kArgb32 = 5;
        constexpr int32_t kWallFlag = 9;
        constexpr int32_t kNotWallFlag = 16;
        constexpr int32_t kPaletteFlags = 8;

        [[noreturn]] void RaiseInvalid(const char* message) { Raise(New<InvalidOperationException>(String::NewFromUTF8(message))); }
    }

    void MinimapTexture::Ctor(const Ref<TileMapKit::TileSystem>& source)
    {
        // IsNull() asks about the reference itself. A destroyed tile system is a non-null
        // reference that still tests false, so it needs the second check.
        if (source.IsNull())
            RaiseArgumentNullException(GameTexts::kMinimapTileSystemParameter);
        if (!source)
            Raise(New<ArgumentException>(String::NewFromUTF8(GameTexts::kMinimapDestroyedTileSystem), String::NewFromUTF8(GameTexts::kMinimapTileSystemParameter)));
        tileSystem = source;
    }

    void MinimapTexture::MeasureBounds()
    {
        TileIndex lowest, highest;
        // Raised before any field is written, so the old bounds stay as they were.
        if (!tileSystem->GetPaintedBounds(lowest, highest))
            RaiseInvalid(GameTexts::kMinimapNoTiles);
        minIndex = lowest;
        // Exclusive, one past the last painted cell: painted rows 3 to 7 give minIndex.row 3,
        // maxIndex.row 8 and tileRows 5. worldMax comes from this index, so the world span
        // includes the last cell.
        maxIndex = TileIndex(highest.row + 1, highest.column + 1);
        const Vector3 first = tileSystem->WorldPositionFromTileIndex(minIndex, false);
        const Vector3 last = tileSystem->WorldPositionFromTileIndex(maxIndex, false);
        worldMin = Vector2(first.x, first.y);
        worldMax = Vector2(last.x, last.y);
        tileRows = maxIndex.row - minIndex.row;
        tileColumns = maxIndex.column - minIndex.column;
        // The border counts on both sides: 30 columns with a border of 10 make 50.
        paddedRows = tileRows + 2 * settings->border;
        paddedColumns = tileColumns + 2 * settings->border;
    }

    // Walls: Solid without user flag 16, or user flag 9 whatever else.
    bool MinimapTexture::IsWall(const Ref<TileData>& tile) { return (tile->get_Solid() && !tile->GetUserFlag(kNotWallFlag)) || tile->GetUserFlag(kWallFlag); }

    // The number of the highest of user flags 1-8 set (0: none).
    int32_t MinimapTexture::HighestPaletteFlag(const Ref<TileData>& tile)
    {
        // Flags 2 and 5 give binary 10010, whose 27 leading zeros make 32 - 27 = 5. Zero is
        // answered apart because __builtin_clz(0) is undefined.
        const uint32_t low = static_cast<uint32_t>(tile->get_Flags()) & ((1u << kPaletteFlags) - 1u);
        return low == 0 ? 0 : 32 - __builtin_clz(low);
    }

    void MinimapTexture::Generate()
    {
        if (generated)
            RaiseInvalid(GameTexts::kMinimapGeneratedTwice);
        // Must come before MeasureBounds, which reads the border.
        if (!settings)
            settings = New<MinimapSettings>();
        MeasureBounds();
        // Rounded up after padding: 50 x 30 becomes 64 x 32, and the extra pixels lie outside the
        // sprite.
        const int32_t width = Mathf::NextPowerOfTwo(paddedColumns);
        const int32_t height = Mathf::NextPowerOfTwo(paddedRows);
        Ref<Texture2D> picture = New<Texture2D>(width, height, kArgb32, false);
        picture->set_filterMode(FilterMode::Point);
        picture->set_wrapMode(TextureWrapMode::Clamp);
        Ref<Array<Color32>> pixels = Array<Color32>::New(int64_t(width) * height);
        // Every colour converted once: the background, the walls', and the
        // palette's by highest flag.
        const Color32 background = Color32::op_Implicit(settings->backgroundColor);
        const Color32 wall = Color32::op_Implicit(settings->solidColor);
        Color32 byFlag[kPaletteFlags + 1];
        for (int32_t flag = 0; flag <= kPaletteFlags; ++flag)
            byFlag[flag] = Color32::op_Implicit(settings->PaletteColor(flag));
        // Border, padding and cells without a tile are not written again, so this is their final
        // colour.
        for (int64_t i = 0; i < pixels->GetLength(); ++i)
            (*pixels)[i] = background;
        const int32_t border = settings->border;
        // Texture rows count from the bottom: with 5 tile rows and a border of 10, row 0 goes to y
        // = 14 and row 4 to y = 10.
        for (int32_t i = 0; i < tileRows; ++i)
        {
            // Tile row 0, the level's top row, lands at the top of the area.
            const int64_t y = border + tileRows - 1 - i;
            for (int32_t j = 0; j < tileColumns; ++j)
            {
                Ref<TileData> tile = tileSystem->GetTileOrNull(minIndex.row + i, minIndex.column + j);
                if (tile)
                    (*pixels)[y * width + border + j] = IsWall(tile) ? wall : byFlag[HighestPaletteFlag(tile)];
            }
        }
        picture->SetPixels32(pixels);
        picture->Apply(false, false);
        // Kept until after the upload, so an exception on the way leaves the getters raising.
        texture = picture;
        generated = true;
    }

    Ref<Texture2D> MinimapTexture::get_Texture()
    {
        if (!generated)
            RaiseInvalid(GameTexts::kMinimapNotGenerated);
        return texture;
    }

    Ref<Sprite> MinimapTexture::get_Sprite()
    {
        if (!generated)
            RaiseInvalid(GameTexts::kMinimapNotGenerated);
        if (sprite)
            return sprite;
        // The texture can be destroyed after Generate, as MinimapView::ClearMap does with a
        // picture it owns.
        if (!texture)
            RaiseInvalid(GameTexts::kMinimapTextureGone);
        // The whole rectangle: a tight sprite's rectangle shrinks to the
        // picture's opaque part, and the view maps the picture by its size.
        sprite = Sprite::Create(texture, Rect(0, 0, float(paddedColumns), float(paddedRows)), Vector2(0, 0), settings->pixelsPerUnit, 0, SpriteMeshType::FullRect);
        return sprite;
    }
}
