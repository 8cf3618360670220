#pragma once
// The tile map's tests: a brush kind that records the refreshes it is asked
// for and makes one plain object per tile when told to, registered in
// "TileMapTests.dll", and a fixture that makes tile systems on the frame
// fixture's GameObjects.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "Tests/Support/GameFrameFixture.h"

namespace TileMapTests
{
    using namespace TileMapKit;
    namespace TE = TarvoEngine;
    using GameTests::Text;

    struct RefreshCall
    {
        int32_t row, column, flags;
        bool operator==(const RefreshCall&) const = default;
    };

    inline std::vector<RefreshCall>& RefreshCalls()
    {
        static std::vector<RefreshCall> s_Calls;
        return s_Calls;
    }

    // Paints tiles with its flags; with makeObjects set, each tile gets a
    // new empty object ("Tile") placed by the base placement.
    class RecordingBrush : public Brush
    {
        TARVO_CLASS_NAMED(RecordingBrush, Brush, "RecordingBrush", "TileMapTests", "TileMapTests.dll")
    public:
        bool makeObjects = false;
        bool raiseOnRefresh = false;
        // When set, tile objects are copies of it made by the factory.
        Ref<TE::GameObject> prefab;
        int32_t variations = 1;

        void PrepareTileData(const Ref<ITileContext>&, const Ref<TileData>& tile, int32_t variationIndex) override
        {
            tile->variationIndex = static_cast<uint8_t>(variationIndex == kChooseVariation ? 0 : variationIndex);
        }

        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override
        {
            if (TE::Object::op_Implicit(prefab))
                tile->gameObject = InstantiateTileObject(prefab, tile, context->get_TileSystem());
            else if (makeObjects)
                tile->gameObject = New<TE::GameObject>(Text("Tile"));
        }

        int32_t CountVariations(int32_t) override { return variations; }

        Ref<TileData> RefreshTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t refreshFlags) override
        {
            RefreshCalls().push_back({ row, column, refreshFlags });
            if (raiseOnRefresh)
                Raise(New<InvalidOperationException>(Text("refresh refused")));
            return Brush::RefreshTile(system, row, column, refreshFlags);
        }
    };

    // The message of the script exception of class E the body raises and the
    // parameter it names ("<none>" when nothing is raised).
    template<class E, class Body>
    std::string Raised(Body body)
    {
        try
        {
            body();
        }
        catch (E* exception)
        {
            HandledScriptException handled;
            if constexpr (std::is_base_of_v<ArgumentException, E>)
                return exception->GetParamName()->ToUTF8().c_str();
            else
                return exception->GetMessage()->ToUTF8().c_str();
        }
        return "<none>";
    }

    // A recording brush that joins with its neighbours as its settings say.
    class JoiningBrush : public RecordingBrush, public CoalescingSettings
    {
        TARVO_CLASS_NAMED(JoiningBrush, RecordingBrush, "JoiningBrush", "TileMapTests", "TileMapTests.dll", CoalescingSettings)
    public:
        void Ctor() { groups = New<HashSet<int32_t>>(); }
        CoalesceMode get_Coalesce() override { return mode; }
        void set_Coalesce(CoalesceMode value) override { mode = value; }
        bool get_CoalesceWithRotated() override { return withRotated; }
        void set_CoalesceWithRotated(bool value) override { withRotated = value; }
        bool get_CoalesceWithBorder() override { return withBorder; }
        void set_CoalesceWithBorder(bool value) override { withBorder = value; }
        Ref<HashSet<int32_t>> get_CoalescingGroups() override { return groups; }

        CoalesceMode mode = CoalesceMode::Own;
        bool withRotated = false;
        bool withBorder = false;
        Ref<HashSet<int32_t>> groups;
    };

    inline void EnsureTestClassesRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r("TileMapTests.dll");
            r.Class<RecordingBrush>("TileMapTests", "RecordingBrush").TARVO_FIELD(RecordingBrush, prefab, kFieldPublic);
            r.Class<JoiningBrush>("TileMapTests", "JoiningBrush").Implements<CoalescingSettings>().TARVO_FIELD(JoiningBrush, groups, kFieldPublic);
            MonoScript::CreateForClass(RecordingBrush::StaticClass());
            MonoScript::CreateForClass(JoiningBrush::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class TileMapTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            EnsureTestClassesRegistered();
            KitPlayMode::Override(true, false);
            RefreshCalls().clear();
        }

        void TearDown() override { KitPlayMode::ClearOverride(); }

        Ref<TileSystem> MakeSystem(int32_t rows, int32_t columns, int32_t chunkWidth = 4, int32_t chunkHeight = 4, TE::Vector3 tileSize = TE::Vector3(1, 1, 1))
        {
            Ref<TileSystem> system = MakeComponent<TileSystem>("Map");
            system->Initialize(rows, columns, chunkWidth, chunkHeight, tileSize);
            return system;
        }

        // A material made natively (no shader), through its script wrapper.
        static Ref<TE::Material> MakeMaterial(const char* name)
        {
            ::Material* material = ::Material::CreateMaterial(nullptr, 0);
            material->SetName(name);
            return Cast<TE::Material>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(material)));
        }

        // An atlas of columns tiles a row, each a square of size in texture
        // coordinates with no gap, offset or inset.
        static Ref<Tileset> MakeTileset(int32_t columns, float size, const Ref<TE::Material>& material = nullptr)
        {
            Ref<Tileset> tileset = TE::ScriptableObject::CreateInstance<Tileset>();
            tileset->columns = columns;
            tileset->tileIncrementX = tileset->tileIncrementY = size;
            tileset->tileUvWidth = tileset->tileUvHeight = size;
            tileset->atlasMaterial = material;
            return tileset;
        }

        static Ref<RecordingBrush> MakeBrush(int32_t flags = 0, bool makeObjects = false)
        {
            Ref<RecordingBrush> brush = TE::ScriptableObject::CreateInstance<RecordingBrush>();
            brush->tileFlags = flags;
            brush->makeObjects = makeObjects;
            return brush;
        }
    };
}
