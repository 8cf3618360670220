// Motion vectors on a recording device: which cameras render them, which
// objects draw their own motion, with which values and through which draw,
// the target's depth, the record order, and the built-in material's slot.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/MotionVectors.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPassTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Turns a property name into the index that property sheets are searched by.
int32_t PropertyID(const char* name)
{
    Varnith::FastPropertyName property;
    property.Init(name);
    return property.index;
}

// Channel masks that name the pass a draw used.
enum : uint32_t
{
    // Each value is a bit of its own, and 1 is left to the forward passes, so the channels a draw
    // reports tell which pass it went through.
    kObjectPassChannels = 8,
    kCameraDepthPassChannels = 2,
    kOwnDepthPassChannels = 4,
    kOwnMotionPassChannels = 16
};

// What the device held at the moment a node was drawn. The callbacks below fill it, because later
// draws overwrite the device's values.
struct MotionDraw
{
    uint32_t node;
    uint32_t channels;
    float forceNoMotion;
    float hasLastPosition;
    float depthBias;
    float lodFade;
    // Drawn through the node's motion-vector draw rather than its draw.
    bool ownMotionDraw = false;
};

// Makes surface records, keeps the targets it is given, the channels of each
// immediate quad and each node draw with the motion values set before it.
class MotionVectorTestDevice : public PassTestDevice
{
public:
    size_t GetSurfaceRecordSize(bool) override { return sizeof(TestGfxDevice::TestSurface); }
    bool CreateColorSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    bool CreateDepthSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    // Setups are kept in the order of binding, so the first one is the target the pass began with.
    void BindRenderTargets(const RenderTargetSetup& setup) override { setups.push_back(setup); }
    void ImmediateBegin(GfxPrimitiveType, uint32_t channels) override { quads.push_back(channels); }
    void ImmediateEnd() override {}
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        // A sheet without the property leaves the former value standing, so a value carries over
        // from one draw to the next until another sheet sets it.
        const auto read = [&sheet](const char* name, float& out) {
            const int32_t index = sheet.FindProperty(PropertyID(name), ShaderPropertySheet::kFloat);
            if (index >= 0)
                out = sheet.GetFloat(index);
        };
        read("_ForceNoMotion", forceNoMotion);
        read("_HasLastPositionData", hasLastPosition);
        read("_MotionVectorDepthBias", depthBias);
    }
    // Buffers that keep their bytes, and the streams of each stream draw.
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t) override
    {
        TestGfxBuffer* buffer = new TestGfxBuffer();
        buffer->desc = desc;
        // resize zeroes the bytes, so a buffer made without initial data has defined contents.
        buffer->data.resize(desc.size);
        if (initialData != nullptr)
            std::memcpy(buffer->data.data(), initialData, desc.size);
        RegisterGfxBuffer(*this, buffer);
        return buffer;
    }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        UnregisterGfxBuffer(*this, buffer);
        delete static_cast<TestGfxBuffer*>(buffer);
    }
    void UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t) override
    {
        TestGfxBuffer& bytes = *static_cast<TestGfxBuffer*>(buffer);
        // Copies as many bytes as the buffer holds, so data has to be at least that long.
        std::memcpy(bytes.data.data(), data, bytes.data.size());
    }
    // Hands out the buffer's own bytes, which is why EndBufferWrite has nothing to copy back.
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t) override { return static_cast<TestGfxBuffer*>(buffer)->data.data() + offset; }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override
    {
        // Each declaration has its own allocation, so pointers already handed out stay valid when
        // the vector grows. They live as long as the device.
        declarations.push_back(std::make_unique<VertexDeclaration>());
        return declarations.back().get();
    }
    void DrawIndexedStreams(GfxBuffer*, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange*, int32_t, VertexDeclaration*,
        uint32_t) override
    {
        // Copies the stream array, so a test can look at it after the draw has returned.
        streamDraws.emplace_back(streams, streams + streamCount);
    }
    std::vector<std::unique_ptr<VertexDeclaration>> declarations;
    std::vector<std::vector<VertexStreamSource>> streamDraws;
    std::vector<RenderTargetSetup> setups;
    std::vector<uint32_t> quads;
    // Neither 0 nor 1, so a draw made before any sheet set the value can't pass for a correct one.
    float forceNoMotion = -1.0f;
    float hasLastPosition = -1.0f;
    float depthBias = 0.0f;
};

// Draw callbacks are plain functions without a pointer to the fixture, so they reach the device
// and the list of draws through these two. The fixture's constructor sets the first and empties
// the second.
MotionVectorTestDevice* s_MotionDevice = nullptr;
std::vector<MotionDraw> s_MotionDraws;

void RecordMotionDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    // The fade is read from the device's built-in parameters, while the other three values come
    // from the last property sheets applied.
    const float lodFade = s_MotionDevice->GetBuiltinParamValues().GetVector(GetRenderLoopBuiltins().lodFade).x;
    s_MotionDraws.push_back({ nodeIndex, channels, s_MotionDevice->forceNoMotion, s_MotionDevice->hasLastPosition, s_MotionDevice->depthBias, lodFade });
}

// Records through RecordMotionDraw and then marks the entry that call has just appended.
void RecordOwnMotionDraw(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    RecordMotionDraw(queue, nodeIndex, channels, subMesh);
    s_MotionDraws.back().ownMotionDraw = true;
}

// Binds the slot and type record, so that the fixture can hold the settings as a plain member.
class ScopedMotionGraphicsSettings : public ScopedGlobalManager<GraphicsSettings>
{
public:
    ScopedMotionGraphicsSettings() : ScopedGlobalManager(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings) {}
};

// Sets up a camera that asks for depth and motion vectors, a built-in shader whose passes differ
// by channel mask, and two object materials, one with a motion pass and one without. Tests add
// objects, call RenderMotionVectors and read the results from the device, s_MotionDraws and slot
// 15 of the camera stack.
class MotionVectorTest : public CameraTest
{
protected:
    MotionVectorTest()
    {
        AllowEveryRenderTexture(caps);
        s_MotionDevice = device;
        // The device becomes the global one before the shaders below are loaded.
        SetGfxDevice(device);
        AnswerChannelsByCode(*device, GetGraphicsCaps());
        Texture::TextureIdMap::Initialize();
        ShaderPassContext::CreateGlobal();
        s_MotionDraws.clear();
        // The first pass draws objects that have no motion pass of their own. The other two are
        // the full-screen passes, one for a depth buffer borrowed from the camera's target and one
        // for the motion texture's own.
        builtin = objects.Load(MakeForm("Hidden/Tarvo/MotionVectors", { ChannelPass("Object", kObjectPassChannels, "MOTIONVECTORS"),
            ChannelPass("CameraDepth", kCameraDepthPassChannels), ChannelPass("OwnDepth", kOwnDepthPassChannels) }));
        settings->m_MotionVectors.m_Shader = ShaderPPtr(builtin->GetInstanceID());
        // Has no MOTIONVECTORS pass, so its objects fall back to the built-in shader's object
        // pass.
        plain = materials.Make(objects.Load(MakeForm("Tarvo/Plain", { ChannelPass("Forward", 1) })));
        ownPass = materials.Make(objects.Load(MakeForm("Tarvo/OwnMotion", { ChannelPass("Forward", 1),
            ChannelPass("Motion", kOwnMotionPassChannels, "MOTIONVECTORS") })));
        Camera& made = AddCamera();
        camera = &made;
        camera->SetDepthTextureMode(kCameraDepthTextureDepth | kCameraDepthTextureMotionVectors);
        stack.InitForCamera(*camera);
        // The pass leaves its texture in the current camera's stack, where the tests look for it.
        GetRenderManager().SetCurrentCamera(camera, &stack);
        scene.context->camera = camera;
    }
    ~MotionVectorTest() override
    {
        stack.ReleaseTemporaries();
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        // Members are destroyed after this body, when the device is already gone, so the shaders
        // are cleared by hand while it still exists.
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        Shader::ClearScheduledShaders();
        // Clears the global pointer first, so that it doesn't refer to a deleted device.
        SetGfxDevice(nullptr);
        DeleteWithLabel(device, kMemGfxDevice);
    }

    // An opaque record of a node drawn with material in the given mode,
    // whose world matrix moved by move in one element since the last frame.
    uint32_t AddObject(SharedMaterialData* material, uint32_t mode, float move = 0.0f)
    {
        // The node count serves as z, so each node stands one unit behind the one before, while x
        // stays 0.
        const uint32_t index = scene.AddNode(Vector3f(0, 0, float(scene.scene->nodeQueue.GetNodeCount())), { { material, -1 } });
        RenderNode& node = scene.Node(index);
        node.drawCallback = &RecordMotionDraw;
        node.data.SetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask, mode);
        // Starting from equal matrices leaves one element that differs, by exactly move: the
        // element is 0 before the addition, so even 5e-6 isn't lost to rounding.
        node.transform.previousWorldMatrix = node.transform.worldMatrix;
        node.transform.worldMatrix.Get(0, 3) += move;
        // Sorting key, distance and sorting data stay zero, so these records tie on them and draw
        // in the order they were added.
        RenderObjectData record = {};
        record.nodeIndex = index;
        // The material hands out a const shader, while the record holds a mutable pointer.
        record.shader = const_cast<Shader*>(static_cast<const Shader*>(material->m_Shader));
        record.queue = 2000;
        scene.context->opaqueObjects.push_back(record);
        return index;
    }

    // The texture id of the global motion-vector texture; -1 when unset.
    int32_t MotionTextureID() const
    {
        const ShaderPropertySheet& globals = ShaderPassContext::GetGlobal()->globalProperties;
        const int32_t offset = globals.FindTextureOffset(PropertyID("_CameraMotionVectorsTexture"));
        return offset >= 0 ? globals.GetTextureEntry(offset).textureID : -1;
    }

    ScopedGraphicsCaps caps;
    // Made before the constructor's body runs, since that body configures it and makes it global.
    // The destructor frees it under the same label.
    MotionVectorTestDevice* device = NewWithLabel<MotionVectorTestDevice>(kMemGfxDevice);
    ScopedMotionGraphicsSettings settings;
    ShaderObjects objects;
    RenderLoopTestMaterials materials;
    RenderLoopTestScene scene;
    CameraStackState stack;
    Shader* builtin = nullptr;
    SharedMaterialData* plain = nullptr;
    SharedMaterialData* ownPass = nullptr;
    Camera* camera = nullptr;
};
}

TEST_F(MotionVectorTest, OnlyCamerasAskingForDepthAndMotionRenderThem)
{
    // A moved object, so that a camera that does render shows both the full-screen quad and an
    // object draw.
    AddObject(plain, kMotionVectorsPerObject, 1.0f);
    struct Case
    {
        const char* name;
        int32_t mode;
        bool rendered;
    };
    // The rendering case comes last: the others expect the global texture to be unset, which holds
    // only as long as no earlier case has set it.
    const Case cases[] = {
        { "depth only", kCameraDepthTextureDepth, false },
        { "motion vectors only", kCameraDepthTextureMotionVectors, false },
        { "both", kCameraDepthTextureDepth | kCameraDepthTextureMotionVectors, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_MotionDraws.clear();
        device->quads.clear();
        camera->SetDepthTextureMode(c.mode);
        RenderMotionVectors(*scene.context);
        EXPECT_EQ(c.rendered ? 1u : 0u, device->quads.size());
        EXPECT_EQ(c.rendered ? 1u : 0u, s_MotionDraws.size());
        // Can be null when nothing was rendered. The comparison below reads it only in the case
        // that renders.
        RenderTexture* motion = stack.GetTemporarySlot(15);
        EXPECT_EQ(c.rendered ? int32_t(motion->GetTextureID()) : -1, MotionTextureID());
    }
}

// Seven objects, of which four draw. The still per-object one, the one in camera-only mode and the
// one that moved too little are left out, although the camera-only one moved by a whole unit.
TEST_F(MotionVectorTest, ObjectsDrawTheirMotionByModeMovementAndPass)
{
    const uint32_t staticPerObject = AddObject(plain, kMotionVectorsPerObject);
    // Draws although it stands still: forcing no motion is itself a reason, as the object has to
    // overwrite what the camera's pass wrote beneath it.
    const uint32_t staticForced = AddObject(plain, kMotionVectorsForceNoMotion);
    const uint32_t movedCameraOnly = AddObject(plain, kMotionVectorsCameraOnly, 1.0f);
    // Twice the tolerance of 1e-5, while the next object's 5e-6 is half of it, so the pair
    // brackets the limit.
    const uint32_t movedEnough = AddObject(plain, kMotionVectorsPerObject, 2e-5f);
    AddObject(plain, kMotionVectorsPerObject, 5e-6f);
    // Neither moved nor forced. Its shader's own motion pass is reason enough to draw.
    const uint32_t ownMotion = AddObject(ownPass, kMotionVectorsPerObject);
    const uint32_t deformed = AddObject(plain, kMotionVectorsPerObject);
    // Adds the bit to the flags already there, since replacing them would wipe the motion mode
    // AddObject stored in the same word.
    scene.Node(deformed).data.SetFlags(scene.Node(deformed).data.GetFlags() | kRendererHasLastPositionBit);
    // A fading object moves wholly: its fade counts by its sign only.
    scene.Node(movedEnough).lodFade = -0.4f;
    scene.Node(ownMotion).lodFade = 0.3f;
    (void)staticPerObject, (void)movedCameraOnly;

    RenderMotionVectors(*scene.context);
    struct Expected
    {
        uint32_t node;
        uint32_t channels;
        float forceNoMotion;
        float hasLastPosition;
        // The pass is expected to hand the shader 1 for both -0.4 and 0.3, and 0 for the nodes
        // whose fade isn't set here.
        float lodFade;
    };
    const Expected expected[] = {
        { staticForced, kObjectPassChannels, 1.0f, 0.0f, 0.0f },
        { movedEnough, kObjectPassChannels, 0.0f, 0.0f, 1.0f },
        { ownMotion, kOwnMotionPassChannels, 0.0f, 0.0f, 1.0f },
        { deformed, kObjectPassChannels, 0.0f, 1.0f, 0.0f },
    };
    // Fatal, because the loop runs over the recorded draws and would read past the table if there
    // were more of them.
    ASSERT_EQ(std::size(expected), s_MotionDraws.size());
    for (size_t i = 0; i < s_MotionDraws.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].node, s_MotionDraws[i].node);
        EXPECT_EQ(expected[i].channels, s_MotionDraws[i].channels);
        EXPECT_EQ(expected[i].forceNoMotion, s_MotionDraws[i].forceNoMotion);
        EXPECT_EQ(expected[i].hasLastPosition, s_MotionDraws[i].hasLastPosition);
        // The same depth bias is expected of each draw, whatever made the object draw.
        EXPECT_FLOAT_EQ(-0.001f, s_MotionDraws[i].depthBias);
        EXPECT_EQ(expected[i].lodFade, s_MotionDraws[i].lodFade);
    }
}

// A node whose vertices move apart from its matrix has a motion-vector draw
// of its own: the motion pass draws it through that, every other pass and
// every other node through the normal draw.
TEST_F(MotionVectorTest, OnlyTheMotionPassDrawsANodeThroughItsOwnMotionDraw)
{
    const uint32_t deformed = AddObject(plain, kMotionVectorsPerObject);
    scene.Node(deformed).data.SetFlags(scene.Node(deformed).data.GetFlags() | kRendererHasLastPositionBit);
    // AddObject has already set the normal draw callback, so the node now has both and the pass
    // has to choose.
    scene.Node(deformed).motionVectorDrawCallback = &RecordOwnMotionDraw;
    // Draws because it moved and has no motion callback, which shows that the motion pass falls
    // back to the normal draw.
    const uint32_t moved = AddObject(plain, kMotionVectorsPerObject, 1.0f);
    struct Expected
    {
        uint32_t node;
        uint32_t channels;
        bool ownMotionDraw;
    };
    struct Case
    {
        const char* name;
        bool motionPass;
        std::vector<Expected> draws;
    };
    const Case cases[] = {
        { "motion-vector pass", true, { { deformed, kObjectPassChannels, true }, { moved, kObjectPassChannels, false } } },
        { "forward pass", false, { { deformed, 1, false }, { moved, 1, false } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list outlives a case, so the first case's draws would otherwise be counted in the
        // second.
        s_MotionDraws.clear();
        if (c.motionPass)
            RenderMotionVectors(*scene.context);
        else
            DoForwardShaderRenderLoop(*scene.context, scene.context->opaqueObjects, true, true, false, 0);
        // Both passes draw the same two nodes in the same order. What differs is the channels and,
        // for the deformed node, the callback.
        ASSERT_EQ(c.draws.size(), s_MotionDraws.size());
        for (size_t i = 0; i < c.draws.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.draws[i].node, s_MotionDraws[i].node);
            EXPECT_EQ(c.draws[i].channels, s_MotionDraws[i].channels);
            EXPECT_EQ(c.draws[i].ownMotionDraw, s_MotionDraws[i].ownMotionDraw);
        }
    }
}

// Through the pass, a skinned mesh's motion draw binds last frame's skinned
// vertices as one more stream beside this frame's.
TEST_F(MotionVectorTest, ASkinnedMeshsMotionDrawBindsItsPreviousVertices)
{
    // The node and the objects go before the fixture's device, which owns
    // their buffers.
    struct SkinnedObjects
    {
        // As the destructor of a local it also runs when a failed ASSERT returns early. The queue
        // is emptied first, while the renderer its node was made from still exists.
        ~SkinnedObjects()
        {
            queue.Cleanup();
            DestroyObjectImmediate(renderer);
            DestroyObjectImmediate(bone);
            DestroySingleObject(mesh);
        }
        // Comes first so that the braces below can bind it, while the members after it take their
        // default initializers.
        RenderNodeQueue& queue;
        GameObject* renderer = CreateGameObject("tarvo_skinned", { "Transform", "SkinnedMeshRenderer" });
        GameObject* bone = CreateGameObject("tarvo_bone", { "Transform" });
        Mesh* mesh = NewMesh();
    } made{ scene.scene->nodeQueue };
    SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(made.renderer->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
    // One transform serves as both bones of the mesh.
    dynamic_array<PPtr<Transform> > bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(made.bone->FindTransform()));
    bones.push_back(PPtr<Transform>(made.bone->FindTransform()));
    renderer.SetBones(bones);
    BuildTwoBoneTarvoMesh(*made.mesh, 3, false, false);
    renderer.SetMesh(PPtr<Mesh>(made.mesh));
    // Skin, store, skin again: the first result becomes last frame's vertices and the second this
    // frame's. Without the store in between there would be no previous buffer to bind.
    ASSERT_TRUE(renderer.SkinNow());
    renderer.StorePreviousFrameData();
    ASSERT_TRUE(renderer.SkinNow());
    // Lets the skinning finish before its buffers are looked at and drawn.
    renderer.WaitForSkinning();
    ASSERT_NE(nullptr, renderer.GetPreviousSkinnedBuffer());

    RenderNode node;
    // The cursor works on the allocator of the queue the node is about to join.
    PageAllocationCursor cursor(scene.scene->nodeQueue.GetAllocator());
    ASSERT_EQ(0, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
    dynamic_array<RenderNode>& nodes = scene.scene->nodeQueue.GetNodeArrayInternal();
    nodes.push_back(node);
    // The node was pushed into the array directly, so the prepared count has to be brought in line
    // by hand.
    scene.scene->nodeQueue.SetPreparedCountInternal(int32_t(nodes.size()));
    RenderObjectData record = {};
    // The node just pushed is the last one, and the record has to name it by its index in the
    // queue.
    record.nodeIndex = uint32_t(nodes.size() - 1);
    record.shader = const_cast<Shader*>(static_cast<const Shader*>(plain->m_Shader));
    record.queue = 2000;
    scene.context->opaqueObjects.push_back(record);
    RenderMotionVectors(*scene.context);
    // The full-screen quad goes through ImmediateBegin and isn't counted here, so the one stream
    // draw is the mesh's.
    ASSERT_EQ(1u, device->streamDraws.size());
    const std::vector<VertexStreamSource>& streams = device->streamDraws[0];
    ASSERT_EQ(2u, streams.size());
    // The order matters as well as the count: this frame's vertices are the first stream and last
    // frame's the second.
    EXPECT_EQ(renderer.GetCurrentSkinnedBuffer()->GetBuffer(), streams[0].buffer);
    EXPECT_EQ(renderer.GetPreviousSkinnedBuffer()->GetBuffer(), streams[1].buffer);
}

TEST_F(MotionVectorTest, ATargetWithoutMultisamplingLendsItsDepthOthersGetTheirOwn)
{
    RenderBufferManager& pool = *GetRenderBufferManager();
    RenderTexture* single = pool.GetTempBuffer(64, 32, 2, 0, 0, kTempBufferReadWriteLinear, 0, 1);
    // Differs from the texture above in the last argument alone, 4 samples instead of 1, so the
    // sample count decides between the two cases.
    RenderTexture* multisampled = pool.GetTempBuffer(64, 32, 2, 0, 0, kTempBufferReadWriteLinear, 0, 4);
    ASSERT_TRUE(single != nullptr && multisampled != nullptr);
    single->Create();
    multisampled->Create();
    struct Case
    {
        const char* name;
        RenderTexture* target;
        bool ownDepth;
        uint32_t pass;
    };
    const Case cases[] = {
        { "the screen", nullptr, true, kOwnDepthPassChannels },
        { "a texture without multisampling", single, false, kCameraDepthPassChannels },
        { "a 4x multisampled texture", multisampled, true, kOwnDepthPassChannels },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives back the former case's motion texture, so that slot 15 holds the one made for this
        // target.
        stack.ReleaseTemporaries();
        device->setups.clear();
        device->quads.clear();
        camera->SetCurrentTargetTexture(c.target);
        RenderMotionVectors(*scene.context);
        RenderTexture* motion = stack.GetTemporarySlot(15);
        ASSERT_NE(nullptr, motion);
        EXPECT_EQ(13, motion->GetColorFormat());
        // Guards front(), which is undefined on an empty vector.
        ASSERT_FALSE(device->setups.empty());
        const RenderTargetSetup& setup = device->setups.front();
        EXPECT_EQ(motion->GetColorSurface(), setup.color[0]);
        // The target is read only where its depth is borrowed, so the null target that means the
        // screen is never dereferenced.
        EXPECT_EQ(c.ownDepth ? motion->GetDepthSurface() : c.target->GetDepthSurface(), setup.depth);
        // A motion texture that borrows depth is made without any of its own, which shows as depth
        // format 0.
        EXPECT_EQ(c.ownDepth, motion->GetDepthFormat() != 0);
        // The scene has no objects, so exactly one full-screen quad is expected, and its channels
        // name the depth variant used.
        EXPECT_EQ((std::vector<uint32_t>{ c.pass }), device->quads);
    }
    // The camera lets go of the target before the textures return to the pool.
    camera->SetCurrentTargetTexture(nullptr);
    stack.ReleaseTemporaries();
    pool.ReleaseTempBuffer(single);
    pool.ReleaseTempBuffer(multisampled);
}

// The loop is filled by hand and sorted without rendering. Each neighbouring pair of rows agrees
// on the fields compared earlier, so one field decides it. The fourth and fifth rows also show
// that sorting data outranks exact distance: 256 with data 9 draws before 300 with data 8,
// although the greater distance wins once the data is equal.
TEST_F(MotionVectorTest, RecordsSortByKeyQueueCoarseDistanceDataDistanceCanvasAndIndex)
{
    SharedMaterialData* builtinState = materials.Make(builtin);
    MotionVectorRenderLoop* loop = MotionVectorRenderLoop::Create(*scene.context, *builtinState);
    ASSERT_NE(nullptr, loop);
    struct Row
    {
        const char* name;
        uint32_t sortingKey;
        uint16_t queue;
        float distance;
        uint32_t sortingData;
        uint16_t canvas;
    };
    // Each row draws before the next, decided by the field its name gives.
    const Row rows[] = {
        { "lower sorting key", 1, 2000, 1.0f, 0, 0 },
        { "lower queue", 2, 1000, 1.0f, 0, 0 },
        { "lower coarse distance", 2, 2000, 1.0f, 0, 0 },
        { "higher sorting data", 2, 2000, 256.0f, 9, 0 },
        { "higher distance in the same coarse step", 2, 2000, 300.0f, 8, 0 },
        { "higher canvas batch index", 2, 2000, 256.0f, 8, 7 },
        { "lower object index", 2, 2000, 256.0f, 8, 6 },
        { "last", 2, 2000, 256.0f, 8, 6 },
    };
    for (const Row& row : rows)
    {
        RenderObjectData object = {};
        object.nodeIndex = scene.AddNode(Vector3f(0, 0, 0), {});
        // The canvas index is compared through the node, not the object record, so each row needs
        // a node of its own.
        scene.Node(object.nodeIndex).canvasBatchIndex = row.canvas;
        object.sortingKey = row.sortingKey;
        object.queue = row.queue;
        object.sortDistance = row.distance;
        object.sortingData = row.sortingData;
        loop->objects.push_back(object);
    }
    // Records go in backwards, so a sort that did nothing would fail. The last two rows are equal
    // in every field, so their object index has to turn them round.
    for (int32_t i = int32_t(std::size(rows)) - 1; i >= 0; --i)
    {
        MotionVectorRecord record = {};
        record.objectIndex = i;
        loop->records.push_back(record);
    }
    JobFence sorted = ScheduleMotionVectorSort(*loop);
    // Without a job system the sort has already run and the fence is empty, so there is nothing to
    // wait for.
    if (!sorted.IsEmpty())
        WaitForJobFence(sorted);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(int32_t(i), loop->records[i].objectIndex) << rows[i].name;
    // The loop is a shared object that Create allocated, so it is given up through Release and not
    // deleted directly.
    loop->Release();
}

// One slot is taken through its states in order: empty with a bad shader, filled, asked again with
// the same shader, switched to another, then offered the bad one once more. Each step relies on
// what the one before left in the slot.
TEST(CustomRenderPathShader, TooFewPassesLeaveTheSlotAGoodShaderFillsOrSwitchesIt)
{
    PassTestDevice device;
    SetGfxDevice(&device);
    GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
    GetGraphicsCaps().gles.gpuProgramKindCount = 1;
    {
        // An inner scope, so that the shaders are gone before the device is taken away at the end.
        ShaderObjects objects;
        Shader* twoPasses = objects.Load(MakeForm("Tarvo/Two", { MakeSerializedPass("A", nullptr), MakeSerializedPass("B", nullptr) }));
        Shader* threePasses =
            objects.Load(MakeForm("Tarvo/Three", { MakeSerializedPass("A", nullptr), MakeSerializedPass("B", nullptr), MakeSerializedPass("C", nullptr) }));
        Shader* other = objects.Load(
            MakeForm("Tarvo/Other", { MakeSerializedPass("A", nullptr), MakeSerializedPass("B", nullptr), MakeSerializedPass("C", nullptr) }));
        Material* slot = nullptr;
        {
            LogCapture log;
            // Two passes where three are required: an error is logged and, with nothing in the
            // slot yet, null comes back.
            EXPECT_EQ(nullptr, CheckCustomRenderPathShader(twoPasses, slot, 3));
            log.ExpectMessage("This custom render path shader needs to have at least 3 passes.", kLogTypeError);
        }
        EXPECT_EQ(nullptr, slot);
        Material* made = CheckCustomRenderPathShader(threePasses, slot, 3);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(made, slot);
        EXPECT_EQ(61u, made->GetHideFlags());
        EXPECT_EQ(threePasses->GetInstanceID(), made->GetShaderInstanceID());
        // Asking again with the same shader returns the material already in the slot instead of
        // making a second one.
        EXPECT_EQ(made, CheckCustomRenderPathShader(threePasses, slot, 3));
        // Another good shader is set on the existing material, so pointers to that material stay
        // valid across the switch.
        EXPECT_EQ(made, CheckCustomRenderPathShader(other, slot, 3));
        EXPECT_EQ(other->GetInstanceID(), made->GetShaderInstanceID());
        {
            LogCapture log;
            // With a filled slot a bad shader logs the same error but returns the existing
            // material, which keeps its last good shader.
            EXPECT_EQ(made, CheckCustomRenderPathShader(twoPasses, slot, 3));
            log.ExpectMessage("This custom render path shader needs to have at least 3 passes.", kLogTypeError);
        }
        EXPECT_EQ(other->GetInstanceID(), made->GetShaderInstanceID());
        // The material was made for the slot, so the test has to destroy it, and does so before
        // the shaders it uses are cleared.
        DestroySingleObject(made);
        objects.Clear();
    }
    // The capabilities are global, so the changes made above would otherwise carry over into later
    // tests.
    GetGraphicsCaps() = GraphicsCaps();
    SetGfxDevice(nullptr);
}
