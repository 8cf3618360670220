// Tileset brushes: which tiles are procedural, the objects tiles get, their
// placement, colliders, tag and layer; and material remapping.
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // Source and target materials given straight.
    class FixedMappings : public ScriptObject, public MaterialMappings
    {
        TARVO_CLASS_NAMED(FixedMappings, ScriptObject, "FixedMappings", "TileMapTests", "TileMapTests.dll", MaterialMappings)
    public:
        Ref<Array<Ref<TE::Material>>> get_SourceMaterials() override { return sources; }
        Ref<Array<Ref<TE::Material>>> get_TargetMaterials() override { return targets; }
        // Both arrays are registered as public fields in SetUp. Pairing is by index, source 0 with
        // target 0, and the two may differ in length, which the mapping test uses.
        Ref<Array<Ref<TE::Material>>> sources;
        Ref<Array<Ref<TE::Material>>> targets;
    };

    // The array has exactly as many slots as the list has items, in the same order. A nullptr item
    // becomes an empty slot, which the failing draw at the end of this file depends on.
    Ref<Array<Ref<TE::Material>>> Materials(std::initializer_list<Ref<TE::Material>> items)
    {
        Ref<Array<Ref<TE::Material>>> array = Array<Ref<TE::Material>>::New(static_cast<int64_t>(items.size()));
        int32_t i = 0;
        for (const Ref<TE::Material>& item : items)
            array->Set(i++, item);
        return array;
    }

    class TilesetBrushTest : public TileMapTest
    {
    protected:
        // The base fixture is set up first. The registration sits in the initializer of a static,
        // so it runs once per process, when the first test of this fixture starts; later tests
        // just check the stored error count again. A class or field that fails to register
        // therefore stops every test of the fixture here.
        void SetUp() override
        {
            TileMapTest::SetUp();
            static const int32_t s_Registered = [] {
                ScriptRegistration r("TileMapTests.dll");
                r.Class<FixedMappings>("TileMapTests", "FixedMappings")
                    .Implements<MaterialMappings>()
                    .TARVO_FIELD(FixedMappings, sources, kFieldPublic)
                    .TARVO_FIELD(FixedMappings, targets, kFieldPublic);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Registered);
        }

        // The fields not set here keep their defaults: the brush follows the tileset's procedural
        // setting and has no collider, no prefab and no container. A test that needs a tile object
        // has to ask for it through one of those fields.
        static Ref<TilesetBrush> MakeTilesetBrush(const Ref<Tileset>& tileset, int32_t tileIndex)
        {
            Ref<TilesetBrush> brush = TE::ScriptableObject::CreateInstance<TilesetBrush>();
            brush->tileset = tileset;
            brush->tileIndex = tileIndex;
            return brush;
        }

        // The transform counts as a component too, so a bare object gives 1, not 0.
        static int32_t ComponentCount(const Ref<TE::GameObject>& object) { return object->GetComponents<TE::Component>()->GetLength(); }
    };

    TEST_F(TilesetBrushTest, TheProceduralModeFollowsOrOverridesTheTileset)
    {
        struct Case
        {
            bool tilesetProcedural;
            int32_t mode;
            bool procedural;
        };
        // Modes 0, 1 and 2 are the defined ones. Mode 7 stands for an undefined value and has to
        // give what mode 0 gives: true for a procedural tileset, false for the other.
        const Case cases[] = { { true, 0, true }, { false, 0, false }, { true, 2, false }, { false, 1, true }, { true, 7, true }, { false, 7, false } };
        Ref<TileSystem> system = MakeSystem(4, 4);
        for (const Case& c : cases)
        {
            Ref<Tileset> tileset = MakeTileset(4, 0.25f, MakeMaterial("atlas"));
            tileset->procedural = c.tilesetProcedural;
            Ref<TilesetBrush> brush = MakeTilesetBrush(tileset, 3);
            brush->proceduralMode = c.mode;
            // The same cell is used for all six cases, so it is emptied before painting; otherwise
            // a record left by the previous case could influence the result.
            system->EraseTile(0, 0);
            Ref<TileData> tile = brush->Paint(system, 0, 0);
            ASSERT_FALSE(tile.IsNull());
            EXPECT_EQ(c.procedural, tile->get_Procedural()) << c.tilesetProcedural << " " << c.mode;
            EXPECT_EQ(3, tile->tileIndex);
            // Compares the object itself, so the record has to refer to this pass's tileset and
            // not to an equal one from an earlier pass.
            EXPECT_EQ(tileset.GetObject(), tile->tileset.GetObject());
        }
    }

    TEST_F(TilesetBrushTest, TileObjectsShowTheCachedQuadAsStored)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<TE::Material> atlasMaterial = MakeMaterial("atlas");
        Ref<Tileset> tileset = MakeTileset(4, 0.25f, atlasMaterial);
        Ref<TE::Mesh> cached = tileset->GetTileMesh(2);
        // The quad of tile 2 is fetched first, then the cache is replaced by one of four slots
        // with just slot 2 filled. That gives the cases below a filled entry (2), an empty entry
        // (1) and indices outside the array (9 and -1).
        tileset->tileMeshes = Array<Ref<TE::Mesh>>::New(4);
        tileset->tileMeshes->Set(2, cached);

        struct Case
        {
            const char* name;
            int32_t mode, tileIndex;
            bool container, hasObject, hasFilter;
            TE::Mesh* mesh;
        };
        // An index inside the cache gets a filter and a renderer even when its entry is empty; the
        // filter then has no mesh. An index outside the cache still gets a tile object, but a bare
        // one. A procedural tile gets an object here only because the container is asked for, and
        // that object shows no mesh of its own.
        const Case cases[] = {
            { "procedural, bare", TilesetBrush::kProcedural, 2, false, false, false, nullptr },
            { "procedural in a container", TilesetBrush::kProcedural, 2, true, true, false, nullptr },
            { "cached quad", TilesetBrush::kNotProcedural, 2, false, true, true, static_cast<TE::Mesh*>(cached.GetObject()) },
            { "empty cache entry", TilesetBrush::kNotProcedural, 1, false, true, true, nullptr },
            { "past the cache", TilesetBrush::kNotProcedural, 9, false, true, false, nullptr },
            { "negative index", TilesetBrush::kNotProcedural, -1, false, true, false, nullptr },
        };
        int32_t column = 0;
        for (const Case& c : cases)
        {
            Ref<TilesetBrush> brush = MakeTilesetBrush(tileset, c.tileIndex);
            brush->proceduralMode = c.mode;
            brush->alwaysAddContainer = c.container;
            // Each case paints its own column of row 0, so no case meets the tile of another.
            Ref<TileData> tile = brush->Paint(system, 0, column++);
            ASSERT_FALSE(tile.IsNull()) << c.name;
            ASSERT_EQ(c.hasObject, TE::Object::op_Implicit(tile->gameObject)) << c.name;
            if (!c.hasObject)
                continue;
            Ref<TE::MeshFilter> filter = tile->gameObject->GetComponent<TE::MeshFilter>();
            EXPECT_EQ(c.hasFilter, TE::Object::op_Implicit(filter)) << c.name;
            // Three components are the transform, the mesh filter and the mesh renderer; one is
            // the transform alone. Counting them also catches a renderer added without a filter.
            EXPECT_EQ(c.hasFilter ? 3 : 1, ComponentCount(tile->gameObject)) << c.name;
            if (!c.hasFilter)
                continue;
            // Pointers are compared, so the empty cache entry is covered as well: its expected
            // mesh is null and the filter's mesh has to be null too.
            EXPECT_EQ(static_cast<ScriptObject*>(c.mesh), filter->get_sharedMesh().GetObject()) << c.name;
            EXPECT_EQ(atlasMaterial.GetObject(), tile->gameObject->GetComponent<TE::MeshRenderer>()->get_sharedMaterial().GetObject()) << c.name;
        }
        EXPECT_TRUE(tileset->tileMeshes->Get(1).IsNull()) << "the cache is not filled by tile objects";
    }

    TEST_F(TilesetBrushTest, CollidersTagLayerAndPlacementOfTileObjects)
    {
        // Width 2 and height 3 differ on purpose: with square cells the swap of the scale under a
        // quarter turn could not be seen.
        Ref<TileSystem> system = MakeSystem(8, 8, 4, 4, TE::Vector3(2, 3, 1));
        Ref<Tileset> tileset = MakeTileset(4, 0.25f, MakeMaterial("atlas"));
        struct Case
        {
            int32_t kind;
            bool box, box2D;
        };
        // Kind 1 gives the 3D box, kind 0 the 2D box and kind 5 neither. With kind 5 the tile
        // still has to get its object, because addCollider is set whatever the kind is.
        const Case cases[] = { { 1, true, false }, { 0, false, true }, { 5, false, false } };
        int32_t column = 0;
        for (const Case& c : cases)
        {
            Ref<TilesetBrush> brush = MakeTilesetBrush(tileset, 0);
            brush->proceduralMode = TilesetBrush::kProcedural;
            brush->addCollider = true;
            brush->colliderKind = c.kind;
            brush->layer = 4;
            brush->tag = Text("Player");
            // The last argument is the rotation, one quarter turn. The column is advanced here, so
            // the position check further down has to use column - 1.
            Ref<TileData> tile = brush->PaintRotated(system, 1, column++, 1);
            Ref<TE::GameObject> object = tile->gameObject;
            ASSERT_TRUE(TE::Object::op_Implicit(object)) << c.kind;
            EXPECT_EQ(c.box, TE::Object::op_Implicit(object->GetComponent<TE::BoxCollider>())) << c.kind;
            EXPECT_EQ(c.box2D, TE::Object::op_Implicit(object->GetComponent<TE::BoxCollider2D>())) << c.kind;
            EXPECT_EQ(4, object->get_layer()) << "without overrideLayer";
            EXPECT_EQ("Player", std::string(object->get_tag()->ToUTF8().c_str())) << "without overrideTag";
            Ref<TE::Transform> transform = object->get_transform();
            // The tile object hangs directly under its chunk, and columns 0 to 2 are all expected
            // under the chunk that holds column 0.
            EXPECT_EQ(system->GetChunkFromTile(1, 0)->get_transform().GetObject(), transform->get_parent().GetObject());
            EXPECT_EQ(system->LocalPositionFromTileIndex(1, column - 1, true), transform->get_localPosition());
            // The cell is 2 wide and 3 high. After a quarter turn the object's own x axis runs
            // along the cell's height, so its scale is (3, 2, 1) and it still fills the cell.
            EXPECT_EQ(TE::Vector3(3, 2, 1), transform->get_localScale()) << "the cell scale of a quarter turn";
            const TE::Quaternion expected = TileSystem::GetRotation(0, 1) * TileKitMath::get_HalfTurnAboutUp();
            // A quaternion and its negative are the same rotation, so the dot product may be 1 or
            // -1. Its absolute value is compared with 1, which accepts both signs.
            EXPECT_NEAR(1.0f, std::fabs(TE::Quaternion::Dot(expected, transform->get_localRotation())), 1e-5f);
        }
    }

    TEST_F(TilesetBrushTest, OnlyALoneChildIsPlacedAsThePrefab)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<TE::GameObject> prefab = MakeGameObject("Prefab");
        // A position far from the cell shows whether the prefab's own position leaks into the
        // placement of the copy.
        prefab->get_transform()->set_position(TE::Vector3(40, 50, 60));
        Ref<TilesetBrush> brush = MakeTilesetBrush(MakeTileset(4, 0.25f), 0);
        brush->proceduralMode = TilesetBrush::kProcedural;
        brush->attachPrefab = prefab;
        Ref<TileData> tile = brush->Paint(system, 2, 3);
        Ref<TE::Transform> object = tile->gameObject->get_transform();
        ASSERT_EQ(1, object->get_childCount());
        const TE::Vector3 placed = object->GetChild(0)->get_position();
        // Row 2, column 3 with cells of size 1 has its centre at x = 3 + 0.5 and y = -(2 + 0.5),
        // as rows run downwards. The prefab's 40 and 50 must not show up here.
        EXPECT_NEAR(3.5f, placed.x, 1e-4f);
        EXPECT_NEAR(-2.5f, placed.y, 1e-4f);

        Ref<TE::GameObject> second = MakeGameObject("Second");
        second->get_transform()->SetParent(object, false);
        // Both children get positions that no placement in this cell would produce, so a child
        // that was moved after all is noticed.
        second->get_transform()->set_localPosition(TE::Vector3(7, 7, 7));
        object->GetChild(0)->set_localPosition(TE::Vector3(9, 9, 9));
        Ref<TileContext> context = New<TileContext>();
        // The context names the same cell the tile was painted in, so the second placement differs
        // from the first in nothing but the number of children.
        context->Set(brush, system, 2, 3);
        brush->ApplyObjectTransforms(context, tile, brush);
        EXPECT_EQ(TE::Vector3(9, 9, 9), object->GetChild(0)->get_localPosition()) << "two children: neither is moved";
        EXPECT_EQ(TE::Vector3(7, 7, 7), second->get_transform()->get_localPosition());
    }

    TEST_F(TilesetBrushTest, MaterialMappingsApplyInOrderToActiveRenderers)
    {
        Ref<TE::Material> a = MakeMaterial("A"), b = MakeMaterial("B"), c = MakeMaterial("C"), d = MakeMaterial("D");
        Ref<FixedMappings> mappings = New<FixedMappings>();
        mappings->sources = Materials({ a, b });
        // One target for two sources: A has a partner at index 0, B has none at index 1 and D is
        // not a source at all. Only A may change.
        mappings->targets = Materials({ c });
        EXPECT_EQ(c.GetObject(), ImmediatePreview::RemapMaterial(mappings, a).GetObject());
        EXPECT_EQ(b.GetObject(), ImmediatePreview::RemapMaterial(mappings, b).GetObject()) << "no target for the second source";
        EXPECT_EQ(d.GetObject(), ImmediatePreview::RemapMaterial(mappings, d).GetObject());

        Ref<TE::GameObject> root = MakeGameObject("Root");
        Ref<TE::MeshRenderer> own = root->AddComponent<TE::MeshRenderer>();
        own->set_sharedMaterials(Materials({ a, d, b }));
        Ref<TE::GameObject> hidden = MakeGameObject("Hidden");
        hidden->get_transform()->SetParent(root->get_transform(), false);
        Ref<TE::MeshRenderer> inactive = hidden->AddComponent<TE::MeshRenderer>();
        inactive->set_sharedMaterial(a);
        hidden->SetActive(false);
        // The target of the first pair is now the source of the second. A slot holding A becomes B
        // and then C, so the pairs have to be applied one after another to the result so far, not
        // each to the original material.
        mappings->targets = Materials({ b, c });
        Brush::RemapMaterials(root, mappings);
        Ref<Array<Ref<TE::Material>>> after = own->get_sharedMaterials();
        EXPECT_EQ(c.GetObject(), after->Get(0).GetObject()) << "A to B, then B to C";
        EXPECT_EQ(d.GetObject(), after->Get(1).GetObject());
        EXPECT_EQ(c.GetObject(), after->Get(2).GetObject());
        EXPECT_EQ(a.GetObject(), inactive->get_sharedMaterial().GetObject()) << "inactive children are left alone";
        // The list of renderers is shared between calls, so it has to be empty again once the
        // remapping is done.
        EXPECT_EQ(0, ImmediatePreview::get_Renderers()->get_Count());
    }

    TEST_F(TilesetBrushTest, ThePreviewShowsTheTilesRectangleWithTheAtlasTexture)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<Tileset> tileset = MakeTileset(4, 0.25f, MakeMaterial("atlas"));
        Ref<TilesetBrush> brush = MakeTilesetBrush(tileset, 6);
        Ref<TileContext> context = New<TileContext>();
        context->Set(brush, system, 1, 1);
        Ref<TE::Material> preview = MakeMaterial("preview");
        // As a preview shader would, the material declares a main texture.
        ::Material* native = static_cast<::Material*>(Scripting::GetWrapperNativePtr(ToScriptingObject(preview.GetObject())));
        native->GetWritableSavedProperties().m_TexEnvs[TE::Shader::PropertyToID(Text("_MainTex"))];
        Ref<TileData> tile = ImmediatePreview::PreparePreviewTile(context, brush, 0);
        EXPECT_EQ(6, tile->tileIndex);

        brush->DrawPreview(context, tile, preview, brush);
        // Without an atlas texture the preview material has to stay as it was. This is checked
        // before the texture is made, as the later draw sets one.
        EXPECT_TRUE(preview->get_mainTexture().IsNull()) << "no atlas texture, no preview";

        ::Texture2D* texture = static_cast<::Texture2D*>(Object::Produce(::Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetName("atlas");
        tileset->atlasTexture = Cast<TE::Texture>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(texture)));
        brush->DrawPreview(context, tile, preview, brush);
        EXPECT_EQ(tileset->atlasTexture.GetObject(), preview->get_mainTexture().GetObject());
        // Tile 6 of four columns: row 1, column 2.
        Ref<Array<TE::Vector2>> uvs = ImmediatePreview::GetQuadMesh()->get_uv();
        // Tiles are 0.25 wide and high in texture space. Column 2 starts at u = 2 * 0.25 = 0.5.
        // Row 1 counts from the top while v counts from the bottom, so it covers v from 1 - 2 *
        // 0.25 = 0.5 to 0.75. Corner 0 is the lower left and corner 2 the upper right.
        EXPECT_EQ(TE::Vector2(0.5f, 0.5f), (*uvs)[0]);
        EXPECT_EQ(TE::Vector2(0.75f, 0.75f), (*uvs)[2]);
        // The test produced the native texture itself, so it also destroys it, after the last
        // check that reads it.
        DestroySingleObject(texture);
    }

    TEST_F(TilesetBrushTest, PreviewsMapSpriteRectanglesAndEmptyTheirListWhenADrawFails)
    {
        // Main textures go by interned property names.
        const int32_t mainTexture = TE::Shader::PropertyToID(Text("_MainTex"));
        EXPECT_NE(-1, mainTexture);
        EXPECT_EQ(mainTexture, TE::Shader::PropertyToID(Text("_MainTex")));
        EXPECT_NE(mainTexture, TE::Shader::PropertyToID(Text("_Color")));

        // Pixels are divided by the texture size: 32 / 64 = 0.5 for x and 16 / 64 = 0.25 for width
        // and height. These quotients are exact in binary, so the checks can compare without a
        // tolerance.
        const TE::Rect uv = ImmediatePreview::UvRectOf(TE::Rect(32, 0, 16, 16), 64, 64);
        EXPECT_EQ(0.5f, uv.m_XMin);
        EXPECT_EQ(0.0f, uv.m_YMin);
        EXPECT_EQ(0.25f, uv.m_Width);
        EXPECT_EQ(0.25f, uv.m_Height);
        Ref<TE::Mesh> quad = ImmediatePreview::GetQuadForUvRect(uv);
        Ref<Array<TE::Vector2>> uvs = quad->get_uv();
        EXPECT_EQ(TE::Vector2(0.5f, 0), (*uvs)[0]);
        EXPECT_EQ(TE::Vector2(0.75f, 0.25f), (*uvs)[2]);

        {
            // The draw is expected to log an error, so the capture has to permit errors while it
            // is in scope.
            LogCapture log(LogCapture::kAllowErrors);
            TE::Graphics::DrawMeshNow(quad, TE::Matrix4x4::get_identity());
            EXPECT_TRUE(log.ExpectMessage("DrawMesh requires material.SetPass before!", kLogTypeError)) << "no pass was activated";
        }

        Ref<TE::GameObject> root = MakeGameObject("Root");
        root->AddComponent<TE::MeshFilter>()->set_sharedMesh(quad);
        // One slot holding no material: the renderer has something to go through, but nothing to
        // draw it with.
        root->AddComponent<TE::MeshRenderer>()->set_sharedMaterials(Materials({ nullptr }));
        const std::string raised = Raised<NullReferenceException>([&] { ImmediatePreview::DrawHierarchy(nullptr, root->get_transform(), TE::Matrix4x4::get_identity(), nullptr); });
        EXPECT_NE("<none>", raised) << "an empty material slot fails the draw";
        // The exception leaves the draw halfway, yet the shared renderer list has to be empty.
        // Entries left behind would be picked up by the next preview or remapping.
        EXPECT_EQ(0, ImmediatePreview::get_Renderers()->get_Count());
    }
}
