// Projectors in the player's frame on the OpenGL ES device: the projector's
// node redraws only the quads inside its frustum, on layers it does not
// ignore, with its own material; which prepared nodes a projector covers
// and when it adds no node; its matrices; and which sub-mesh each material
// slot of a covered node draws.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <vector>
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Projectors/Projector.h"
#include "Runtime/Lighting/Projectors/ProjectorNodes.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
    constexpr int32_t kProjectorQueue = 2001;

    class ProjectorsOnGLES : public PlayerFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            PlayerFrameGLESTest::SetUp();
            SetLightModule(&m_Lighting);
            GameObject* gameObject = CreateGameObject("Projector", { "Transform" });
            m_Objects.push_back(gameObject->GetInstanceID());
            // Looking down +z at the left quad from in front of it. The
            // solid-colour program draws its vertices as clip positions, so
            // the quads' world x is also their place on screen.
            gameObject->FindTransform()->SetPosition(Vector3f(-0.7f, 0, -5));
            m_Projector.gameObject = gameObject;
            m_Projector.orthographic = true;
            m_Projector.orthographicSize = 0.3f;
            m_Projector.nearClip = 0.5f;
            m_Projector.farClip = 20.0f;
            m_Projector.material = PPtr<Material>(MakeMaterial("Fixture/ProjectorBlue", false, ColorRGBAf(0, 0, 1, 1))->GetInstanceID());
        }
        void TearDown() override
        {
            GetRenderManager().RemoveProjector(kProjectorQueue);
            SetLightModule(nullptr);
            PlayerFrameGLESTest::TearDown();
        }

        // A channel of the pixel at clip x on the centre row.
        static int ChannelAt(const std::vector<uint8_t>& pixels, float x, int channel)
        {
            const size_t row = size_t(kPlayerFrameHeight / 2), column = size_t((x + 1.0f) * 0.5f * kPlayerFrameWidth);
            return pixels[(row * kPlayerFrameWidth + column) * 4 + size_t(channel)];
        }
        static int RedAt(const std::vector<uint8_t>& pixels, float x) { return ChannelAt(pixels, x, 0); }
        static int BlueAt(const std::vector<uint8_t>& pixels, float x) { return ChannelAt(pixels, x, 2); }

        LightingModule m_Lighting;
        Projector m_Projector;
    };

    // A node of the queue with its bounds and layer, drawn by the recorder.
    struct RecordedDraw
    {
        uint32_t node;
        int32_t subMesh;
    };
    std::vector<RecordedDraw> s_Draws;
    void RecordDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t, int32_t subMesh) { s_Draws.push_back(RecordedDraw{ nodeIndex, subMesh }); }

    RenderNode MakeNode(const Vector3f& centre, int32_t layer)
    {
        RenderNode node{};
        node.transform.worldMatrix = Matrix4x4f::identity;
        node.transform.worldBounds = AABB(centre, Vector3f(0.1f, 0.1f, 0.1f));
        node.layer = layer;
        node.drawCallback = &RecordDraw;
        return node;
    }
}

// The left quad is covered and turns the projector's blue; the right one
// keeps its red. On an ignored layer the left quad stays red too, and a
// replacement-shader render draws no projector.
TEST_F(ProjectorsOnGLES, TheMaterialShowsOnTheCoveredQuadOnly)
{
    const struct
    {
        const char* name;
        int32_t ignoreLayers;
        bool leftBlue;
    } cases[] = { { "covered", 0, true }, { "ignored layer", 1 << 3, false } };
    Material* red = MakeMaterial("Fixture/QuadRed", false, ColorRGBAf(1, 0, 0, 1));
    AddQuad(red, -0.9f, -0.5f, 3);
    AddQuad(red, 0.5f, 0.9f, 0);
    Camera& camera = AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);
    GetRenderManager().AddProjector(kProjectorQueue, m_Projector);
    Projector& projector = m_Projector;
    for (const auto& c : cases)
    {
        projector.ignoreLayers = c.ignoreLayers;
        PlayerRenderAllDisplays(false);
        glFinish();
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        EXPECT_EQ(c.leftBlue ? 0 : 255, RedAt(pixels, -0.7f)) << c.name;
        EXPECT_EQ(c.leftBlue ? 255 : 0, BlueAt(pixels, -0.7f)) << c.name;
        EXPECT_EQ(255, RedAt(pixels, 0.7f)) << c.name << ": the right quad is outside the projector";
        EXPECT_EQ(0, BlueAt(pixels, 0.7f)) << c.name;
        EXPECT_EQ(0, RedAt(pixels, 0)) << c.name << ": the background between them";
    }
    // A replacement-shader render of the camera draws both quads (with their
    // materials' red) and no projector over them.
    projector.ignoreLayers = 0;
    camera.StandaloneRender(0, LoadSolidColorShader("Fixture/Replacement", false), "");
    glFinish();
    const std::vector<uint8_t> replaced = ReadBackBuffer();
    EXPECT_EQ(0, BlueAt(replaced, -0.7f)) << "no projector in a replacement render";
    EXPECT_EQ(255, RedAt(replaced, -0.7f));
    EXPECT_EQ(255, RedAt(replaced, 0.7f));
}

// Which prepared nodes the projector covers, and when it adds no node.
TEST_F(ProjectorsOnGLES, ANodeCoversThePreparedNodesInTheFrustumOnLayersTheCameraAndProjectorAllow)
{
    Camera& camera = AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);
    const struct
    {
        const char* name;
        uint32_t cameraMask;
        int32_t ignoreLayers;
        bool withMaterial;
        std::vector<int32_t> covered;
    } cases[] = {
        { "inside the frustum, in index order", 0xFFFFFFFFu, 0, true, { 0, 2 } },
        { "an ignored layer", 0xFFFFFFFFu, 1 << 5, true, { 0 } },
        { "the camera does not draw the projector's layer", ~1u, 0, true, {} },
        { "no material", 0xFFFFFFFFu, 0, false, {} },
        { "nothing inside", 0xFFFFFFFFu, (1 << 0) | (1 << 5), true, {} },
    };
    const PPtr<Material> material = m_Projector.material;
    for (const auto& c : cases)
    {
        RenderNodeQueue queue(kMemTempJobAlloc);
        dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
        nodes.push_back(MakeNode(Vector3f(-0.7f, 0, 0), 0));
        nodes.push_back(MakeNode(Vector3f(1, 0, 0), 0));
        nodes.push_back(MakeNode(Vector3f(-0.5f, 0.25f, 2), 5));
        queue.SetPreparedCountInternal(3);
        nodes.resize_initialized(4, RenderNode{});
        camera.SetCullingMask(c.cameraMask);
        GetRenderManager().SetCurrentCamera(&camera, nullptr);
        m_Projector.ignoreLayers = c.ignoreLayers;
        m_Projector.material = c.withMaterial ? material : PPtr<Material>();
        PageAllocationCursor cursor(queue.GetAllocator());
        const int32_t written = AppendProjectorNode(kProjectorQueue, 3, m_Projector, queue, cursor);
        ASSERT_EQ(c.covered.empty() ? 0 : 1, written) << c.name;
        if (written == 0)
        {
            EXPECT_EQ(nullptr, nodes[3].customData) << c.name << ": nothing written";
            continue;
        }
        const RenderNode& node = nodes[3];
        EXPECT_EQ(kRenderNodeQueueCallback, node.nodeKind);
        EXPECT_EQ(kProjectorQueue, node.layer) << "the key is the node's queue";
        const ProjectorNodeData& data = *static_cast<const ProjectorNodeData*>(node.customData);
        EXPECT_EQ(c.covered, std::vector<int32_t>(data.nodes, data.nodes + data.nodeCount)) << c.name;
        EXPECT_EQ(1, data.passCount);
        queue.Cleanup();
    }
    m_Projector.material = material;
}

// Right to left: the projector's axis point maps to the texture centre, the
// far plane to distance 1, the near plane to clip distance 0.
TEST_F(ProjectorsOnGLES, TheMatricesMapTheProjectorsAxisAndRange)
{
    ProjectorNodeData data = {};
    ComputeProjectorMatrices(m_Projector, *m_Projector.material, data);
    const Vector3f onAxis = data.projector.MultiplyPoint3(Vector3f(-0.7f, 0, 0));
    EXPECT_NEAR(0.5f, onAxis.x, 1e-5f);
    EXPECT_NEAR(0.5f, onAxis.y, 1e-5f);
    const Vector3f edge = data.projector.MultiplyPoint3(Vector3f(-0.4f, 0.3f, 0));
    EXPECT_NEAR(1.0f, edge.x, 1e-5f) << "the frustum's right edge is the texture's";
    EXPECT_NEAR(1.0f, edge.y, 1e-5f);
    EXPECT_NEAR(1.0f, data.distance.MultiplyPoint3(Vector3f(-0.7f, 0, 15)).x, 1e-5f);
    EXPECT_NEAR(0.0f, data.clip.MultiplyPoint3(Vector3f(-0.7f, 0, -4.5f)).x, 1e-5f);
    EXPECT_NEAR(1.0f, data.clip.MultiplyPoint3(Vector3f(-0.7f, 0, 15)).x, 1e-5f);
}

// Three slots over a statically batched run of two sub-meshes from 4: the
// third slot draws the last sub-mesh; an unbatched node draws sub-mesh i.
TEST_F(ProjectorsOnGLES, ASlotPastTheSubMeshCountDrawsTheLastSubMesh)
{
    Camera& camera = AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    RenderNodeMaterial slots[3] = {};
    dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
    RenderNode batched = MakeNode(Vector3f(-0.7f, 0, 0), 0);
    batched.materialCount = 3;
    batched.materials = slots;
    batched.data.staticBatchFirstSubMesh = 4;
    batched.data.staticBatchSubMeshCount = 2;
    RenderNode single = MakeNode(Vector3f(-0.7f, 0, 0), 0);
    single.materialCount = 2;
    single.materials = slots;
    nodes.push_back(batched);
    nodes.push_back(single);
    queue.SetPreparedCountInternal(2);
    nodes.resize_initialized(3, RenderNode{});
    ASSERT_EQ(1, AppendProjectorNode(kProjectorQueue, 2, m_Projector, queue, cursor));
    s_Draws.clear();
    nodes[2].queueCallback(queue, 2, *ShaderPassContext::GetGlobal());
    const std::vector<std::pair<uint32_t, int32_t>> expected = { { 0, 4 }, { 0, 5 }, { 0, 5 }, { 1, 0 }, { 1, 1 } };
    std::vector<std::pair<uint32_t, int32_t>> seen;
    for (const RecordedDraw& draw : s_Draws)
        seen.emplace_back(draw.node, draw.subMesh);
    EXPECT_EQ(expected, seen);
    queue.Cleanup();
}
