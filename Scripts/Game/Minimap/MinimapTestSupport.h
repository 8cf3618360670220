#pragma once
// The minimap's tests: the screens' fixture (real UI elements under one
// overlay canvas) with tile systems painted from text rows and the
// minimap's class-wide instances reset around every case. In the rows a
// character names the tile's flags: ' ' no tile, '.' none, '#' Solid,
// '1'-'8' that user flag, 'w' user flag 9 alone, 's' Solid with flag 16.
#include <string>
#include <vector>
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Minimap/MinimapFrame.h"
#include "Scripts/Game/Minimap/MinimapMarker.h"
#include "Scripts/Game/Minimap/MinimapSource.h"
#include "Scripts/Game/Minimap/MinimapTexture.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace MinimapTests
{
    using namespace FrontEndTests;
    using TileMapKit::TileData;
    using TileMapKit::TileIndex;
    using TileMapKit::TileSystem;
    namespace TileFlag = TileMapKit::TileFlag;

    inline int32_t FlagsOf(char cell)
    {
        if (cell == '#')
            return TileFlag::kSolid;
        if (cell == 's')
            return TileFlag::kSolid | int32_t(TileFlag::UserFlagBit(16));
        if (cell == 'w')
            return int32_t(TileFlag::UserFlagBit(9));
        if (cell >= '1' && cell <= '8')
            return int32_t(TileFlag::UserFlagBit(cell - '0'));
        return 0;
    }

    class MinimapTest : public ScreensTest
    {
    protected:
        void SetUp() override
        {
            ScreensTest::SetUp();
            ResetMinimapStatics();
        }

        void TearDown() override
        {
            ResetMinimapStatics();
            ScreensTest::TearDown();
        }

        static void ResetMinimapStatics()
        {
            MinimapView::Instance = Ref<MinimapView>();
            MinimapFrame::Instance = Ref<MinimapFrame>();
        }

        static void Paint(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t flags)
        {
            Ref<TileData> tile = New<TileData>();
            tile->flags = TileFlag::kPainted | flags;
            system->SetTile(row, column, tile);
        }

        // A rows x columns system of unit tiles; the text rows painted from
        // (top, left).
        Ref<TileSystem> MakeMap(int32_t rows, int32_t columns, const std::vector<std::string>& painted = {}, int32_t top = 0, int32_t left = 0)
        {
            Ref<TileSystem> system = MakeComponent<TileSystem>("TileMap");
            system->Initialize(rows, columns, 8, 8, TE::Vector3(1, 1, 1));
            for (size_t row = 0; row < painted.size(); ++row)
                for (size_t column = 0; column < painted[row].size(); ++column)
                    if (painted[row][column] != ' ')
                        Paint(system, top + int32_t(row), left + int32_t(column), FlagsOf(painted[row][column]));
            return system;
        }

        // A map whose tiles span exactly columns x rows cells, from two
        // corner tiles.
        Ref<TileSystem> MakeSpan(int32_t columns, int32_t rows)
        {
            Ref<TileSystem> system = MakeMap(rows + 6, columns + 5);
            Paint(system, 3, 2, 0);
            Paint(system, 3 + rows - 1, 2 + columns - 1, 0);
            return system;
        }

        // A view under the canvas, with default picture settings, and a
        // frame of the size beside it.
        Ref<MinimapView> MakeView(TE::Vector2 frameSize = TE::Vector2(200, 200), int32_t shape = MinimapFrame::kCircle)
        {
            Ref<TE::GameObject> frameObject = UiObject("MinimapFrame");
            frameObject->SetActive(false);
            frameObject->GetComponent<TE::RectTransform>()->set_sizeDelta(frameSize);
            Ref<MinimapFrame> frame = frameObject->AddComponent<MinimapFrame>();
            frame->frameShape = shape;
            frameObject->SetActive(true);
            Ref<TE::GameObject> viewObject = UiObject("MinimapView", frameObject);
            viewObject->SetActive(false);
            Ref<MinimapView> view = viewObject->AddComponent<MinimapView>();
            view->textureSettings = New<MinimapSettings>();
            viewObject->SetActive(true);
            return view;
        }

        static TE::Color32 PixelAt(const Ref<TE::Texture2D>& texture, int32_t x, int32_t y)
        {
            return (*texture->GetPixels32())[int64_t(y) * texture->get_width() + x];
        }
    };

    inline std::string Show(TE::Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}
