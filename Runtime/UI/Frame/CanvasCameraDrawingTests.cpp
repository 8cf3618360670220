// Canvases handed to cameras: batch renderers per batch entry with
// consecutive draw indices and one sort word, World canvases to every
// camera and CameraPlane ones to their own, on-demand cameras served even
// when disabled, and renderers left drawing nothing when their canvas goes.
#include <vector>
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasCameraDrawingTests
{
    using UI::Canvas;

    // Fixture that builds real batches and reads back what cameras were given. It holds the global
    // shader pass context for the length of a test and remembers each camera, so that their
    // renderers can be cleared before that context goes.
    class CanvasCameraDrawingTest : public UITest
    {
    protected:
        CanvasCameraDrawingTest() { ShaderPassContext::CreateGlobal(); }
        ~CanvasCameraDrawingTest() override
        {
            // This has to come before DestroyGlobal and before the members are destroyed, so the
            // renderers are released while the context and the mapping device still exist.
            for (Camera* camera : m_Cameras)
                if (InstanceIDToObject(camera->GetInstanceID()) != nullptr)
                    camera->ClearIntermediateRenderers();
            ShaderPassContext::DestroyGlobal();
        }

        // Cameras must be made here and not directly, because only those in m_Cameras have their
        // renderers cleared at the end. The enabled state is set before activation, so a disabled
        // camera is never active and enabled in between.
        Camera& Eye(const char* name, bool enabled = true)
        {
            GameObject& object = Add(name, { "Transform", "Camera" });
            Camera& camera = Get<Camera>(object);
            camera.SetEnabled(enabled);
            object.SetActive(true);
            m_Cameras.push_back(&camera);
            return camera;
        }

        // A built canvas with a 10 x 10 quad per material, side by side.
        Canvas& Built(const char* name, int32_t mode, Camera* camera, std::initializer_list<Material*> materials)
        {
            Canvas& canvas = AddCanvas(name, mode, nullptr, 0, camera);
            float x = 0;
            for (Material* material : materials)
            {
                GameObject& object = Add("Element", { "RectTransform", "CanvasRenderer" }, canvas.GetGameObject());
                // Elements stand 50 apart and are scaled by 10, so the quads at 0 and 50 don't
                // overlap.
                object.FindTransform()->SetLocalPosition(Vector3f(x, 0, 0));
                object.FindTransform()->SetLocalScale(Vector3f(10, 10, 1));
                UI::CanvasRenderer& renderer = Get<UI::CanvasRenderer>(object);
                // The mesh and material are in place before the element is activated, so the build
                // below finds it complete.
                renderer.SetMesh(m_Mesh);
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(material, 0);
                object.SetActive(true);
                x += 50;
            }
            // The build may still be running when this returns. Waiting for it lets the tests read
            // the batch entries straight away.
            canvas.UpdateBatches();
            UI::WaitForCanvasBatches(canvas.GetBatchData());
            return canvas;
        }

        // The cast holds only because nothing but canvases adds renderers to these cameras. The
        // pointers belong to the camera's list and must not be used once that list is cleared.
        static std::vector<CanvasBatchIntermediateRenderer*> Renderers(Camera& camera)
        {
            std::vector<CanvasBatchIntermediateRenderer*> renderers;
            IntermediateRenderers& list = camera.GetIntermediateRenderers();
            for (size_t i = 0; i < list.GetCount(); ++i)
                renderers.push_back(static_cast<CanvasBatchIntermediateRenderer*>(list.GetSceneNodes()[i].renderer));
            return renderers;
        }

        // Declared first, so the device exists before the mesh and materials are made and is
        // destroyed after the members below it.
        ScopedCanvasMappingDevice m_Device;
        Mesh* m_Mesh = &AddQuadMesh(1);
        Material* m_First = &Keep(ProduceForTest<Material>());
        Material* m_Second = &Keep(ProduceForTest<Material>());
        std::vector<Camera*> m_Cameras;
    };

    TEST_F(CanvasCameraDrawingTest, TwoBatchEntriesGiveTwoRenderersWithConsecutiveDrawIndicesAndOneSortWord)
    {
        Camera& camera = Eye("Eye");
        Canvas& canvas = Built("World", UI::kCanvasWorld, nullptr, { m_First, m_Second });
        // Two different materials can't share a batch, which gives the two entries this test
        // needs.
        ASSERT_EQ(2u, canvas.GetBatchData().batches.size());
        UI::GetCanvasManager()->RenderCanvasesForCamera(camera);
        const std::vector<CanvasBatchIntermediateRenderer*> renderers = Renderers(camera);
        ASSERT_EQ(2u, renderers.size());
        // The indices start at 1 because the counter is raised before it is used.
        EXPECT_EQ(1, renderers[0]->GetCanvasBatchIndex());
        EXPECT_EQ(2, renderers[1]->GetCanvasBatchIndex());
        // Sorting layer value 0 and sorting order 0 each become 0x8000 in their half of the word.
        EXPECT_EQ(0x80008000u, renderers[0]->GetPackedData().sortingKey);
        EXPECT_EQ(renderers[0]->GetPackedData().sortingKey, renderers[1]->GetPackedData().sortingKey);
        EXPECT_EQ(1u, renderers[0]->GetDrawEntryCount());
        EXPECT_EQ(canvas.GetBatchData().vertexBuffer, renderers[0]->GetVertexBuffer()) << "the canvas's buffer, shared";
    }

    TEST_F(CanvasCameraDrawingTest, WorldCanvasesGoToEveryActiveCameraAndCameraPlaneOnesToTheirOwn)
    {
        Camera& own = Eye("Own");
        Camera& other = Eye("Other");
        Camera& disabled = Eye("Disabled", false);
        Built("Plane", UI::kCanvasCameraPlane, &own, { m_First });
        Built("World", UI::kCanvasWorld, nullptr, { m_First });
        // The disabled camera is passed in as well, to show that the canvas code filters it out
        // and doesn't rely on the caller.
        UI::GetCanvasManager()->PrepareCanvasesForCameras({ &own, &other, &disabled });
        EXPECT_EQ(2u, Renderers(own).size()) << "its CameraPlane canvas and the World one";
        EXPECT_EQ(1u, Renderers(other).size()) << "the World canvas only";
        EXPECT_EQ(0u, Renderers(disabled).size());

        // The same camera had no renderers a moment ago. It now gets one, for the World canvas,
        // since the CameraPlane canvas belongs to another camera.
        UI::GetCanvasManager()->RenderCanvasesForCamera(disabled);
        EXPECT_EQ(1u, Renderers(disabled).size()) << "rendered on demand: served though disabled";
    }

    TEST_F(CanvasCameraDrawingTest, ACanvasDestroyedWhileACameraListsItsRenderersLeavesThemDrawingNothing)
    {
        Camera& camera = Eye("Eye");
        Canvas& canvas = Built("World", UI::kCanvasWorld, nullptr, { m_First });
        UI::GetCanvasManager()->RenderCanvasesForCamera(camera);
        // The pointers are taken before the canvas goes. The camera still lists these renderers
        // afterwards, so they can be read after the destruction.
        const std::vector<CanvasBatchIntermediateRenderer*> renderers = Renderers(camera);
        ASSERT_EQ(1u, renderers.size());
        DestroyObjectImmediate(canvas.GetGameObject());
        // The buffers were shared with the canvas, so a renderer that outlives it must hold
        // neither the buffer nor any draw entry that would use it.
        EXPECT_EQ(nullptr, renderers[0]->GetVertexBuffer());
        EXPECT_EQ(0u, renderers[0]->GetDrawEntryCount());
    }
}
