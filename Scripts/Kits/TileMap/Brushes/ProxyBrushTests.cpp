// Proxy brushes (forwarding, flags, joining as the proxy, post-processing
// order, reverting to the target, refused and loaded loops), empty-object
// brushes and the typed brush views of tile records.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/Brushes/EmptyObjectBrush.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/Brushes/ProxyBrush.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // Remembers the transform brush its placement is handed.
    class TarvoPlacementProbe : public RecordingBrush
    {
        TARVO_CLASS_NAMED(TarvoPlacementProbe, RecordingBrush, "TarvoPlacementProbe", "TileMapTests", "TileMapTests.dll")
    public:
        // Stores the brush without calling the base method, so a test can call this hook with an
        // empty tile record and look only at what was passed on.
        void ApplyObjectTransforms(const Ref<ITileContext>&, const Ref<TileData>&, const Ref<Brush>& transformBrush) override { placedWith = transformBrush; }
        Ref<Brush> placedWith;
    };

    // Builds one side of a material mapping; a test sets one such array as sources and another as
    // targets.
    Ref<Array<Ref<TE::Material>>> OneMaterial(const Ref<TE::Material>& material)
    {
        Ref<Array<Ref<TE::Material>>> array = Array<Ref<TE::Material>>::New(1);
        array->Set(0, material);
        return array;
    }

    class ProxyBrushTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // The static local runs its lambda once, although SetUp runs before each test, so the
            // probe class is registered a single time.
            static const int32_t s_Registered = [] {
                ScriptRegistration r("TileMapTests.dll");
                r.Class<TarvoPlacementProbe>("TileMapTests", "TarvoPlacementProbe").TARVO_FIELD(TarvoPlacementProbe, placedWith, kFieldPublic);
                MonoScript::CreateForClass(TarvoPlacementProbe::StaticClass());
                return r.GetErrorCount();
            }();
            // The error count is kept in the static, so a failed registration stops each test of
            // this fixture and not just the first.
            ASSERT_EQ(0, s_Registered);
        }

        // Sets the target through set_Target, so the loop check applies here as well. All proxies
        // made here share one name, which the expected error texts contain.
        static Ref<ProxyBrush> MakeProxy(const Ref<Brush>& target)
        {
            Ref<ProxyBrush> proxy = TE::ScriptableObject::CreateInstance<ProxyBrush>();
            proxy->set_name(Text("Stand-in"));
            proxy->set_Target(target);
            return proxy;
        }

        // An orientation brush with the lone mask and the four single
        // sides, each showing the prefab.
        Ref<OrientationBrush> MakeSideBrush(const Ref<TE::GameObject>& prefab)
        {
            Ref<OrientationBrush> brush = TE::ScriptableObject::CreateInstance<OrientationBrush>();
            // Mask 0x00 serves a tile with no joined neighbour, the first of the two masks the
            // joining test expects.
            brush->AddOrientation(0x00)->AddVariation(prefab);
            // The group's first entry (0x40) gets the prefab, and the
            // others copy it from there.
            Ref<TileOrientation> sides = brush->AddOrientation(0x02, true);
            sides->AddVariation(prefab);
            // Uses the mask of the returned entry and not 0x02, because the entry that holds the
            // prefab is the first of its group and carries a different mask.
            brush->SyncRotatedVariations(sides->mask);
            brush->set_FallbackMode(OrientationFallback::DefaultOnly);
            return brush;
        }
    };

    TEST_F(ProxyBrushTest, FlagsComeFromTheTargetUnlessOverriddenAndNoTargetPaintsNothing)
    {
        Ref<RecordingBrush> target = MakeBrush(TileFlag::kSolid | 0x4);
        Ref<ProxyBrush> proxy = MakeProxy(target);
        // Written to the field directly, since set_TileFlags would drop the value while
        // overrideFlags is off.
        proxy->tileFlags = 0x1;
        EXPECT_EQ(TileFlag::kSolid | 0x4, proxy->get_TileFlags());
        proxy->SetUserFlag(1, false);
        EXPECT_EQ(TileFlag::kSolid | 0x4, proxy->get_TileFlags()) << "setting is ignored without override flags";
        // Clearing user flag 1 would have turned 0x1 into 0, so the unchanged field shows that the
        // setter did nothing.
        EXPECT_EQ(0x1, proxy->tileFlags);
        proxy->overrideFlags = true;
        EXPECT_EQ(0x1, proxy->get_TileFlags());
        proxy->SetUserFlag(2, true);
        // User flag 2 is bit 0x2, so 0x1 becomes 0x3 now that the override lets the setter
        // through.
        EXPECT_EQ(0x3, proxy->get_TileFlags());

        Ref<TileSystem> system = MakeSystem(4, 4);
        proxy->Paint(system, 1, 1);
        EXPECT_EQ(proxy.GetObject(), system->GetTile(1, 1)->brush.GetObject()) << "tiles record the proxy";

        // A null target passes set_Target without a chain check, which gives a proxy that has
        // nothing to forward to.
        Ref<ProxyBrush> orphan = MakeProxy(nullptr);
        EXPECT_EQ(0, orphan->get_TileFlags());
        EXPECT_TRUE(orphan->GetNthMaterial(0).IsNull());
        // Flags and materials have an answer without a target, but painting needs one and must
        // raise.
        EXPECT_NE("<none>", Raised<NullReferenceException>([&] { orphan->Paint(system, 2, 2); }));
        EXPECT_TRUE(system->GetTileOrNull(2, 2).IsNull()) << "the paint is abandoned";
    }

    TEST_F(ProxyBrushTest, TargetsThatLeadBackAreRefusedAndLoadedLoopsCountAsNoTarget)
    {
        Ref<RecordingBrush> plain = MakeBrush();
        Ref<ProxyBrush> first = MakeProxy(plain);
        // The shortest loop: the chain walk starts at the proxy itself and matches on its first
        // comparison. The expected text is the parameter name given to the exception.
        EXPECT_EQ("value", Raised<ArgumentException>([&] { first->set_Target(first); }));
        // Allowed, because first leads to a plain brush and the chain ends there.
        Ref<ProxyBrush> second = MakeProxy(first);
        // A loop of two: the walk starts at second, steps to first and finds the proxy whose
        // target is being set.
        EXPECT_EQ("value", Raised<ArgumentException>([&] { first->set_Target(second); }));
        EXPECT_EQ(plain.GetObject(), first->get_Target().GetObject()) << "a refused target changes nothing";

        // As loaded data would hold it: the fields loop.
        first->target = second;
        Ref<TileSystem> system = MakeSystem(4, 4);
        // The errors logged below are expected, so the capture has to allow them.
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_NE("<none>", Raised<NullReferenceException>([&] { first->Paint(system, 1, 1); }));
        // Each proxy keeps its own loopReported, so second logs an error too although first has
        // already reported the same ring.
        EXPECT_NE("<none>", Raised<NullReferenceException>([&] { second->Paint(system, 1, 1); }));
        // Asks first for its target again after its error was logged; it answers as if it had none
        // and adds no message.
        EXPECT_EQ(0, first->get_TileFlags());
        EXPECT_TRUE(log.ExpectMessage("The targets of the proxy brush 'Stand-in' lead back to it; it paints as a brush without target.", kLogTypeError));
        // The same text is expected twice because both proxies bear the name given by MakeProxy.
        EXPECT_TRUE(log.ExpectMessage("The targets of the proxy brush 'Stand-in' lead back to it; it paints as a brush without target.", kLogTypeError));
        EXPECT_EQ(2u, log.GetMessages().size()) << "one error for each proxy of the loop";
    }

    TEST_F(ProxyBrushTest, AProxyJoinsOnlyWithTilesItPaintedItself)
    {
        // The side brush has orientations for both masks this test expects, 0x00 and 0x02.
        Ref<OrientationBrush> target = MakeSideBrush(MakeGameObject("Prefab"));
        Ref<ProxyBrush> proxy = MakeProxy(target);
        Ref<TileSystem> system = MakeSystem(4, 4);
        // Coordinates are row, then column: this tile lies directly to the right of the proxy's
        // tile at (1, 1).
        target->Paint(system, 1, 2);
        proxy->Paint(system, 1, 1);
        // The proxy forwards to the very brush that painted the neighbour, yet the mask stays
        // empty, since joining compares the recorded brushes and this tile records the proxy.
        EXPECT_EQ(0x00, system->GetTile(1, 1)->orientationMask) << "the target's own tile is another brush";
        proxy->Paint(system, 2, 1);
        // Bit 0x02 stands for the tile above, here (1, 1). The target's tile at (1, 2) touches
        // this one diagonally and adds no bit.
        EXPECT_EQ(0x02, system->GetTile(2, 1)->orientationMask) << "joined with the proxy's tile above";
        EXPECT_EQ(proxy.GetObject(), system->GetTile(2, 1)->brush.GetObject());
    }

    TEST_F(ProxyBrushTest, PostProcessingRunsTheTargetsThenTheProxysOwnAndPlacementPassesTheTarget)
    {
        Ref<TE::Material> a = MakeMaterial("A"), b = MakeMaterial("B"), c = MakeMaterial("C");
        Ref<TE::GameObject> prefab = MakeGameObject("Prefab");
        // The prefab starts with material A, which only the target's mapping knows; the proxy's
        // mapping starts from B.
        prefab->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(a);
        Ref<OrientationBrush> target = MakeSideBrush(prefab);
        target->materialSources = OneMaterial(a);
        target->materialTargets = OneMaterial(b);
        target->overrideLayer = true;
        target->layer = 3;
        Ref<ProxyBrush> proxy = MakeProxy(target);
        // Taking B as the source makes the order visible. Target first gives A to B to C; proxy
        // first would find no B, and the object would end up with B.
        proxy->set_SourceMaterials(OneMaterial(b));
        proxy->set_TargetMaterials(OneMaterial(c));
        proxy->overrideLayer = true;
        proxy->layer = 5;
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<TE::GameObject> object = proxy->Paint(system, 1, 1)->gameObject;
        ASSERT_TRUE(TE::Object::op_Implicit(object));
        EXPECT_EQ(c.GetObject(), object->GetComponent<TE::MeshRenderer>()->get_sharedMaterial().GetObject()) << "A to B by the target, B to C by the proxy";
        // Both brushes override the layer, so the later step wins: 5 from the proxy and not 3 from
        // the target.
        EXPECT_EQ(5, object->get_layer());

        struct Case
        {
            bool overrideTransforms;
            // True when the probe should be handed itself as the transform brush, false when it
            // should be handed the proxy.
            bool targetPlaces;
        } cases[] = { { false, true }, { true, false } };
        for (const Case& c : cases)
        {
            Ref<TarvoPlacementProbe> probe = TE::ScriptableObject::CreateInstance<TarvoPlacementProbe>();
            Ref<ProxyBrush> placing = MakeProxy(probe);
            placing->overrideTransforms = c.overrideTransforms;
            Ref<TileContext> context = New<TileContext>();
            context->Set(placing, system, 2, 2);
            // Calls the hook directly with the proxy as transform brush, the one case in which the
            // proxy may swap in its target.
            placing->ApplyObjectTransforms(context, New<TileData>(), placing);
            // The cast gives both branches a common pointer type; the probe and the proxy are
            // sibling classes, and the conditional would not compile without it.
            ScriptObject* expected = c.targetPlaces ? static_cast<ScriptObject*>(probe.GetObject()) : placing.GetObject();
            EXPECT_EQ(expected, probe->placedWith.GetObject()) << "override transforms " << c.overrideTransforms;
        }
    }

    TEST_F(ProxyBrushTest, RevertingTakesTheListedSettingsAndTheCoalescingOfTheTarget)
    {
        // An auto-join brush is used because it carries coalescing settings, so the revert runs
        // through the whole of CopyCoalescingFromTarget.
        Ref<AutoJoinBrush> target = TE::ScriptableObject::CreateInstance<AutoJoinBrush>();
        target->isStatic = true;
        target->hideFromPreview = true;
        target->showInPalette = false;
        target->scaleMode = TileScaleMode::Custom;
        target->customScale = TE::Vector3(2, 3, 4);
        target->applyPrefabTransform = true;
        target->group = 9;
        target->category = Text("Walls");
        // The layer and the facing setting differ from what the proxy should still have
        // afterwards, 0 and true, so copying either by mistake would show.
        target->layer = 4;
        target->alignToFacing = false;
        target->coalescing = CoalesceMode::Groups;
        target->get_CoalescingGroups()->Add(6);
        target->coalescingWithRotated = true;
        target->coalescingWithBorder = true;
        Ref<ProxyBrush> proxy = MakeProxy(target);
        // All four overrides are switched on first, as the revert could not be seen to clear them
        // otherwise.
        proxy->overrideTag = proxy->overrideLayer = proxy->overrideTransforms = proxy->overrideFlags = true;
        proxy->tag = Text("Finish");
        // A group the target lacks. The later count of 1 with 6 present proves that the old groups
        // were removed and not merged.
        proxy->get_CoalescingGroups()->Add(1);
        proxy->RevertToTarget();
        EXPECT_FALSE(proxy->overrideTag || proxy->overrideLayer || proxy->overrideTransforms || proxy->overrideFlags);
        EXPECT_EQ("Finish", std::string(proxy->tag->ToUTF8().c_str())) << "the tag text stays";
        EXPECT_TRUE(proxy->isStatic && proxy->hideFromPreview && proxy->applyPrefabTransform);
        EXPECT_FALSE(proxy->showInPalette);
        EXPECT_EQ(TileScaleMode::Custom, proxy->scaleMode);
        EXPECT_EQ(TE::Vector3(2, 3, 4), proxy->customScale);
        EXPECT_EQ(9, proxy->group);
        // Compares the objects and not the text: the proxy takes over the target's string
        // reference.
        EXPECT_EQ(target->category.GetObject(), proxy->category.GetObject());
        EXPECT_EQ(0, proxy->layer) << "not copied";
        EXPECT_TRUE(proxy->alignToFacing) << "not copied";
        EXPECT_EQ(CoalesceMode::Groups, proxy->coalescing);
        EXPECT_EQ(1, proxy->get_CoalescingGroups()->get_Count());
        EXPECT_TRUE(proxy->get_CoalescingGroups()->Contains(6));
        EXPECT_TRUE(proxy->coalescingWithRotated && proxy->coalescingWithBorder);

        // A target that does not coalesce: own mode, no groups, with-border
        // kept.
        proxy->set_Target(MakeBrush());
        // Called on its own, so only the coalescing part runs against the new target.
        proxy->CopyCoalescingFromTarget();
        EXPECT_EQ(CoalesceMode::Own, proxy->coalescing);
        EXPECT_EQ(0, proxy->get_CoalescingGroups()->get_Count());
        EXPECT_FALSE(proxy->coalescingWithRotated);
        // Still true from the revert above, because this path returns before the border setting is
        // written.
        EXPECT_TRUE(proxy->coalescingWithBorder);
    }

    TEST_F(ProxyBrushTest, EmptyObjectBrushesMakeAnObjectOnlyForAColliderOrWhenAlwaysAsked)
    {
        // The first three fields set up the brush; the last three say whether an object, a 3D box
        // and a 2D box are expected.
        struct Case
        {
            bool addCollider;
            int32_t colliderKind;
            bool alwaysCreate;
            bool object, box3D, box2D;
        } cases[] = {
            { false, 1, false, false, false, false },
            { false, 1, true, true, false, false },
            { true, 1, false, true, true, false },
            { true, 0, false, true, false, true },
            { true, 5, false, true, false, false },
        };
        // Eight columns leave room for the five cases, each painted in row 0 in a column of its
        // own.
        Ref<TileSystem> system = MakeSystem(4, 8);
        int32_t column = 0;
        for (const Case& c : cases)
        {
            Ref<EmptyObjectBrush> brush = TE::ScriptableObject::CreateInstance<EmptyObjectBrush>();
            EXPECT_EQ(TileScaleMode::UseCellSize, brush->scaleMode);
            brush->addCollider = c.addCollider;
            brush->colliderKind = c.colliderKind;
            brush->alwaysCreate = c.alwaysCreate;
            // The increment takes effect after the column is passed, so from here on column is one
            // more than the painted one. The trace shows that higher number, and the context below
            // subtracts 1 again.
            Ref<TileData> tile = brush->Paint(system, 0, column++);
            // A tile record is expected in every case, even when the brush makes no object for it.
            ASSERT_FALSE(tile.IsNull());
            SCOPED_TRACE(column);
            EXPECT_EQ(c.object, TE::Object::op_Implicit(tile->gameObject));
            EXPECT_EQ(c.object, tile->get_HasGameObject());
            // The checks below read the tile's object, which the first case does not have.
            if (!c.object)
                continue;
            // Kind 1 gives the 3D box and kind 0 the 2D one. Kind 5 gives neither, though the
            // object is still made because a collider was asked for.
            EXPECT_EQ(c.box3D, !tile->gameObject->GetComponent<TE::BoxCollider>().IsNull());
            EXPECT_EQ(c.box2D, !tile->gameObject->GetComponent<TE::BoxCollider2D>().IsNull());
            Ref<TileContext> context = New<TileContext>();
            context->Set(brush, system, 0, column - 1);
            // The position starts at 5, 5, 5, so reading zero afterwards proves that the call
            // wrote it.
            TE::Vector3 position(5, 5, 5), scale;
            TE::Quaternion rotation;
            // The brush answers false and still fills in neutral values, a zero offset and a scale
            // of 1, so the outputs are defined either way.
            EXPECT_FALSE(brush->CalculateManualOffset(context, tile, tile->gameObject->get_transform(), position, rotation, scale, brush));
            EXPECT_EQ(TE::Vector3(0, 0, 0), position);
            EXPECT_EQ(TE::Vector3(1, 1, 1), scale);
        }
    }

    TEST_F(ProxyBrushTest, TypedViewsAnswerTheirKind)
    {
        Ref<TilesetBrush> tileset = TE::ScriptableObject::CreateInstance<TilesetBrush>();
        Ref<AutoJoinBrush> autoJoin = TE::ScriptableObject::CreateInstance<AutoJoinBrush>();
        Ref<OrientationBrush> orientation = TE::ScriptableObject::CreateInstance<OrientationBrush>();
        // No target is needed, since the typed view depends on the proxy itself and not on what it
        // stands for.
        Ref<ProxyBrush> proxy = MakeProxy(nullptr);
        struct Case
        {
            // The brush put into the record, followed by whether each typed view should return
            // something for it. The last two rows expect nothing, one for a brush of another kind
            // and one for no brush.
            Ref<Brush> brush;
            bool asTileset, asAutoJoin, asOrientation, asProxy;
        };
        const Case cases[] = {
            { tileset, true, false, false, false },
            { autoJoin, false, true, false, false }, // derives from the tileset brush
            { orientation, false, false, true, false },
            { proxy, false, false, false, true },
            { MakeBrush(), false, false, false, false },
            { nullptr, false, false, false, false },
        };
        // One record serves all cases; replacing its brush is enough, so the views must answer for
        // the current brush.
        Ref<TileData> tile = New<TileData>();
        for (const Case& c : cases)
        {
            tile->brush = c.brush;
            // The last case has no brush, so its class name must not be read for the trace.
            SCOPED_TRACE(c.brush.IsNull() ? "none" : c.brush->GetClass()->name);
            EXPECT_EQ(c.asTileset, !tile->get_TilesetBrush().IsNull());
            EXPECT_EQ(c.asAutoJoin, !tile->get_AutoJoinBrush().IsNull());
            EXPECT_EQ(c.asOrientation, !tile->get_OrientationBrush().IsNull());
            EXPECT_EQ(c.asProxy, !tile->get_ProxyBrush().IsNull());
        }
    }
}
