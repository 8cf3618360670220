/*
 * Culls scenes of test renderers with real cameras and checks which renderers, messages and queue
 * nodes come out. A plain callback registered for the test renderer's type copies what it receives
 * into file-level variables, and tests compare these with the lists in CullResults. The fixture
 * registers the callback and clears the recorded renderers and call count before each test, then
 * unregisters it and destroys the renderers afterwards. Other global hooks a test installs have to
 * be removed as well, or they would act on later tests.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>
#include "Runtime/Rendering/Camera/CameraCulling.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/CullingTestClasses.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::vector<BaseRenderer*> s_TarvoCulledTestRenderers;
int32_t s_TarvoCulledTestRendererCalls = 0;
Camera* s_TarvoCulledTestCamera = nullptr;
std::array<float, 16> s_TarvoCulledTestWorldToCamera = {};
bool s_TarvoCulledTestHadParameters = false;

// Copies everything out during the call, so checks made after the cull do not depend on the list
// or its matrix still existing. The renderers replace those of the previous call, while the call
// count adds up until it is reset.
void RecordTarvoTestRenderers(SceneCullingParameters* parameters, RendererNodeList* list)
{
    ++s_TarvoCulledTestRendererCalls;
    s_TarvoCulledTestRenderers.assign(list->renderers, list->renderers + list->count);
    s_TarvoCulledTestCamera = list->camera;
    std::copy(list->worldToCamera->m_Data, list->worldToCamera->m_Data + 16, s_TarvoCulledTestWorldToCamera.begin());
    s_TarvoCulledTestHadParameters = parameters != nullptr;
}

std::array<float, 16> TarvoMatrixValues(const Matrix4x4f& matrix)
{
    std::array<float, 16> values;
    std::copy(matrix.m_Data, matrix.m_Data + 16, values.begin());
    return values;
}

// Renderers of the test type on their own game objects, destroyed with the
// fixture, and a visible-renderer callback for the type.
class CameraCullTest : public CameraTest
{
protected:
    CameraCullTest()
    {
        GetGlobalCallbacks().rendererKindCulling[TarvoTestRenderer::kType].Register(&RecordTarvoTestRenderers);
        s_TarvoCulledTestRenderers.clear();
        s_TarvoCulledTestRendererCalls = 0;
    }
    ~CameraCullTest() override
    {
        GetGlobalCallbacks().rendererKindCulling[TarvoTestRenderer::kType].Unregister(&RecordTarvoTestRenderers);
        // The test that installs this hook does not remove it, so it is cleared here for every
        // test.
        SetCameraPreCullScriptHook(nullptr);
        // Newest first, and by instance id rather than pointer: an object that is already gone
        // gives null and is skipped.
        for (auto it = m_Renderers.rbegin(); it != m_Renderers.rend(); ++it)
        {
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        }
        GetRendererScene().ApplyPendingChanges();
    }

    // The bounds are local and centred on the origin, so moving the transform puts the box around
    // `position`. With `countsWillRender` the object also gets a component that counts will-render
    // messages, which is what makes the renderer a handler in the tests below.
    TarvoTestRenderer& AddCulledRenderer(uint32_t layer, const Vector3f& position, const Vector3f& extent, bool countsWillRender = false)
    {
        GameObject* gameObject = countsWillRender ? CreateGameObject("Culled", { "Transform", "TarvoTestRenderer", "TarvoWillRenderCounter" })
                                                  : CreateGameObject("Culled", { "Transform", "TarvoTestRenderer" });
        m_Renderers.push_back(gameObject->GetInstanceID());
        gameObject->SetLayer(layer);
        TarvoTestRenderer& renderer = *static_cast<TarvoTestRenderer*>(gameObject->FindComponentOfType(TarvoTestRenderer::GetStaticTypeRecord()));
        renderer.SetEnabled(false);
        renderer.SetEnabled(true);
        renderer.SetLocalBounds(AABB(Vector3f(0, 0, 0), extent));
        renderer.BoundsChanged();
        gameObject->FindTransform()->SetPosition(position);
        return renderer;
    }

    // Sorting by address makes a comparison ignore order but still notice a missing or repeated
    // renderer.
    static std::vector<BaseRenderer*> Sorted(std::vector<BaseRenderer*> renderers)
    {
        std::sort(renderers.begin(), renderers.end());
        return renderers;
    }

private:
    std::vector<int32_t> m_Renderers;
};
}

TEST_F(CameraCullTest, TheTypeListHoldsExactlyTheRenderersInsideOrAcrossTheFrustumOnCulledLayers)
{
    Camera& camera = AddCamera(0.0f, Vector3f(0, 0, 0));
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    // The ray through the middle of the view gives the direction, so the placements do not assume
    // which way the camera faces. A negative distance puts a renderer behind it.
    const Vector3f ahead = Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction);
    struct Placement
    {
        const char* name;
        float distance;
        bool visible;
    };
    // Across: the box reaches over the far plane.
    const Placement placements[] = {{"inside", 10.0f, true}, {"across", 50.5f, true}, {"outside", -10.0f, false}};
    const uint32_t layers[] = {0, 3, 8};
    std::vector<BaseRenderer*> visibleByLayer[3];
    for (int32_t l = 0; l < 3; ++l)
        for (const Placement& placement : placements)
        {
            TarvoTestRenderer& renderer = AddCulledRenderer(layers[l], ahead * placement.distance, Vector3f(1, 1, 1));
            if (placement.visible)
                visibleByLayer[l].push_back(&renderer);
        }

    for (const bool orthographic : {false, true})
    {
        // The second mask, 0xFFFFFFF7, clears bit 3. Of the nine renderers two per layer are in
        // view, so the first mask expects six and the second four, without layer 3.
        for (const uint32_t mask : {0xFFFFFFFFu, ~(1u << 3)})
        {
            SCOPED_TRACE(testing::Message() << "orthographic " << orthographic << " mask " << std::hex << mask);
            camera.SetOrthographic(orthographic);
            camera.SetOrthographicSize(5.0f);
            camera.SetCullingMask(mask);
            std::vector<BaseRenderer*> expected;
            for (int32_t l = 0; l < 3; ++l)
                if ((mask & (1u << layers[l])) != 0)
                    expected.insert(expected.end(), visibleByLayer[l].begin(), visibleByLayer[l].end());
            s_TarvoCulledTestRendererCalls = 0;
            CullResults results;
            camera.Cull(results, 0);
            EXPECT_TRUE(results.isCulled);
            EXPECT_FALSE(camera.IsCulling());
            EXPECT_EQ(s_TarvoCulledTestRendererCalls, 1);
            EXPECT_EQ(Sorted(s_TarvoCulledTestRenderers), Sorted(expected));
            EXPECT_EQ(Sorted(std::vector<BaseRenderer*>(results.visibleRenderersByType[TarvoTestRenderer::kType].begin(), results.visibleRenderersByType[TarvoTestRenderer::kType].end())), Sorted(expected));
        }
    }
}

TEST_F(CameraCullTest, OnWillRenderObjectReachesEachVisibleHandlerOncePerCull)
{
    Camera& camera = AddCamera();
    const Vector3f ahead = Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction);
    TarvoTestRenderer& visibleHandler = AddCulledRenderer(0, ahead * 10.0f, Vector3f(1, 1, 1), true);
    // In view but without the counting component: it has to stay out of willRenderObjectRenderers,
    // which is why the size below is 1 and not 2.
    AddCulledRenderer(0, ahead * 10.0f, Vector3f(1, 1, 1));
    TarvoTestRenderer& hiddenHandler = AddCulledRenderer(0, ahead * -10.0f, Vector3f(1, 1, 1), true);
    const auto counter = [](TarvoTestRenderer& renderer) -> TarvoWillRenderCounter& {
        return *static_cast<TarvoWillRenderCounter*>(renderer.GetGameObject()->FindComponentOfType(TarvoWillRenderCounter::GetStaticTypeRecord()));
    };
    // The counters belong to the renderers and carry over, so the visible one reads 1 after the
    // first cull and 2 after the second; a message sent twice in one cull would show at once.
    for (int32_t cull = 1; cull <= 2; ++cull)
    {
        CullResults results;
        camera.Cull(results, 0);
        ASSERT_EQ(results.willRenderObjectRenderers.size(), 1u);
        EXPECT_EQ(results.willRenderObjectRenderers[0], &visibleHandler);
        EXPECT_EQ(counter(visibleHandler).willRenderObjectMessages, cull);
        EXPECT_EQ(counter(hiddenHandler).willRenderObjectMessages, 0);
    }
}

namespace
{
Camera* s_TarvoRecursiveCullCamera = nullptr;
int32_t s_TarvoRecursiveCulls = 0;

// Runs inside the outer cull, while that camera is still culling, so the inner Cull must return
// without results. If it were let through, it would reach this callback again and recurse without
// end.
void CullTheSameCameraAgain(SceneCullingParameters*, CullingOutput*)
{
    ++s_TarvoRecursiveCulls;
    CullResults inner;
    s_TarvoRecursiveCullCamera->Cull(inner, 0);
    EXPECT_FALSE(inner.isCulled);
}

void DisableTheCulledCamera(Camera& camera)
{
    camera.SetEnabled(false);
}
}

TEST_F(CameraCullTest, CullingTheSameCameraDuringItsCullIsRefusedAndTheOuterCullCompletes)
{
    Camera& camera = AddCamera();
    AddCulledRenderer(0, Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction) * 10.0f, Vector3f(1, 1, 1));
    s_TarvoRecursiveCullCamera = &camera;
    s_TarvoRecursiveCulls = 0;
    GetGlobalCallbacks().cullingPass.Register(&CullTheSameCameraAgain);
    CullResults results;
    {
        LogCapture capture;
        camera.Cull(results, 0);
        capture.ExpectMessage("Recursive culling with the same camera is not possible.", kLogTypeError);
    }
    GetGlobalCallbacks().cullingPass.Unregister(&CullTheSameCameraAgain);
    // One call shows that the refused cull stopped before the culling callbacks. The recorded list
    // is that of the outer cull, with its one renderer.
    EXPECT_EQ(s_TarvoRecursiveCulls, 1);
    EXPECT_TRUE(results.isCulled);
    EXPECT_EQ(s_TarvoCulledTestRenderers.size(), 1u);
}

TEST_F(CameraCullTest, ACameraDisabledBeforeCullingIsCulledOnlyOnExplicitRequest)
{
    Camera& camera = AddCamera();
    SetCameraPreCullScriptHook(&DisableTheCulledCamera);
    for (const int32_t flags : {0, int32_t(kCullFlagForceEvenIfCameraIsNotActive)})
    {
        SCOPED_TRACE(flags);
        // The hook disables the camera during the cull, so each pass has to enable it again. With
        // flags 0 the cull is then given up; with the force flag it completes although the camera
        // is off.
        camera.SetEnabled(true);
        CullResults results;
        camera.Cull(results, flags);
        EXPECT_EQ(results.isCulled, flags != 0);
        // A cull that is given up must clear the culling state too.
        EXPECT_FALSE(camera.IsCulling());
    }
}

TEST_F(CameraCullTest, ASingleRendererReachesOnlyItsTypesCallbacksWithTheCurrentCamera)
{
    TarvoTestRenderer& renderer = AddCulledRenderer(0, Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    Camera& camera = AddCamera(0.0f, Vector3f(1, 2, 3));
    // If the camera's matrix were the identity, the matrix check could not tell the two cases
    // below apart.
    ASSERT_NE(TarvoMatrixValues(camera.GetWorldToCameraMatrix()), TarvoMatrixValues(Matrix4x4f::identity));
    // A recorder in another type's array hears nothing of this renderer.
    const uint32_t otherType = TarvoTestRenderer::kType - 1;
    // The same recorder sits in the neighbouring type's array, so a call that reached both types
    // would count 2 instead of 1.
    GetGlobalCallbacks().rendererKindCulling[otherType].Register(&RecordTarvoTestRenderers);
    struct Case
    {
        Camera* current;
        Matrix4x4f expectedWorldToCamera;
    };
    // With no current camera the callback has to get a null camera and the identity matrix.
    const Case cases[] = { { nullptr, Matrix4x4f::identity }, { &camera, camera.GetWorldToCameraMatrix() } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current != nullptr ? "current camera" : "no current camera");
        GetRenderManager().SetCurrentCamera(c.current, nullptr);
        s_TarvoCulledTestRendererCalls = 0;
        renderer.InvokeVisibleCallbacks();
        EXPECT_EQ(1, s_TarvoCulledTestRendererCalls);
        EXPECT_EQ(std::vector<BaseRenderer*>{ &renderer }, s_TarvoCulledTestRenderers);
        EXPECT_EQ(c.current, s_TarvoCulledTestCamera);
        EXPECT_EQ(TarvoMatrixValues(c.expectedWorldToCamera), s_TarvoCulledTestWorldToCamera);
        EXPECT_FALSE(s_TarvoCulledTestHadParameters);
    }
    GetGlobalCallbacks().rendererKindCulling[otherType].Unregister(&RecordTarvoTestRenderers);
    EXPECT_EQ(0, renderer.GetReservedQueryValue());
}

TEST_F(CameraCullTest, ACullSendsBecameVisibleOncePerFrameToWhatItSaw)
{
    Camera& camera = AddCamera();
    const Vector3f ahead = Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction);
    TarvoTestRenderer& seen = AddCulledRenderer(0, ahead * 10.0f, Vector3f(1, 1, 1));
    TarvoTestRenderer& behind = AddCulledRenderer(0, ahead * -10.0f, Vector3f(1, 1, 1));
    // The frame begins once for both culls. The second cull sees the same renderer, yet its
    // message count has to stay 1.
    GetRendererScene().BeginFrame();
    for (int32_t cull = 0; cull < 2; ++cull)
    {
        CullResults results;
        camera.Cull(results, 0);
    }
    EXPECT_EQ(1, seen.becameVisibleMessages);
    EXPECT_TRUE(seen.IsVisibleInScene());
    EXPECT_EQ(0, behind.becameVisibleMessages);
}

TEST_F(CameraCullTest, AQueuePreparedFromACullHoldsOneNodePerVisibleRenderer)
{
    Camera& camera = AddCamera();
    const Vector3f ahead = Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction);
    TarvoTestRenderer& nearer = AddCulledRenderer(0, ahead * 10.0f, Vector3f(1, 1, 1));
    TarvoTestRenderer& farther = AddCulledRenderer(0, ahead * 20.0f, Vector3f(1, 1, 1));
    AddCulledRenderer(0, ahead * -10.0f, Vector3f(1, 1, 1));
    CullResults results;
    camera.Cull(results, 0);
    RenderNodeQueue queue(kMemTempJobAlloc);
    EXPECT_TRUE(PrepareRenderNodeQueue(results, 0, queue));
    // The order of the nodes is not under test here, so both sides are sorted by address.
    const auto renderersOf = [](const RenderNodeQueue& nodes) {
        std::vector<BaseRenderer*> renderers;
        for (int32_t i = 0; i < nodes.GetNodeCount(); ++i)
            renderers.push_back(nodes.GetNodes()[i].renderer);
        return Sorted(renderers);
    };
    const std::vector<BaseRenderer*> expected = Sorted({ &nearer, &farther });
    EXPECT_EQ(expected, renderersOf(queue));
    // The shared scene obtained from the same results carries a node queue of its own, which must
    // hold the same two renderers; the one behind the camera appears in neither queue.
    SharedRendererScene* shared = results.GetSharedRendererScene();
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(expected, renderersOf(shared->nodeQueue));
}

TEST_F(CameraCullTest, ListsOfManyRenderersCutIntoBatchesKeepEveryVisibleOneInSceneOrder)
{
    Camera& camera = AddCamera();
    camera.SetFar(100.0f);
    const Vector3f ahead = Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction);
    // 1,300 visible renderers between hidden ones: with workers the lists
    // are cut into batch jobs of at least 500, whose kept indices must join
    // up at the range edges without loss, repeat or reordering.
    std::vector<BaseRenderer*> visible;
    for (int32_t i = 0; i < 2600; ++i)
    {
        const bool inside = i % 2 == 0;
        // Even i are in view at distances from 10 to 35.98, well short of the far plane at 100,
        // and odd i are behind the camera. Every sixth i, being even and a multiple of 3, also
        // gets the counting component.
        TarvoTestRenderer& renderer = AddCulledRenderer(0, ahead * (inside ? 10.0f + i * 0.01f : -10.0f), Vector3f(0.1f, 0.1f, 0.1f), inside && i % 3 == 0);
        if (inside)
            visible.push_back(&renderer);
    }
    GetRendererScene().ApplyPendingChanges();
    std::vector<BaseRenderer*> expectedWillRender;
    // Index k in `visible` stands for i = 2k, and 2k is a multiple of 3 exactly when k is: i = 6
    // is entry 3. That gives 434 handlers among the 1,300.
    for (size_t i = 0; i < visible.size(); ++i)
        if (i % 3 == 0)
            expectedWillRender.push_back(visible[i]);
    CullResults results;
    camera.Cull(results, 0);
    const auto& typeList = results.visibleRenderersByType[TarvoTestRenderer::kType];
    // Compared without sorting, since the order of the scene is part of what is checked.
    EXPECT_EQ(visible, std::vector<BaseRenderer*>(typeList.begin(), typeList.end()));
    EXPECT_EQ(visible, s_TarvoCulledTestRenderers);
    EXPECT_EQ(expectedWillRender, std::vector<BaseRenderer*>(results.willRenderObjectRenderers.begin(), results.willRenderObjectRenderers.end()));
}
