// Collider reduction over small painted maps: which tile boxes merge into
// which colliders, what is deleted, and the corner tolerance around a scan.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReduction.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;
    using TE::Vector3;

    // Paints small maps from letter pictures, runs ReduceColliders on them and compares the result
    // as text. PaintReductionMap builds the tiles and their colliders, MergedRects turns the
    // merged children back into cell ranges, and CountTileColliders tells how many tile colliders
    // were kept. One table covers the merge rules; two further tests cover play mode and the
    // shared epsilon. Both the play mode override and the epsilon are shared state, which the
    // fixture sets or resets around each test.
    class ColliderReductionTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // Outside play mode destroyed colliders are gone at once, so the counts taken right
            // after a reduction are final.
            KitPlayMode::Override(false, false);
        }
        void TearDown() override
        {
            // The tolerance test sets the static epsilon itself, and later tests expect the
            // initial value.
            ColliderBox::set_Epsilon(0.01f);
            TileMapTest::TearDown();
        }

        // Creates the engine's own material object, runs its awake step by hand since no load does
        // it, and returns the script wrapper around it.
        Ref<TE::PhysicMaterial> MakePhysicMaterial()
        {
            auto* material = static_cast<::PhysicMaterial*>(::Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
            material->AwakeAfterLoad(kDefaultAwakeFromLoad);
            return Cast<TE::PhysicMaterial>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(material)));
        }

        // Paints the picture ('.' empty) and gives each tile object the
        // collider its letter names: a 3D unit box, t trigger, m with a
        // material, b 2D, g tagged, l on layer 5, n from a brush that is not
        // static, o 1.2 wide (overlapping), p 0.9 wide (gapped); s a Solid
        // tile without object.
        Ref<TileSystem> PaintReductionMap(const std::vector<std::string>& picture, float tileDepth = 1)
        {
            const int32_t rows = static_cast<int32_t>(picture.size());
            // The width comes from the first row, so a picture needs at least one row and rows of
            // equal length.
            const int32_t columns = static_cast<int32_t>(picture[0].size());
            Ref<TileSystem> system = MakeSystem(rows, columns, 4, 4, Vector3(1, 1, tileDepth));
            Ref<RecordingBrush> fixed = MakeBrush(0, true);
            fixed->isStatic = true;
            Ref<RecordingBrush> moving = MakeBrush(0, true);
            Ref<RecordingBrush> solid = MakeBrush(TileFlag::kSolid, false);
            solid->isStatic = true;
            // One material serves all 'm' tiles of a map, as CanMerge compares materials by
            // identity.
            Ref<TE::PhysicMaterial> material = MakePhysicMaterial();
            for (int32_t row = 0; row < rows; ++row)
            {
                for (int32_t column = 0; column < columns; ++column)
                {
                    const char letter = picture[row][column];
                    if (letter == '.')
                        continue;
                    (letter == 's' ? solid : letter == 'n' ? moving : fixed)->Paint(system, row, column);
                    // Read after Paint, which is what puts the tile into the cell.
                    Ref<TE::GameObject> object = system->GetTile(row, column)->gameObject;
                    if (letter == 's')
                        continue;
                    if (letter == 'b')
                    {
                        object->AddComponent<TE::BoxCollider2D>()->set_size(TE::Vector2(1, 1));
                        continue;
                    }
                    Ref<TE::BoxCollider> box = object->AddComponent<TE::BoxCollider>();
                    // Boxes are centred on cells one unit apart: 1.2 wide makes neighbours overlap
                    // by 0.2, and 0.9 wide leaves 0.1 between them. Both exceed the default
                    // tolerance of 0.01.
                    box->set_size(Vector3(letter == 'o' ? 1.2f : letter == 'p' ? 0.9f : 1.0f, 1, 1));
                    box->set_isTrigger(letter == 't');
                    if (letter == 'm')
                        box->set_sharedMaterial(material);
                    if (letter == 'g')
                        object->set_tag(Text("MainCamera"));
                    if (letter == 'l')
                        object->set_layer(5);
                }
            }
            return system;
        }

        // Counts tiles that still have a box collider, at most one per tile, whether 2D or 3D.
        // Merged colliders sit on other children and are not included.
        static int32_t CountTileColliders(const Ref<TileSystem>& system)
        {
            int32_t count = 0;
            for (int32_t row = 0; row < system->rows; ++row)
                for (int32_t column = 0; column < system->columns; ++column)
                    if (Ref<TileData> tile = system->GetTile(row, column); !tile.IsNull() && TE::Object::op_Implicit(tile->gameObject))
                        count += tile->gameObject->GetComponent<TE::BoxCollider>() != nullptr || tile->gameObject->GetComponent<TE::BoxCollider2D>() != nullptr;
            return count;
        }

        // The merged colliders under the system, in the order they were
        // made: "first row,first column-last row,last column kind K depth D".
        static std::vector<std::string> MergedRects(const Ref<TileSystem>& system)
        {
            std::vector<std::string> rects;
            Ref<TE::Transform> own = system->get_transform();
            for (int32_t i = 0; i < own->get_childCount(); ++i)
            {
                Ref<TE::GameObject> child = own->GetChild(i)->get_gameObject();
                // Tile objects may also be below the system, so merged ones are picked out by
                // name.
                if (child->get_name()->ToUTF8() != KitTexts::kMergedColliderName)
                    continue;
                Vector3 center, size;
                int32_t kind = 1;
                if (Ref<TE::BoxCollider> box = child->GetComponent<TE::BoxCollider>(); box != nullptr)
                {
                    center = box->get_center();
                    size = box->get_size();
                }
                else if (Ref<TE::BoxCollider2D> flat = child->GetComponent<TE::BoxCollider2D>(); flat != nullptr)
                {
                    center = Vector3(flat->get_offset().x, flat->get_offset().y, 0);
                    size = Vector3(flat->get_size().x, flat->get_size().y, 1);
                    kind = 0;
                }
                else
                {
                    // Reported rather than skipped, so that the unknown-kind case can expect it.
                    rects.push_back("no collider");
                    continue;
                }
                const Vector3 min = center - size * 0.5f;
                const Vector3 max = center + size * 0.5f;
                // Rows run downwards while y runs upwards, so the first row is -max.y and the last
                // is -min.y - 1. A box over x 0 to 3 and y -2 to 0 reads "0,0-1,2". Rounding
                // absorbs float error and differences below half a cell, and the depth is cut to
                // three characters, such as "1.0".
                rects.push_back(std::to_string(static_cast<int>(std::lround(-max.y))) + "," + std::to_string(static_cast<int>(std::lround(min.x))) + "-"
                    + std::to_string(static_cast<int>(std::lround(-min.y)) - 1) + "," + std::to_string(static_cast<int>(std::lround(max.x)) - 1) + " kind "
                    + std::to_string(kind) + " depth " + std::to_string(size.z).substr(0, 3));
            }
            return rects;
        }
    };

    // Each case gives the picture, the solid-tile settings, the expected rectangles in the order
    // they are made, and the number of tile colliders kept. In the L, the cell below the run's
    // right end is empty, so the run stays one row high and the two cells below form their own
    // collider. In the wider-run case the upper block ends after two rows and leaves the third
    // whole.
    TEST_F(ColliderReductionTest, SmallMapsReduceToTheirRunsAndRectangles)
    {
        struct Case
        {
            const char* rule;
            std::vector<std::string> picture;
            bool solidColliders;
            int32_t solidKind;
            float tileDepth;
            std::vector<std::string> merged;
            int32_t keptTileColliders;
        } cases[] = {
            { "a row of five becomes one, its tile colliders go", { "aaaaa" }, false, 1, 1, { "0,0-0,4 kind 1 depth 1.0" }, 0 },
            { "trigger flags differ", { "at" }, false, 1, 1, {}, 2 },
            { "materials differ", { "am" }, false, 1, 1, {}, 2 },
            { "kinds differ", { "ab" }, false, 1, 1, {}, 2 },
            { "tags differ", { "ag" }, false, 1, 1, {}, 2 },
            { "layers differ", { "al" }, false, 1, 1, {}, 2 },
            { "2D boxes merge as 2D", { "bb" }, false, 1, 1, { "0,0-0,1 kind 0 depth 1.0" }, 0 },
            { "a 3 x 2 block becomes one", { "aaa", "aaa" }, false, 1, 1, { "0,0-1,2 kind 1 depth 1.0" }, 0 },
            { "an L is a row run and what lies below", { "aaa", "a..", "a.." }, false, 1, 1, { "0,0-0,2 kind 1 depth 1.0", "1,0-2,0 kind 1 depth 1.0" }, 0 },
            { "a wider run below is left to itself", { "..aaa..", "..aaa..", ".aaaaa." }, false, 1, 1,
                { "0,2-1,4 kind 1 depth 1.0", "2,1-2,5 kind 1 depth 1.0" }, 0 },
            { "a lone tile keeps its collider", { ".a." }, false, 1, 1, {}, 1 },
            { "a lone solid tile gets a cell box", { "s" }, true, 1, 3, { "0,0-0,0 kind 1 depth 3.0" }, 0 },
            { "solid tiles get nothing without the setting", { "s" }, false, 1, 1, {}, 0 },
            { "a 2D solid box is one deep", { "sb" }, true, 0, 3, { "0,0-0,1 kind 0 depth 1.0" }, 0 },
            { "an unknown solid kind makes an object without collider", { "ss" }, true, 5, 1, { "no collider" }, 0 },
            { "a brush that is not static breaks the run", { "ana" }, false, 1, 1, {}, 3 },
            { "overlapping boxes stay apart", { "oo" }, false, 1, 1, {}, 2 },
            { "gapped boxes stay apart", { "pp" }, false, 1, 1, {}, 2 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.rule);
            Ref<TileSystem> system = PaintReductionMap(c.picture, c.tileDepth);
            // Set after painting and before the reduction, whose constructor and records read
            // these settings.
            system->get_ReducerSettings()->solidTileColliders = c.solidColliders;
            system->get_ReducerSettings()->solidColliderKind = c.solidKind;
            LogCapture log;
            ColliderReduction::ReduceColliders(system);
            // Kind 5 is the one case that has to log the warning about an unknown kind.
            if (c.solidKind == 5)
            {
                EXPECT_TRUE(log.ExpectMessage("Collider kind 5 is neither a 2D nor a 3D box; the tile colliders were kept.", kLogTypeWarning));
            }
            EXPECT_EQ(c.merged, MergedRects(system));
            // Together with the rectangles this shows that replaced colliders are gone and that
            // unmerged ones were left alone.
            EXPECT_EQ(c.keptTileColliders, CountTileColliders(system));
        }
    }

    // Both modes make one merged collider from the two tiles; they differ in what becomes of the
    // tile objects, which hold nothing besides their collider.
    TEST_F(ColliderReductionTest, EmptiedTileObjectsGoOnlyOutsidePlayMode)
    {
        for (bool playing : { false, true })
        {
            SCOPED_TRACE(playing ? "playing" : "editing");
            KitPlayMode::Override(playing, false);
            Ref<TileSystem> system = PaintReductionMap({ "aa" });
            // The objects are fetched before the reduction, so they can be tested afterwards
            // whether or not they were destroyed.
            Ref<TE::GameObject> first = system->GetTile(0, 0)->gameObject;
            Ref<TE::GameObject> second = system->GetTile(0, 1)->gameObject;
            ColliderReduction::ReduceColliders(system);
            EXPECT_EQ(1u, MergedRects(system).size());
            // In play mode the collider is still attached when DeleteSources counts components, so
            // the object stays; outside it the object is destroyed too.
            EXPECT_EQ(playing, TE::Object::op_Implicit(first));
            EXPECT_EQ(playing, TE::Object::op_Implicit(second));
        }
    }

    // Runs the same 2 x 2 map once to its end and once into an error, and expects the caller's
    // epsilon back both times.
    TEST_F(ColliderReductionTest, TheCornerToleranceIsTheSettingsOnlyDuringAScan)
    {
        struct Case
        {
            const char* rule;
            bool raises;
        } cases[] = { { "a scan that ends", false }, { "a scan that raises", true } };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.rule);
            // 0.05 is neither the initial 0.01 nor the settings' 0.2, so the final check can tell
            // a restored value from either of them. It is also too small to bridge the gaps by
            // itself.
            ColliderBox::set_Epsilon(0.05f);
            // Boxes 0.9 wide leave gaps of 0.1: they merge only under the
            // settings' wider tolerance.
            Ref<TileSystem> system = PaintReductionMap({ "pp", "pp" });
            system->get_ReducerSettings()->tolerance = 0.2f;
            // Raised only after painting, so the two real rows are merged first and the scan fails
            // further down.
            if (c.raises)
                system->rows = 9; // rows past the chunk grid: reading them raises
            const std::string raised = Raised<IndexOutOfRangeException>([&] { ColliderReduction::ReduceColliders(system); });
            EXPECT_EQ(c.raises, raised != "<none>");
            EXPECT_EQ(0.05f, ColliderBox::get_Epsilon());
            // The four tiles were joined at the first start cell, before the failing rows were
            // reached, and nothing undoes that.
            EXPECT_EQ(1u, MergedRects(system).size()) << "what merged before an error stays";
        }
    }
}
