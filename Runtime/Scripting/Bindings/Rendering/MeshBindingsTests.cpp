// The Mesh internal calls over a native mesh, called as the script class
// calls them: channels and triangles written through script arrays, and the
// refusals that log instead of raising.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::Color;
    using TarvoEngine::Color32;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    // Calls are looked up by full signature here, while registration gives just the class and
    // method name. The self argument is not part of the signature, but is passed first.
    constexpr const char* kSetChannel =
        "TarvoEngine.Mesh::SetArrayForChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/InternalVertexChannelType,System.Int32,System.Array,System.Int32)";
    constexpr const char* kSetTriangles = "TarvoEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)";
    constexpr const char* kGetIndices = "TarvoEngine.Mesh::GetIndicesImpl(System.Int32)";
    constexpr const char* kSubMeshCount = "TarvoEngine.Mesh::set_subMeshCount(System.Int32)";

    // Gives each test its own named native mesh and the script wrapper for it. Tests act through
    // the wrapper and check the result on the native mesh, so both sides of a call are covered.
    class MeshBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The calls have to be registered before a test can look them up by signature.
            RegisterMeshBindings();
            mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
            // The expected messages quote this name, so changing it means changing them as well.
            mesh->SetName("tarvo_grid");
            wrapper = ToScriptObject(Scripting::GetScriptingWrapper(mesh));
        }
        // Destroys just the fixture's mesh; tests that create game objects or further meshes
        // destroy those themselves.
        void TearDown() override { DestroySingleObject(mesh); }

        // Builds a script array from literal values, so the element class and size that the
        // bindings check come from T.
        template<class T>
        static Ref<Array<T>> Values(std::initializer_list<T> items)
        {
            Ref<Array<T>> array = Array<T>::New(static_cast<int64_t>(items.size()));
            int32_t i = 0;
            for (T item : items)
                (*array)[i++] = item;
            return array;
        }

        void SetChannel(int32_t channel, int32_t format, int32_t dim, ScriptObject* values, int32_t count)
        {
            // The function type spelled out here must match the bound function parameter by
            // parameter, with the wrapper in the place of self.
            CallInternal<void(ScriptObject*, int32_t, int32_t, int32_t, ScriptObject*, int32_t)>(kSetChannel, wrapper, channel, format, dim, values, count);
        }
        // Channel 0 is the position channel, given as three floats per vertex.
        void SetPositions(const Ref<Array<Vector3>>& positions, int32_t count) { SetChannel(0, 0, 3, positions.GetObject(), count); }
        bool SetTriangles(int32_t submesh, ScriptObject* triangles, int32_t count)
        {
            // The final true asks for the bounds to be calculated; no test here varies it.
            return CallInternal<bool(ScriptObject*, int32_t, ScriptObject*, int32_t, bool)>(kSetTriangles, wrapper, submesh, triangles, count, true);
        }
        // The third vertex has x = 1, which is element 6 when the positions are read as flat
        // floats. The refusal test uses it to see whether the data changed.
        static Ref<Array<Vector3>> Triangle() { return Values<Vector3>({ { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }); }

        // Reads the indices back through the internal call, so a submesh out of bounds shows up as
        // an empty vector.
        std::vector<int32_t> Indices(int32_t submesh)
        {
            Ref<Array<int32_t>> indices = Ref<Array<int32_t>>::FromObject(CallInternal<ScriptObject*(ScriptObject*, int32_t)>(kGetIndices, wrapper, submesh));
            std::vector<int32_t> out;
            for (int32_t i = 0; i < indices->GetLength(); ++i)
                out.push_back((*indices)[i]);
            return out;
        }

        Mesh* mesh = nullptr;
        ScriptObject* wrapper = nullptr;
    };

    TEST_F(MeshBindingsTest, TrianglesOfAFreshMeshGoToItsOnlySubmesh)
    {
        SetPositions(Triangle(), 3);
        EXPECT_EQ(3u, mesh->GetVertexCount());
        // Removing the submeshes first shows that -1 brings one back instead of relying on one
        // being there.
        mesh->SetSubMeshCount(0);
        EXPECT_TRUE(SetTriangles(-1, Values<int32_t>({ 0, 1, 2 }).GetObject(), 3));
        EXPECT_EQ(1u, mesh->GetSubMeshCount());
        EXPECT_EQ((std::vector<int32_t>{ 0, 1, 2 }), Indices(0));
        // Index 1 is just past the single submesh and gives an empty array, not a null one.
        EXPECT_TRUE(Indices(1).empty());
    }

    TEST_F(MeshBindingsTest, RefusalsLogAndChangeNothing)
    {
        SetPositions(Triangle(), 3);
        // Opened after the valid setup, with errors allowed, because the calls below are meant to
        // log them.
        LogCapture log(LogCapture::kAllowErrors);
        CallInternal<void(ScriptObject*, int32_t)>(kSubMeshCount, wrapper, -1);
        EXPECT_TRUE(log.ExpectMessage("subMeshCount can't be set to negative value", kLogTypeError));
        // The mesh had one submesh to begin with, so the refused -1 left the count as it was.
        EXPECT_EQ(1u, mesh->GetSubMeshCount());

        // From here on the mesh is unreadable. RecalculateNormals tests that flag itself, while
        // the PrintError calls log whatever its state.
        mesh->SetIsReadable(false);
        EXPECT_FALSE(CallInternal<bool(ScriptObject*)>("TarvoEngine.Mesh::get_canAccess()", wrapper));
        // Channel 0 is turned into the word "vertices" in the expected message.
        CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.Mesh::PrintErrorCantAccessMesh(TarvoEngine.Mesh/InternalShaderChannel)", wrapper, 0);
        EXPECT_TRUE(log.ExpectMessage("Not allowed to access vertices on mesh 'tarvo_grid' (isReadable is false; Read/Write must be enabled in import settings)", kLogTypeError));
        CallInternal<void(ScriptObject*)>("TarvoEngine.Mesh::RecalculateNormals()", wrapper);
        EXPECT_TRUE(log.ExpectMessage("Not allowed to call RecalculateNormals() on mesh 'tarvo_grid'", kLogTypeError));
        CallInternal<void(ScriptObject*)>("TarvoEngine.Mesh::PrintErrorBadSubmeshIndexIndices()", wrapper);
        EXPECT_TRUE(log.ExpectMessage("Failed getting indices. Submesh index is out of bounds.", kLogTypeError));
    }

    // Channel values whose count or element size does not fit what the
    // setter reads are refused with the mesh named; the mesh keeps its data.
    TEST_F(MeshBindingsTest, ChannelValuesThatDoNotFitTheChannelAreRefused)
    {
        SetPositions(Triangle(), 3);
        // Channel 2 with format 2 is packed colours, four bytes each; the dimension plays no part.
        // The third colour's red value of 9 is the marker checked after each refusal.
        SetChannel(2, 2, 1, Values<Color32>({ { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 } }).GetObject(), 3);
        struct Case
        {
            const char* name;
            int32_t channel, format, dim;
            ScriptObject* values;
            int32_t count;
            const char* message;
        };
        // The first two cases fail on the count: 3 against a length of 2, and a negative one. The
        // others pass it and fail on the element size. Nine floats, for instance, do hold three
        // positions, but their elements are 4 bytes and the channel takes 12.
        const Case cases[] = {
            { "two positions given as three", 0, 0, 3, Values<Vector3>({ { 9, 9, 9 }, { 9, 9, 9 } }).GetObject(), 3,
                "Failed setting vertices on mesh 'tarvo_grid': the count 3 is outside the array's length 2." },
            { "a negative count", 1, 0, 3, Values<Vector3>({ { 0, 0, 1 } }).GetObject(), -1,
                "Failed setting normals on mesh 'tarvo_grid': the count -1 is outside the array's length 1." },
            { "positions from a float array", 0, 0, 3, Values<float>({ 9, 9, 9, 9, 9, 9, 9, 9, 9 }).GetObject(), 3,
                "Failed setting vertices on mesh 'tarvo_grid': the array's elements have 4 bytes, the channel takes 12." },
            { "32-bit colours from float colours", 2, 2, 1, Values<Color>({ { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } }).GetObject(), 3,
                "Failed setting colors on mesh 'tarvo_grid': the array's elements have 16 bytes, the channel takes 4." },
            { "three-float uvs from two-float vectors", 5, 0, 3, Values<Vector2>({ { 1, 1 }, { 1, 1 }, { 1, 1 } }).GetObject(), 3,
                "Failed setting uv3 on mesh 'tarvo_grid': the array's elements have 8 bytes, the channel takes 12." },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A fresh capture for each case, so a message from an earlier case cannot satisfy this
            // one.
            LogCapture log(LogCapture::kAllowErrors);
            SetChannel(c.channel, c.format, c.dim, c.values, c.count);
            EXPECT_TRUE(log.ExpectMessage(c.message, kLogTypeError));
            // An assertion that stops the test, because the buffers below have room for exactly
            // three vertices.
            ASSERT_EQ(3u, mesh->GetVertexCount());
            float positions[9];
            mesh->GetChannelAsFloats(kVertexChannelVertex, 3, positions);
            // The refused position arrays are filled with 9, so a write that got through would
            // show here in place of 1.
            EXPECT_EQ(1.0f, positions[6]);
            // Script channel 5 maps to the third native uv set, which must still be absent after
            // the refused uv array.
            EXPECT_EQ(0, mesh->GetVertexData().GetChannel(kVertexChannelTexCoord2).dimension);
            ColorRGBA32 colors[3];
            mesh->GetColors32(colors);
            EXPECT_EQ(9, colors[2].r);
        }

        // The same channel and dimension as the refused uv case, now with 12-byte vectors, so the
        // element size alone made the difference.
        SetChannel(5, 0, 3, Values<Vector3>({ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } }).GetObject(), 3);
        EXPECT_EQ(3, mesh->GetVertexData().GetChannel(kVertexChannelTexCoord2).dimension) << "index 2's set, three floats per vertex";
    }

    TEST_F(MeshBindingsTest, TrianglesThatDoNotFitTheArrayAreRefused)
    {
        SetPositions(Triangle(), 3);
        // Known indices that each refusal below has to leave in place.
        ASSERT_TRUE(SetTriangles(-1, Values<int32_t>({ 0, 1, 2 }).GetObject(), 3));
        struct Case
        {
            ScriptObject* triangles;
            int32_t count;
            const char* message;
        };
        // The float and unsigned arrays have the right length and the same element size as
        // integers, so they show that the element class is compared and not just the size.
        const Case cases[] = {
            { Values<int32_t>({ 2, 1 }).GetObject(), 3, "Failed setting triangles on mesh 'tarvo_grid': the count 3 is outside the array's length 2." },
            { Values<float>({ 2, 1, 0 }).GetObject(), 3, "Failed setting triangles on mesh 'tarvo_grid': the array does not hold integers." },
            { Values<uint32_t>({ 2, 1, 0 }).GetObject(), 3, "Failed setting triangles on mesh 'tarvo_grid': the array does not hold integers." },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.message);
            LogCapture log(LogCapture::kAllowErrors);
            // Submesh 0 is named directly, because -1 would also reset the submesh count.
            EXPECT_FALSE(SetTriangles(0, c.triangles, c.count));
            EXPECT_TRUE(log.ExpectMessage(c.message, kLogTypeError));
            EXPECT_EQ((std::vector<int32_t>{ 0, 1, 2 }), Indices(0));
        }
        // A count below the array's length is accepted. The fourth value, 7, would not be a vertex
        // of this three-vertex mesh, and it does not appear in the result.
        EXPECT_TRUE(SetTriangles(0, Values<int32_t>({ 2, 1, 0, 7 }).GetObject(), 3)) << "the first three of a longer array";
        EXPECT_EQ((std::vector<int32_t>{ 2, 1, 0 }), Indices(0));
    }

    TEST_F(MeshBindingsTest, AFiltersMeshIsItsOwnCopyOfTheSharedMesh)
    {
        // The fixture registers the mesh calls alone, so the filter's calls are added here.
        RegisterMeshFilterBindings();
        SetPositions(Triangle(), 3);
        GameObject* gameObject = CreateGameObject("tarvo_filtered", { "Transform", "MeshFilter" });
        MeshFilter* filter = static_cast<MeshFilter*>(gameObject->FindComponentOfType(MeshFilter::GetStaticTypeRecord()));
        ASSERT_NE(nullptr, filter);
        ScriptObject* self = ToScriptObject(Scripting::GetScriptingWrapper(filter));
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.MeshFilter::set_sharedMesh(TarvoEngine.Mesh)", self, wrapper);
        // Comparing wrappers is enough, since the same native mesh comes back with the same
        // wrapper.
        EXPECT_EQ(wrapper, CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.MeshFilter::get_sharedMesh()", self));

        // This first get_mesh call makes the copy; the checks below depend on it having run after
        // the shared mesh was set.
        ScriptObject* own = CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.MeshFilter::get_mesh()", self);
        ASSERT_NE(nullptr, own);
        EXPECT_NE(wrapper, own);
        Mesh* copy = Bindings::NativeOrNull<Mesh>(own);
        ASSERT_NE(nullptr, copy);
        EXPECT_STREQ("tarvo_grid Instance", copy->GetName());
        EXPECT_EQ(3u, copy->GetVertexCount());
        // The copy has replaced the original as the filter's shared mesh.
        EXPECT_EQ(own, CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.MeshFilter::get_sharedMesh()", self));
        // A second get_mesh returns the existing copy and does not make a copy of the copy.
        EXPECT_EQ(own, CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.MeshFilter::get_mesh()", self)) << "made once";
        // The filter goes first, then the copy it was using, which the test destroys separately.
        // The original is left to TearDown.
        DestroyObjectImmediate(gameObject);
        DestroySingleObject(copy);
    }

    TEST_F(MeshBindingsTest, ASkinnedRenderersSharedMeshIsItsMeshOrNone)
    {
        RegisterMeshFilterBindings();
        GameObject* gameObject = CreateGameObject("tarvo_skinned", { "Transform", "SkinnedMeshRenderer" });
        SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
        ASSERT_NE(nullptr, renderer);
        ScriptObject* self = ToScriptObject(Scripting::GetScriptingWrapper(renderer));
        const char* const kGetSharedMesh = "TarvoEngine.SkinnedMeshRenderer::get_sharedMesh()";
        // With no mesh assigned the getter returns null and does not raise.
        EXPECT_EQ(nullptr, CallInternal<ScriptObject*(ScriptObject*)>(kGetSharedMesh, self));
        renderer->SetMesh(PPtr<Mesh>(mesh));
        // Unlike the filter's get_mesh, this returns the assigned mesh's own wrapper, so no copy
        // was made.
        EXPECT_EQ(wrapper, CallInternal<ScriptObject*(ScriptObject*)>(kGetSharedMesh, self));
        // The reference is cleared before the renderer is destroyed, so nothing here still points
        // at the fixture's mesh when TearDown destroys it.
        renderer->SetMesh(PPtr<Mesh>());
        DestroyObjectImmediate(gameObject);
    }
}
