// The brush's painting flow, its user flags and the placement of tile
// objects through the factory.
#include "Scripts/Kits/TileMap/Brushes/TileObjectFactory.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace
{
    using namespace TileMapTests;

    // Counts what it is asked to make and destroy, then does the default.
    class CountingFactory : public TileObjectFactory
    {
        TARVO_CLASS_NAMED(CountingFactory, TileObjectFactory, "CountingFactory", "TileMapTests", "TileMapTests.dll")
    public:
        Ref<TE::GameObject> Create(const Ref<TE::GameObject>& source, const Ref<TileObjectFactoryArgs>& args) override
        {
            ++created;
            lastTile = args->tile;
            return TileObjectFactory::Create(source, args);
        }
        void Destroy(const Ref<TE::GameObject>& object, const Ref<TileObjectFactoryArgs>& args) override
        {
            ++destroyed;
            TileObjectFactory::Destroy(object, args);
        }
        int32_t created = 0;
        int32_t destroyed = 0;
        Ref<TileData> lastTile;
    };

    class BrushTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // SetUp runs before each test, but a function-local static is initialised once, so the
            // class is registered a single time per process. The stored error count is still
            // checked for every test.
            static const int32_t s_Registered = [] {
                ScriptRegistration r("TileMapTests.dll");
                r.Class<CountingFactory>("TileMapTests", "CountingFactory");
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Registered);
        }
    };

    TEST_F(BrushTest, AnIdenticalRepaintChangesNothingUnlessTheObjectIsGone)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush(0x4, true);
        std::vector<TileIndex> painted;
        Ref<TilePaintedEventHandler> handler = TilePaintedEventHandler::FromLambda([&painted](TilePaintedEventArgs args) { painted.push_back(args.tileIndex); });
        PaintTools::add_TilePainted(handler);
        Ref<TileData> stored = brush->Paint(system, 3, 4);
        ASSERT_FALSE(stored.IsNull());
        // The brush's own 0x4 is carried into the record beside the two flags that painting adds.
        EXPECT_EQ(TileFlag::kPainted | TileFlag::kHasGameObject | 0x4, stored->flags);
        Ref<TE::GameObject> object = stored->gameObject;
        ASSERT_TRUE(TE::Object::op_Implicit(object));

        // Null tells the caller that nothing changed; the object made by the first paint is still
        // in place.
        EXPECT_TRUE(brush->Paint(system, 3, 4).IsNull());
        EXPECT_TRUE(TE::Object::op_Equality(object, system->GetTile(3, 4)->gameObject));
        // The record itself is left alone here, so the next paint has work to do only because the
        // object is gone.
        TE::Object::DestroyImmediate(object);
        EXPECT_TRUE(stored == brush->Paint(system, 3, 4)) << "the missing object is remade into the same record";
        EXPECT_TRUE(TE::Object::op_Implicit(stored->gameObject));
        // Removed before the bulk edit, so that paint is not recorded, and before the captured
        // vector goes out of scope.
        PaintTools::remove_TilePainted(handler);
        // Three paints ran but two events are expected, since the identical repaint in the middle
        // raises none.
        EXPECT_EQ((std::vector<TileIndex>{ TileIndex(3, 4), TileIndex(3, 4) }), painted);

        // Inside a bulk edit Paint still stores the record, but marks it and its chunk dirty
        // instead of making the object.
        system->BeginBulkEdit();
        Ref<TileData> deferred = brush->Paint(system, 6, 6);
        EXPECT_FALSE(TE::Object::op_Implicit(deferred->gameObject)) << "no object inside a bulk edit";
        EXPECT_TRUE(deferred->get_Dirty());
        EXPECT_TRUE(system->GetChunkFromTile(6, 6)->get_Dirty());
        system->EndBulkEdit();
        EXPECT_TRUE(TE::Object::op_Implicit(deferred->gameObject)) << "made by the closing scan";
        EXPECT_FALSE(deferred->get_Dirty());
    }

    TEST_F(BrushTest, CyclingWrapsRotationsAndVariationsOnce)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->variations = 3;
        brush->Paint(system, 1, 1, 0);
        // The rotation argument is a target, not a step: -1 wraps to 3, and the 4 passed next
        // gives 0, where a step of 4 from 3 would have come back to 3.
        EXPECT_EQ(3, brush->CycleTile(system, 1, 1, -1, 0)->get_PaintedRotation());
        EXPECT_EQ(3, system->GetTile(1, 1)->get_Rotation());
        EXPECT_EQ(0, brush->CycleTile(system, 1, 1, 4, 0)->get_PaintedRotation());
        // The tile already has rotation 0 and variation 0, so null is returned as for an identical
        // repaint.
        EXPECT_TRUE(brush->CycleTile(system, 1, 1, 0, 0).IsNull()) << "nothing changes";
        EXPECT_EQ(2, brush->CycleTile(system, 1, 1, -1)->variationIndex);
        EXPECT_TRUE(brush->CycleTile(system, 2, 2, 0, 0).IsNull()) << "no tile there";

        Ref<TileContext> context = New<TileContext>();
        context->Set(brush, system, 1, 1);
        // An index wraps by one count of three at most: 4 becomes 1 and -1 becomes 2. The -5 row
        // tells this from a modulo, which would give 1; adding 3 once leaves -2, still out of
        // range, and the result is 0.
        for (const auto& [index, expected] : std::vector<std::pair<int32_t, int32_t>>{ { 3, 0 }, { 4, 1 }, { 6, 0 }, { -1, 2 }, { -5, 0 }, { 2, 2 } })
            EXPECT_EQ(expected, Brush::NormalizeVariationIndex(context, New<TileData>(), index)) << index;
    }

    TEST_F(BrushTest, UserFlagsAreNumberedOneToSixteenAndLabelledFromOneText)
    {
        Ref<RecordingBrush> brush = MakeBrush();
        // The two numbers just outside the range 1 to 16; getter and setter must both name the
        // offending argument.
        for (int32_t number : { 0, 17 })
        {
            EXPECT_EQ("flag", Raised<ArgumentOutOfRangeException>([&] { brush->GetUserFlag(number); })) << number;
            EXPECT_EQ("flag", Raised<ArgumentOutOfRangeException>([&] { brush->SetUserFlag(number, true); })) << number;
        }
        brush->SetUserFlag(16, true);
        // Flag numbers start at one, so flag 16 is bit 15, and 1 << 15 is 0x8000.
        EXPECT_EQ(0x8000, brush->tileFlags);
        brush->set_IsSolid(true);
        // The solid flag, 0x80000, is added without disturbing the user flag set before.
        EXPECT_EQ(0x88000, brush->tileFlags);

        EXPECT_EQ("Untagged", std::string(brush->tag->ToUTF8().c_str()));
        // One text holds the labels, split at semicolons. Two are given here, yet sixteen entries
        // come back, so a flag's label can be read at its number minus one.
        brush->userFlagLabels = Text("a;b");
        Ref<Array<Ref<String>>> labels = brush->GetUserFlagLabels();
        ASSERT_EQ(16, labels->GetLength());
        EXPECT_EQ("a", std::string(labels->Get(0)->ToUTF8().c_str()));
        EXPECT_EQ("b", std::string(labels->Get(1)->ToUTF8().c_str()));
        EXPECT_EQ("", std::string(labels->Get(15)->ToUTF8().c_str()));
        brush->userFlagLabels = nullptr;
        EXPECT_EQ(16, brush->GetUserFlagLabels()->GetLength());
    }

    TEST_F(BrushTest, RefreshingKeepsAHandMoveAndTheUserFlagsWhenAsked)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush(0, true);
        // Keeps the half turn out of the placement whatever the system's facing.
        brush->alignToFacing = false;
        Ref<TileData> tile = brush->Paint(system, 2, 2);
        const TE::Vector3 placed = tile->gameObject->get_transform()->get_localPosition();
        tile->gameObject->get_transform()->set_localPosition(placed + TE::Vector3(0, 0.5f, 0));
        tile->SetUserFlag(3, true);

        // Forcing remakes the object, so the hand move has to be measured on the old object and
        // applied to the new one.
        brush->RefreshTile(system, 2, 2, RefreshFlag::kForce | RefreshFlag::kKeepManualOffset | RefreshFlag::kKeepFlags);
        EXPECT_EQ(placed + TE::Vector3(0, 0.5f, 0), tile->gameObject->get_transform()->get_localPosition()) << "the new object keeps the move";
        EXPECT_TRUE(tile->GetUserFlag(3));
        // The same refresh without the two keep flags: the position returns to the placement and
        // user flag 3 is lost.
        brush->RefreshTile(system, 2, 2, RefreshFlag::kForce);
        EXPECT_EQ(placed, tile->gameObject->get_transform()->get_localPosition());
        EXPECT_FALSE(tile->GetUserFlag(3));
        EXPECT_TRUE(brush->RefreshTile(system, 2, 2, 0).IsNull()) << "unforced and unchanged";
    }

    TEST_F(BrushTest, PlacementComposesCellScaleAndHalfTurnInOrder)
    {
        Ref<TileSystem> system = MakeSystem(8, 8, 4, 4, TE::Vector3(2, 3, 1));
        Ref<RecordingBrush> brush = MakeBrush(0, true);
        // With facing 1 no half turn is added, so apart from the scale nudge the result must equal
        // the cell matrix.
        system->facing = 1;
        Ref<TE::Transform> upright = brush->Paint(system, 1, 2)->gameObject->get_transform();
        const TE::Matrix4x4 cell = system->GetCellMatrix(1, 2, 1, 0, true);
        EXPECT_EQ(TileKitMath::GetPosition(cell), upright->get_localPosition());
        // Two axes pin down a rotation, and comparing them avoids failing on quaternions q and -q,
        // which differ in components but turn alike.
        for (const TE::Vector3 axis : { TE::Vector3(1, 0, 0), TE::Vector3(0, 1, 0) })
            EXPECT_EQ(TileKitMath::GetRotation(cell) * axis, upright->get_localRotation() * axis);
        const TE::Vector3 cellScale = TileKitMath::GetScale(cell);
        // Stepping towards 2 is an increase only while the cell scale is below 2.
        EXPECT_EQ(std::nextafter(cellScale.x, 2.0f), upright->get_localScale().x) << "one unit in the last place larger";
        EXPECT_EQ(std::nextafter(cellScale.y, 2.0f), upright->get_localScale().y);
        EXPECT_EQ(std::nextafter(cellScale.z, 2.0f), upright->get_localScale().z);
        EXPECT_TRUE(TE::Object::op_Equality(system->GetChunkFromTile(1, 2)->get_transform(), upright->get_parent()));

        system->facing = 0;
        Ref<TE::Transform> turned = brush->PaintRotated(system, 3, 3, 1)->gameObject->get_transform();
        EXPECT_EQ(TE::Vector3(0, 0, -1), turned->get_localRotation() * TE::Vector3(0, 0, 1)) << "turned half about up";
        // The half turn acts on the object's axis first: (1, 0, 0) becomes (-1, 0, 0), and the
        // clockwise quarter turn takes that to (0, 1, 0).
        EXPECT_EQ(TE::Vector3(0, 1, 0), turned->get_localRotation() * TE::Vector3(1, 0, 0)) << "after the quarter turn clockwise";

        brush->scaleMode = TileScaleMode::Custom;
        brush->customScale = TE::Vector3(2, 1, 1);
        Ref<TE::Transform> stretched = brush->PaintRotated(system, 5, 5, 1)->gameObject->get_transform();
        // The float comparison tolerates a few units in the last place, so the nudge made when
        // placing does not fail it.
        EXPECT_FLOAT_EQ(2.0f, stretched->get_localScale().x) << "the object's own first axis";
        EXPECT_FLOAT_EQ(1.0f, stretched->get_localScale().y);
        const TE::Vector3 firstAxis = stretched->get_localRotation() * TE::Vector3(1, 0, 0);
        EXPECT_EQ(TE::Vector3(0, 1, 0), firstAxis) << "a quarter turn clockwise and a half turn about up";

        TE::Vector3 position, scale;
        TE::Quaternion rotation;
        // A round trip: undoing a placement built without a prefab transform must leave the
        // neutral offset. Both calls need the same row, column and rotation for this to hold.
        Brush::CalculateLocalOffset(brush, system, 5, 5, 1, Brush::CalculatePlacement(brush, system, 5, 5, 1, nullptr), position, rotation, scale);
        EXPECT_EQ(TE::Vector3(), position);
        EXPECT_EQ(TE::Vector3(1, 1, 1), scale);
        EXPECT_EQ(TE::Vector3(1, 0, 0), rotation * TE::Vector3(1, 0, 0));
        EXPECT_EQ(TE::Vector3(0, 1, 0), rotation * TE::Vector3(0, 1, 0));
    }

    TEST_F(BrushTest, TileObjectsComeFromTheCurrentFactoryWhilePlaying)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->prefab = MakeGameObject("Crate");
        brush->overrideTag = true;
        brush->tag = Text("Finish");
        brush->overrideLayer = true;
        brush->layer = 9;
        Ref<CountingFactory> factory = New<CountingFactory>();
        // The current factory is state shared beyond this test, so it is kept here and put back at
        // the end.
        Ref<TileObjectFactory> previous = TileObjectFactories::get_Current();
        TileObjectFactories::set_Current(factory);

        Ref<TileData> tile = brush->Paint(system, 2, 3);
        EXPECT_EQ(1, factory->created);
        EXPECT_TRUE(tile == factory->lastTile);
        EXPECT_EQ("Finish", std::string(tile->gameObject->get_tag()->ToUTF8().c_str()));
        EXPECT_EQ(9, tile->gameObject->get_layer());
        system->EraseTile(2, 3);
        EXPECT_EQ(1, factory->destroyed);

        KitPlayMode::Override(false, true);
        // The fallback is exercised only while the edit-time slot is empty, so that is asserted
        // first.
        ASSERT_TRUE(TileObjectFactories::get_EditTime().IsNull());
        EXPECT_TRUE(TE::Object::op_Implicit(brush->Paint(system, 4, 4)->gameObject)) << "outside play mode an empty edit-time slot uses the current factory";
        EXPECT_EQ(2, factory->created);

        // Setting null does not leave the slot empty: reading it still gives a factory.
        TileObjectFactories::set_Current(nullptr);
        EXPECT_FALSE(TileObjectFactories::get_Current().IsNull()) << "falls back to the default";
        TileObjectFactories::set_Current(previous);
    }
}
