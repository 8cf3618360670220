// The Graphics and Gizmos internal calls through the script classes: a mesh
// drawn at once only after a successful pass activation, the class
// initialiser's instance limit, and gizmo calls that take their arguments
// and draw nothing.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Adds a one-triangle mesh and the mesh, graphics and gizmo calls to the material fixture,
    // whose shader and device the tests use.
    class GraphicsBindingsTest : public MaterialTest
    {
    protected:
        void SetUp() override
        {
            MaterialTest::SetUp();
            RegisterMeshBindings();
            RegisterGraphicsBindings();
            RegisterGizmosBindings();
            // The pass state is global and the tests overwrite it, so a copy is kept for TearDown.
            saved = GetScriptPassState();
            // Produce only makes the object; Reset and AwakeAfterLoad are run by hand before the
            // mesh is filled.
            mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
            const Vector3f vertices[3] = { Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0) };
            const uint32_t triangle[3] = { 0, 1, 2 };
            // The three vertices are in place before the indices 0, 1 and 2 that refer to them,
            // and the submesh count is set before submesh 0 gets its indices.
            mesh->SetVertices(vertices, 3);
            mesh->SetSubMeshCount(1);
            mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles, true);
        }
        void TearDown() override
        {
            // The mesh belongs to this fixture, so it is destroyed here, before the base fixture
            // is taken down.
            DestroySingleObject(mesh);
            GetScriptPassState() = saved;
            MaterialTest::TearDown();
        }

        // Gives the script-side wrapper of the native mesh, since the script DrawMeshNow takes a
        // script reference and not a Mesh pointer.
        Ref<TarvoEngine::Mesh> ScriptMesh() { return Ref<TarvoEngine::Mesh>::FromObject(Bindings::WrapperOf(mesh)); }

        Mesh* mesh = nullptr;
        ImmediatePassRecord saved;
    };

    TEST_F(GraphicsBindingsTest, DrawMeshNowNeedsAResolvingAndSuccessfulPass)
    {
        // The first two rows differ only in the result and expect the same message, which shows
        // that a missing shader is reported before the result is looked at. The third has a shader
        // and reaches the second check.
        const struct
        {
            bool withShader;
            int32_t result;
            const char* error;
        } cases[] = {
            { false, 0, "DrawMesh requires material.SetPass before!" },
            { false, -1, "DrawMesh requires material.SetPass before!" },
            { true, -1, "DrawMesh requires a successful material.SetPass before!" },
        };
        for (const auto& c : cases)
        {
            // Instance id 0 resolves to no shader, which is how the state looks when no pass has
            // been activated.
            GetScriptPassState().shaderInstanceID = c.withShader ? shader->GetInstanceID() : 0;
            GetScriptPassState().result = c.result;
            // The device may have recorded calls already, so the test compares counts and does not
            // expect an empty list.
            const size_t callsBefore = device->calls.size();
            LogCapture log;
            // Both refusals are logged errors and not exceptions, so the script carries on after
            // the call.
            EXPECT_EQ("<none>", RaisedBy([&] { TarvoEngine::Graphics::DrawMeshNow(ScriptMesh(), TarvoEngine::Matrix4x4::get_identity()); }));
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
            EXPECT_EQ(callsBefore, device->calls.size()) << "nothing reaches the device: " << c.error;
        }
    }

    // The static is read by the class initialiser, which the draw runs
    // before it looks at its mesh.
    TEST_F(GraphicsBindingsTest, TheDrawRunsTheInitialiserThatReadsTheInstanceLimit)
    {
        EXPECT_EQ(1023, CallInternal<int32_t()>("TarvoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount()"));
        // A null mesh raises, unlike a missing pass, which is only logged. The exception comes
        // after the class initialiser has run, so this failed draw is enough to fill the static.
        EXPECT_EQ("System.NullReferenceException: ",
            RaisedBy([] { TarvoEngine::Graphics::DrawMeshNow(Ref<TarvoEngine::Mesh>(), TarvoEngine::Matrix4x4::get_identity()); }));
        // Read only after the draw, because the static gets its 1023 from the initialiser that the
        // draw sets off.
        EXPECT_EQ(1023, TarvoEngine::Graphics::kMaxDrawMeshInstanceCount);
    }

    TEST_F(GraphicsBindingsTest, GizmosDrawNothingAndRaiseNothing)
    {
        const size_t callsBefore = device->calls.size();
        LogCapture log;
        // The bindings behind these calls have empty bodies, so what is tested is that the names
        // resolve and that the arguments, structs by pointer and the radius by value, pass through
        // without an exception.
        EXPECT_EQ("<none>", RaisedBy([] {
            TarvoEngine::Gizmos::set_color(TarvoEngine::Color(1, 0, 0, 1));
            TarvoEngine::Gizmos::DrawLine(TarvoEngine::Vector3(0, 0, 0), TarvoEngine::Vector3(1, 1, 1));
            TarvoEngine::Gizmos::DrawSphere(TarvoEngine::Vector3(0, 0, 0), 2.0f);
        }));
        EXPECT_EQ(callsBefore, device->calls.size());
    }
}
