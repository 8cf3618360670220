// Stripping: the option word under presets and the custom preset, and what
// the passes remove from a small map.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/PloppedObject.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/TileSystemStripping.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // Declaring the kit not playing makes play-aware destruction immediate, so the tests can check
    // what is gone right after a pass without running a frame. The override follows the base
    // class's set-up so that it has the last word.
    class StrippingTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            KitPlayMode::Override(false, false); // objects go at once
        }
    };

    TEST_F(StrippingTest, OptionsFollowThePresetAndOnlyTheCustomPresetTakesChanges)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        EXPECT_EQ(0x1AF, system->get_StrippingOptions()) << "a new system has preset 0";
        // Preset 2 stands for 0xA8 without storing it; the switch to custom is what copies it into
        // strippingOptions.
        system->set_StrippingPreset(2);
        system->set_StrippingPreset(TileSystem::kCustomStrippingPreset);
        EXPECT_EQ(0xA8, system->strippingOptions) << "the custom word starts from the preset in force";

        // Preset 5 is not in the table and gives 0, so the custom word starts empty and the values
        // below come from the options alone.
        system->set_StrippingPreset(5);
        system->set_StrippingPreset(TileSystem::kCustomStrippingPreset);
        system->SetStrippingOption(0, true);
        EXPECT_EQ(0xF, system->get_StrippingOptions());
        system->SetStrippingOption(0, false);
        EXPECT_EQ(0xE, system->get_StrippingOptions());
        // This setter replaces the whole word, so the earlier 0xE is gone: 0x40 grows to 0x6E
        // through its implications.
        system->set_StrippingOptions(0x40);
        EXPECT_EQ(0x6E, system->strippingOptions);

        system->strippingPreset = 3;
        LogCapture log(LogCapture::kAllowErrors);
        // Both calls are refused with an error. Had either been carried out, the stored 0x6E would
        // have become 0x16E or 0xF.
        system->SetStrippingOption(8, true);
        system->set_StrippingOptions(0x1);
        EXPECT_TRUE(log.ExpectMessage(KitTexts::kStrippingNotCustom, kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage(KitTexts::kStrippingNotCustom, kLogTypeError));
        EXPECT_EQ(3, system->strippingPreset);
        EXPECT_EQ(0x6E, system->strippingOptions);
    }

    TEST_F(StrippingTest, PresetsRemoveWhatTheirOptionsSay)
    {
        // Each flag says whether the item is still there afterwards. Preset 3 (0xA0) takes just
        // the empty chunk, the unlisted 5 takes nothing, and 0 (0x1AF) removes all five but no
        // chunk with content. Preset 4 with combine method 0 strips the chunk objects too.
        struct Case
        {
            int32_t preset;
            int32_t combineMethod;
            bool component, chunkMap, tileData, emptyChunk, plopped;
        } cases[] = {
            { 3, 1, true, true, true, false, true },
            { 5, 1, true, true, true, true, true },
            { 0, 1, false, false, false, false, false },
            { 4, 0, false, false, false, false, false },
        };
        Ref<RecordingBrush> brush = MakeBrush(0, true);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.preset);
            Ref<TileSystem> system = MakeSystem(8, 4);
            // Otherwise EraseTile below would remove the emptied chunk itself, and the pass would
            // have nothing to find.
            system->eraseEmptyChunks = false;
            system->combineMethod = c.combineMethod;
            brush->Paint(system, 0, 0);
            MakeBrush()->Paint(system, 4, 0);
            system->EraseTile(4, 0); // its chunk stays, empty
            Ref<TE::GameObject> tileObject = system->GetTile(0, 0)->gameObject;
            // Preset 4 also removes empty objects, and a tile object with nothing but a Transform
            // would fall to that pass.
            tileObject->AddComponent<TE::MeshFilter>(); // not an empty object
            // These are fetched beforehand because the system component, its chunk map or the
            // chunks may be gone after the pass.
            Ref<TE::Transform> systemTransform = system->get_transform();
            Ref<TE::GameObject> filledChunk = system->GetChunkFromTile(0, 0)->get_gameObject();
            Ref<TE::GameObject> emptyChunk = system->GetChunkFromTile(4, 0)->get_gameObject();
            // This object is not placed under the system, so it can be found only through its
            // owner.
            Ref<PloppedObject> plopped = MakeComponent<PloppedObject>("Plopped");
            plopped->owner = system;
            system->strippingPreset = c.preset;
            TileSystemStripping::ApplyStripping(system);
            EXPECT_EQ(c.component, TE::Object::op_Implicit(system));
            // The reference keeps the wrapper alive after the component is destroyed, so the field
            // can still be read.
            EXPECT_EQ(c.chunkMap, !system->chunks.IsNull());
            // The object is tested first because a destroyed one cannot be asked for its
            // component. Under preset 0 the object survives, held by its tile object, and just the
            // Chunk component is gone.
            EXPECT_EQ(c.tileData, TE::Object::op_Implicit(filledChunk) && TE::Object::op_Implicit(filledChunk->GetComponent<Chunk>()));
            EXPECT_EQ(c.emptyChunk, TE::Object::op_Implicit(emptyChunk));
            EXPECT_EQ(c.plopped, TE::Object::op_Implicit(plopped));
            // Chunk objects are stripped only without combining (preset 4);
            // either way the tile object stays.
            EXPECT_EQ(c.combineMethod == 1, TE::Object::op_Implicit(filledChunk));
            ASSERT_TRUE(TE::Object::op_Implicit(tileObject));
            if (c.combineMethod != 1)
            {
                // The tile object was moved up from its chunk before that was destroyed; otherwise
                // it would have gone with it.
                EXPECT_EQ(systemTransform.GetObject(), tileObject->get_transform()->get_parent().GetObject());
            }
        }
    }

    TEST_F(StrippingTest, APendingRuntimeStrippingRunsOnceAtStartUp)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        MakeBrush()->Paint(system, 1, 1);
        // The word 0xA8 has none of bits 0 to 2, so the record must survive and lose its brush,
        // which the last two checks tell apart.
        system->strippingPreset = 2; // brush references
        system->runtimeStrippingPending = true;
        system->Start();
        // With the flag cleared, a later start does not strip again.
        EXPECT_FALSE(system->runtimeStrippingPending);
        ASSERT_FALSE(system->GetTileOrNull(1, 1).IsNull());
        EXPECT_TRUE(system->GetTileOrNull(1, 1)->brush.IsNull());
    }
}
