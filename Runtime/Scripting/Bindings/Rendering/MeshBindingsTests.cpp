// The Mesh internal calls over a native mesh, called as the script class
// calls them: channels and triangles written through script arrays, and the
// refusals that log instead of raising.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Tests/Support/LogSink.h"

namespace
{
    constexpr const char* kSetChannel =
        "TarvoEngine.Mesh::SetArrayForChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/InternalVertexChannelType,System.Int32,System.Array,System.Int32)";
    constexpr const char* kSetTriangles = "TarvoEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)";
    constexpr const char* kGetIndices = "TarvoEngine.Mesh::GetIndicesImpl(System.Int32)";
    constexpr const char* kSubMeshCount = "TarvoEngine.Mesh::set_subMeshCount(System.Int32)";

    class MeshBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterMeshBindings();
            mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
            mesh->SetName("tarvo_grid");
            wrapper = ToScriptObject(Scripting::GetScriptingWrapper(mesh));
        }
        void TearDown() override { DestroySingleObject(mesh); }

        template<class T>
        static Ref<Array<T>> Values(std::initializer_list<T> items)
        {
            Ref<Array<T>> array = Array<T>::New(static_cast<int64_t>(items.size()));
            int32_t i = 0;
            for (T item : items)
                (*array)[i++] = item;
            return array;
        }

        void SetPositions(const Ref<Array<float>>& floats, int32_t count)
        {
            CallInternal<void(ScriptObject*, int32_t, int32_t, int32_t, ScriptObject*, int32_t)>(kSetChannel, wrapper, 0, 0, 3, floats.GetObject(), count);
        }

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
        SetPositions(Values<float>({ 0, 0, 0, 0, 1, 0, 1, 1, 0 }), 3);
        EXPECT_EQ(3u, mesh->GetVertexCount());
        mesh->SetSubMeshCount(0);
        EXPECT_TRUE((CallInternal<bool(ScriptObject*, int32_t, ScriptObject*, int32_t, bool)>(kSetTriangles, wrapper, -1, Values<int32_t>({ 0, 1, 2 }).GetObject(), 3, true)));
        EXPECT_EQ(1u, mesh->GetSubMeshCount());
        EXPECT_EQ((std::vector<int32_t>{ 0, 1, 2 }), Indices(0));
        EXPECT_TRUE(Indices(1).empty());
    }

    TEST_F(MeshBindingsTest, RefusalsLogAndChangeNothing)
    {
        SetPositions(Values<float>({ 0, 0, 0, 0, 1, 0, 1, 1, 0 }), 3);
        LogCapture log(LogCapture::kAllowErrors);
        CallInternal<void(ScriptObject*, int32_t)>(kSubMeshCount, wrapper, -1);
        EXPECT_TRUE(log.ExpectMessage("subMeshCount can't be set to negative value", kLogTypeError));
        EXPECT_EQ(1u, mesh->GetSubMeshCount());

        SetPositions(Values<float>({ 0, 0, 0, 1, 1, 1 }), 3);
        EXPECT_TRUE(log.ExpectMessage("The value count is larger than the array holding the values.", kLogTypeError));
        EXPECT_EQ(3u, mesh->GetVertexCount()) << "two positions' floats do not make three positions";

        mesh->SetIsReadable(false);
        EXPECT_FALSE(CallInternal<bool(ScriptObject*)>("TarvoEngine.Mesh::get_canAccess()", wrapper));
        CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.Mesh::PrintErrorCantAccessMesh(TarvoEngine.Mesh/InternalShaderChannel)", wrapper, 0);
        EXPECT_TRUE(log.ExpectMessage("Not allowed to access vertices on mesh 'tarvo_grid' (isReadable is false; Read/Write must be enabled in import settings)", kLogTypeError));
        CallInternal<void(ScriptObject*)>("TarvoEngine.Mesh::RecalculateNormals()", wrapper);
        EXPECT_TRUE(log.ExpectMessage("Not allowed to call RecalculateNormals() on mesh 'tarvo_grid'", kLogTypeError));
        CallInternal<void(ScriptObject*)>("TarvoEngine.Mesh::PrintErrorBadSubmeshIndexIndices()", wrapper);
        EXPECT_TRUE(log.ExpectMessage("Failed getting indices. Submesh index is out of bounds.", kLogTypeError));
    }

    TEST_F(MeshBindingsTest, ASkinnedRenderersSharedMeshIsItsMeshOrNone)
    {
        RegisterMeshFilterBindings();
        GameObject* gameObject = CreateGameObject("tarvo_skinned", { "Transform", "SkinnedMeshRenderer" });
        SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
        ASSERT_NE(nullptr, renderer);
        ScriptObject* self = ToScriptObject(Scripting::GetScriptingWrapper(renderer));
        const char* const kGetSharedMesh = "TarvoEngine.SkinnedMeshRenderer::get_sharedMesh()";
        EXPECT_EQ(nullptr, CallInternal<ScriptObject*(ScriptObject*)>(kGetSharedMesh, self));
        renderer->SetMesh(PPtr<Mesh>(mesh));
        EXPECT_EQ(wrapper, CallInternal<ScriptObject*(ScriptObject*)>(kGetSharedMesh, self));
        renderer->SetMesh(PPtr<Mesh>());
        DestroyObjectImmediate(gameObject);
    }
}
