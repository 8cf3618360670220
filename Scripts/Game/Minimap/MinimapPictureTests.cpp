/*
 * Generates pictures from small tile maps and checks their size, pixels, errors and the way they
 * reach the view. The first tests drive MinimapTexture directly: settings go in, Generate runs,
 * then the texture and sprite are read. The last ones add a MinimapSource to a tile system and let
 * frames run, so that it builds the picture and passes it to the view, or logs a warning instead.
 */
#include "Scripts/Game/Minimap/MinimapTestSupport.h"

namespace MinimapTests
{
    using TE::Color32;

    class MinimapPictureTest : public MinimapTest
    {
    protected:
        // Settings are given before Generate, which draws with them and refuses a second run on
        // the same picture. Without settings the picture uses its own defaults.
        Ref<MinimapTexture> Generated(const Ref<TileSystem>& system, const Ref<MinimapSettings>& settings = Ref<MinimapSettings>())
        {
            Ref<MinimapTexture> picture = New<MinimapTexture>(system);
            if (settings)
                picture->set_Settings(settings);
            picture->Generate();
            return picture;
        }

        static bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    };

    TEST_F(MinimapPictureTest, TheTextureIsThePaddedAreaRoundedUpToPowersOfTwoAndTheSpriteCoversTheUsedPart)
    {
        struct Case
        {
            int32_t columns, rows, width, height;
        };
        // A clear background, as the level's: the sprite still covers the
        // whole padded area, not only its opaque part.
        Ref<MinimapSettings> clear = New<MinimapSettings>();
        clear->backgroundColor = TE::Color(0, 0, 0, 0);
        // The default border adds 10 pixels on each side. 37 x 22 tiles become 57 x 42 and round
        // up to 64 x 64, while 44 x 12 become exactly 64 x 32 and stay as they are.
        for (const Case& c : { Case{ 37, 22, 64, 64 }, Case{ 44, 12, 64, 32 } })
        {
            Ref<MinimapTexture> picture = Generated(MakeSpan(c.columns, c.rows), clear);
            Ref<TE::Texture2D> texture = picture->get_Texture();
            EXPECT_EQ(texture->get_width(), c.width) << c.columns;
            EXPECT_EQ(texture->get_height(), c.height) << c.rows;
            for (const TE::Rect area : { picture->get_Sprite()->get_rect(), picture->get_Sprite()->get_textureRect() })
            {
                EXPECT_EQ(area.get_x(), 0.0f);
                EXPECT_EQ(area.get_y(), 0.0f);
                EXPECT_EQ(area.get_width(), float(c.columns + 20));
                EXPECT_EQ(area.get_height(), float(c.rows + 20));
            }
            EXPECT_EQ(picture->get_Sprite()->get_pixelsPerUnit(), 20.0f);
            EXPECT_TRUE(picture->get_MinIndex().Equals(TileIndex(3, 2)));
            // An index takes the row first, then the column. The far index less the near one gives
            // the rows and columns, which is the picture's size before the border is added.
            EXPECT_TRUE(picture->get_MaxIndex().Equals(TileIndex(3 + c.rows, 2 + c.columns)));
            EXPECT_TRUE(picture->get_Sprite() == picture->get_Sprite()) << "the sprite is made once";
            // The objects of one size go before the next is built, so the cases don't share a
            // scene.
            DestroyAll();
        }
    }

    TEST_F(MinimapPictureTest, TilesAreColouredByTheirFlagsWithTheTopRowAtTheTop)
    {
        Ref<MinimapSettings> settings = New<MinimapSettings>();
        settings->border = 1;
        // The entries turn into bytes as 0.2 * 255 = 51 and 0.4 * 255 = 102; the 1.5 in the last
        // one is out of range and must be held at 255.
        Ref<Array<TE::Color>> palette = Array<TE::Color>::New(3);
        (*palette)[0] = TE::Color(0.2f, 0, 0, 1);
        (*palette)[1] = TE::Color(0, 0.4f, 0, 1);
        (*palette)[2] = TE::Color(0, 0, 1.5f, 1);
        settings->set_Palette(palette);
        settings->solidColor = TE::Color(1, 1, 0, 1);
        // Row 0 holds every kind (a Solid tile with flag 16 and no palette flag
        // takes entry 0); row 1 one plain tile under the first.
        Ref<MinimapTexture> picture = Generated(MakeMap(4, 10, { ".#ws238 1", "." }), settings);
        // Nine columns and two rows with a border of 1 make a picture of 11 x 4, in a texture 16 x
        // 4.
        Ref<TE::Texture2D> texture = picture->get_Texture();
        const Color32 background(0, 0, 0, 255), wall(255, 255, 0, 255), entry0(51, 0, 0, 255), entry1(0, 102, 0, 255), entry2(0, 0, 255, 255);
        // Column j of row 0 lands at x = 1 + j, y = 1 + 2 - 1 - 0 = 2.
        const Color32 top[] = { entry0, wall, wall, entry0, entry2, entry2, entry2, background, entry1 };
        for (int32_t j = 0; j < 9; ++j)
            EXPECT_TRUE(Same(PixelAt(texture, 1 + j, 2), top[j])) << "column " << j;
        EXPECT_TRUE(Same(PixelAt(texture, 1, 1), entry0)) << "row 1 below row 0";
        // Row 1 has a tile in its first column only, so the cell beside it keeps the background.
        EXPECT_TRUE(Same(PixelAt(texture, 2, 1), background));
        // The loop runs over the texture's whole width, so the columns from 11 on, outside the
        // picture, must hold the background too.
        for (int32_t x = 0; x < texture->get_width(); ++x)
            EXPECT_TRUE(Same(PixelAt(texture, x, 0), background)) << "border at " << x;
    }

    TEST_F(MinimapPictureTest, TheDefaultPaletteIsOneGrey)
    {
        Ref<MinimapSettings> settings = New<MinimapSettings>();
        settings->set_Palette(Ref<Array<TE::Color>>());
        // A null palette is replaced by one with a single entry, so a palette read back always has
        // something to index.
        ASSERT_EQ(settings->get_Palette()->GetLength(), 1);
        // Flags 1 and 8 took entries 1 and 2 of the three-colour palette above. With one entry in
        // the palette both tiles fall back to it. The first tile lies at (10, 10), just inside the
        // default border.
        Ref<MinimapTexture> picture = Generated(MakeMap(2, 2, { "18" }));
        EXPECT_TRUE(Same(PixelAt(picture->get_Texture(), 10, 10), Color32(127, 127, 127, 255)));
        EXPECT_TRUE(Same(PixelAt(picture->get_Texture(), 11, 10), Color32(127, 127, 127, 255)));
        EXPECT_EQ(picture->get_Texture()->get_wrapMode(), TE::TextureWrapMode::Clamp);
    }

    TEST_F(MinimapPictureTest, MisuseRaisesAndLeavesTheFirstPictureIntact)
    {
        Ref<MinimapTexture> fresh = New<MinimapTexture>(MakeMap(2, 2, { "#" }));
        // Texture and sprite exist only after Generate; reading them earlier raises and does not
        // generate them on demand.
        EXPECT_THROW(fresh->get_Texture(), InvalidOperationException*);
        EXPECT_THROW(fresh->get_Sprite(), InvalidOperationException*);
        fresh->Generate();
        Ref<TE::Texture2D> first = fresh->get_Texture();
        const Color32 wall = PixelAt(first, 10, 10);
        // The refusal must come before anything is drawn: the same texture object and its wall
        // pixel are checked afterwards.
        EXPECT_THROW(fresh->Generate(), InvalidOperationException*);
        EXPECT_TRUE(fresh->get_Texture() == first);
        EXPECT_TRUE(Same(PixelAt(first, 10, 10), wall));

        try
        {
            New<MinimapTexture>(Ref<TileSystem>());
            ADD_FAILURE() << "a null tile system was taken";
        }
        catch (ArgumentNullException* e)
        {
            HandledScriptException handled;
            EXPECT_EQ(Utf8(e->GetParamName()), "tileSystem");
        }
        Ref<TileSystem> gone = MakeMap(2, 2, { "#" });
        // The reference stays non-null after this, so the constructor has to tell a destroyed
        // system from a missing one.
        TE::Object::DestroyImmediate(gone);
        try
        {
            New<MinimapTexture>(gone);
            ADD_FAILURE() << "a destroyed tile system was taken";
        }
        catch (ArgumentNullException*)
        {
            HandledScriptException handled;
            ADD_FAILURE() << "a destroyed tile system is no null argument";
        }
        catch (ArgumentException* e)
        {
            HandledScriptException handled;
            EXPECT_EQ(Utf8(e->GetParamName()), "tileSystem");
        }
        // A map without tiles has no area to draw. Generate raises, and the picture still counts
        // as not generated.
        Ref<MinimapTexture> empty = New<MinimapTexture>(MakeMap(3, 3));
        EXPECT_THROW(empty->Generate(), InvalidOperationException*);
        EXPECT_THROW(empty->get_Texture(), InvalidOperationException*) << "nothing was generated";
    }

    TEST_F(MinimapPictureTest, NextPowerOfTwoRoundsHalvesToEvenFirst)
    {
        // The value is first rounded to a whole number with halves going to the even one, then
        // raised to a power of two: 2.5 becomes 2 and stays 2, not 4, while 3.5 becomes 4. 0.4
        // rounds to 0, and zero stays zero.
        const std::pair<float, float> cases[] = { { 2.5f, 2.0f }, { 3.5f, 4.0f }, { 5.0f, 8.0f }, { 64.0f, 64.0f }, { 0.4f, 0.0f } };
        for (const auto& [value, expected] : cases)
            EXPECT_EQ(MinimapSource::NextPowerOfTwo(value), expected) << value;
        // Each axis is rounded separately, so the two sides may differ.
        const TE::Vector2 both = MinimapSource::NextPowerOfTwo(TE::Vector2(2.5f, 33.0f));
        EXPECT_EQ(both.x, 2.0f);
        EXPECT_EQ(both.y, 64.0f);
    }

    TEST_F(MinimapPictureTest, TheSourceWarnsOnceWithoutAViewOrWithoutTilesAndBuildsNothing)
    {
        {
            LogCapture log;
            MakeMap(2, 2, { "#" })->get_gameObject()->AddComponent<MinimapSource>();
            // The second frame shows that the source does not try again and repeat its warning.
            RunFrames(2);
            EXPECT_TRUE(log.ExpectMessage(GameTexts::kMinimapNoViewLog, kLogTypeWarning));
            EXPECT_EQ(log.GetMessages().size(), 1u);
        }
        // Removes the first source, so that it can't meet the view made next.
        DestroyAll();
        Ref<MinimapView> view = MakeView();
        LogCapture log;
        MakeMap(2, 2)->get_gameObject()->AddComponent<MinimapSource>();
        RunFrames(2);
        EXPECT_TRUE(log.ExpectMessage(GameTexts::kMinimapNoTilesLog, kLogTypeWarning));
        EXPECT_EQ(log.GetMessages().size(), 1u);
        EXPECT_TRUE(view->mapImage->get_sprite() == nullptr);
    }

    TEST_F(MinimapPictureTest, TheSourceHandsTheViewItsOwnedPictureAndCorners)
    {
        Ref<MinimapView> view = MakeView();
        Ref<TileSystem> system = MakeMap(6, 8, { "#..#", "....", "#..#" }, 1, 2);
        system->get_gameObject()->AddComponent<MinimapSource>();
        RunFrames(1);
        Ref<TE::Sprite> shown = view->mapImage->get_sprite();
        ASSERT_TRUE(shown != nullptr);
        // The view is told that the sprite is its own, as the source made it for this view alone.
        EXPECT_TRUE(view->ownsMapSprite);
        // 4 columns and 3 rows with 10 pixels of border on each side give 24 x 23.
        EXPECT_EQ(shown->get_rect().get_width(), 24.0f);
        EXPECT_EQ(shown->get_rect().get_height(), 23.0f);
        // The map's tiles begin at row 1, column 2, so the view's first corner is that tile's
        // position and not the system's origin.
        const TE::Vector3 corner = system->WorldPositionFromTileIndex(1, 2, false);
        EXPECT_EQ(view->worldCorner0.x, corner.x);
        EXPECT_EQ(view->worldCorner0.y, corner.y);
        // The world size counts the tiles alone, 4 x 3 units, without the border that the sprite's
        // size includes.
        EXPECT_EQ(view->worldSize.x, 4.0f);
        EXPECT_EQ(view->worldSize.y, 3.0f);
    }
}
