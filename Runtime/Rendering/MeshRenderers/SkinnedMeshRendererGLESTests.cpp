// The skinned mesh renderer on the OpenGL ES device (headless): a skinned
// strip drawn through its node, and the device's transform-feedback
// skinning against the CPU's.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"

namespace
{
// Placed by the device's world matrix, coloured by the third texture
// coordinate (a layout no other device test draws).
constexpr char kTarvoSkinnedProgram[] =
    "#ifdef VERTEX\n#version 300 es\nin vec3 in_POSITION0;\nin vec4 in_TEXCOORD2;\nuniform highp mat4 tarvo_ObjectToWorld;\nout vec4 color;\n"
    "void main() { color = in_TEXCOORD2; gl_Position = tarvo_ObjectToWorld * vec4(in_POSITION0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin vec4 color;\nout vec4 o;\nvoid main() { o = color; }\n#endif\n";

// Keeps what a test makes in objects as instance IDs, not pointers, so that teardown can look each
// one up and pass over those already gone. The device is made global in SetUp, before a test
// creates its renderer.
class SkinnedMeshOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
        GfxRasterState noCulling{ 0, 0, 0.0f };
        device->SetRasterState(device->CreateRasterState(noCulling));
    }
    void TearDown() override
    {
        // Runs backwards: bones go first, then the strip's game object, and the mesh, which
        // MakeStripRenderer puts at the front, goes last. The renderer is thus gone before the
        // mesh it uses.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        if (program != nullptr)
            device->DestroyGpuProgram(program);
        // Both kinds of program are released through the device, so this has to happen before the
        // base fixture's teardown.
        ReleaseTransformFeedbackPrograms(*device);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    Transform& MakeTransform(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetLocalPosition(position);
        return *gameObject->FindTransform();
    }

    // A strip over x -1 ... -0.5, y -1 ... 0, red: its left edge weighted to
    // bone 0 at the origin, its right edge to bone 1, 0.5 to the right.
    SkinnedMeshRenderer& MakeStripRenderer()
    {
        GameObject* gameObject = CreateGameObject("tarvo_strip", { "Transform", "SkinnedMeshRenderer" });
        objects.push_back(gameObject->GetInstanceID());
        SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
        dynamic_array<PPtr<Transform> > bones(kMemTempAlloc);
        // The order of the pushes gives the bone indices that the influences below refer to: left
        // is 0, right is 1.
        bones.push_back(PPtr<Transform>(&MakeTransform("tarvo_left", Vector3f(0, 0, 0))));
        bones.push_back(PPtr<Transform>(&MakeTransform("tarvo_right", Vector3f(0.5f, 0, 0))));
        renderer.SetBones(bones);
        // One bone per vertex is enough here, because each influence below puts its whole weight
        // on its first bone.
        renderer.SetQuality(1);

        Mesh* mesh = NewMesh();
        // Inserted at the front, not appended, so that the backwards teardown reaches the mesh
        // after the renderer.
        objects.insert(objects.begin(), mesh->GetInstanceID());
        const Vector3f corners[4] = { Vector3f(-1, -1, 0), Vector3f(-1, 0, 0), Vector3f(-0.5f, -1, 0), Vector3f(-0.5f, 0, 0) };
        const uint16_t strip[4] = { 0, 1, 2, 3 };
        std::vector<float> colours;
        std::vector<BoneInfluence> skin;
        for (int32_t v = 0; v < 4; ++v)
        {
            colours.insert(colours.end(), { 1.0f, 0.0f, 0.0f, 1.0f });
            // Vertices 0 and 1 are the left edge and follow bone 0; vertices 2 and 3 are the right
            // edge and follow bone 1.
            skin.push_back(BoneInfluence{ { 1, 0, 0, 0 }, { v < 2 ? 0 : 1, 0, 0, 0 } });
        }
        mesh->SetVertices(corners, 4);
        mesh->SetUVs(2, colours.data(), 4, 4);
        mesh->SetIndices(strip, 4, 0, kPrimitiveTriangleStrip);
        mesh->SetBoneWeights(skin.data(), 4);
        SharedMeshData* shared = mesh->AcquireSharedMeshData();
        // The resize leaves the matrices unset, so both are written at once. With identity bind
        // poses a bone's world matrix moves its vertices directly: the right edge goes from x -0.5
        // to -0.5 + 0.5 = 0.
        shared->m_BindPose.resize_uninitialized(2);
        shared->m_BindPose[0].SetIdentity();
        shared->m_BindPose[1].SetIdentity();
        shared->Release();
        // One blend-shape channel that moves nothing.
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        shapes.shapes.push_back(MeshBlendShape{ 0, 0, false, false });
        shapes.fullWeights.push_back(100.0f);
        // The channel has to exist for SetBlendShapeWeight(0, ...) to store a weight; an index
        // past the channels is refused.
        shapes.AddChannel("tarvo_still", 0, 1);
        mesh->UploadMeshData();
        renderer.SetMesh(PPtr<Mesh>(mesh));
        // The device came after the renderer woke: its pose buffer now.
        renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return renderer;
    }

    GlslGpuProgramGLES* program = nullptr;
    std::vector<int32_t> objects;
};

// Reads the whole buffer back from GL as floats; a remainder shorter than one float is dropped.
// The cast holds only for buffers made by the GLES device.
std::vector<float> ReadFloats(GfxBuffer* buffer)
{
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    const std::vector<uint8_t> bytes = ReadGLBufferContents(gles.dataBuffer->GetName(), gles.desc.size);
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}
}

TEST_F(SkinnedMeshOnGLES, ASkinnedStripDrawnThroughItsNodeCoversTheSkinnedPlace)
{
    const std::string text = kTarvoSkinnedProgram;
    GpuProgramCreationRecord record;
    program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    ASSERT_TRUE(program->IsSupported());
    // Creating the program filled the record with the vertex channels it reads; the node's
    // callback needs them to bind the matching vertex data.
    const uint32_t channels = uint32_t(record.vertexChannels);

    SkinnedMeshRenderer& renderer = MakeStripRenderer();
    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    ASSERT_TRUE(AppendOnlySkinnedNode(renderer, queue, cursor));
    const RenderNode& node = queue.GetNodes()[0];

    QuadTargetGLES target(*device);
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = program;
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutBuffers);
    device->BindPreparedPrograms(stages);
    // The skinned vertices are relative to the renderer's root, so the node's own world matrix has
    // to be set for the shader to place them.
    device->SetWorldMatrix(node.transform.worldMatrix);
    node.drawCallback(queue, 0, channels, 0);
    const std::vector<uint8_t> pixels = target.Pixels();
    // The target is 64 pixels wide with four bytes per pixel: pixel (24, 8) starts at byte (8 * 64
    // + 24) * 4 = 2144.
    const auto pixel = [&pixels](int32_t x, int32_t y) { return std::vector<uint8_t>(&pixels[size_t((y * 64 + x) * 4)], &pixels[size_t((y * 64 + x) * 4)] + 4); };
    // The right edge moved from x -0.5 to 0: pixels 16-31 are covered too.
    EXPECT_EQ((std::vector<uint8_t>{ 255, 0, 0, 255 }), pixel(8, 8));
    EXPECT_EQ((std::vector<uint8_t>{ 255, 0, 0, 255 }), pixel(24, 8));
    // Pixel 40 lies at about x 0.27, right of the moved edge at 0, and row 40 at about y 0.27,
    // above the strip's top at 0. Both keep the background.
    EXPECT_EQ((std::vector<uint8_t>{ 0, 0, 0, 0 }), pixel(40, 8));
    EXPECT_EQ((std::vector<uint8_t>{ 0, 0, 0, 0 }), pixel(24, 40));
    ReleaseMeshNode(queue, 0);
}

// With the GPU-skinning capability (never set by the initialiser) and the
// player setting on, the record is skinned on the device: its
// transform-feedback output is the CPU's.
TEST_F(SkinnedMeshOnGLES, TransformFeedbackSkinningMatchesTheCPU)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasTransformFeedback);
    ASSERT_FALSE(GetGraphicsCaps().hasGpuSkinning);
    ScopedGlobalManager<PlayerSettings> settings(kPlayerSettingsSlot, &TypeRecords::PlayerSettings);
    settings->gpuSkinning = true;
    GetGraphicsCaps().hasGpuSkinning = true;
    SkinnedMeshRenderer& renderer = MakeStripRenderer();
    ASSERT_TRUE(renderer.IsGPUSkinningAvailable());

    // Without kSkinAllowGpu in the flags the record stays on the CPU even though device skinning
    // is now available, which gives the reference result.
    SkinningJobData* cpu = renderer.PrepareSkin(0, nullptr);
    ASSERT_NE(nullptr, cpu);
    ASSERT_EQ(0, cpu->gpuSkinning);
    // Three floats per vertex, positions only: 4 vertices make 12 floats. The record only points
    // at this vector, so the vector has to outlive the DoSkinning call.
    std::vector<float> expected(size_t(cpu->vertexCount) * 3);
    cpu->destination = expected.data();
    DoSkinning(*cpu);
    ReleaseSkinningJobData(cpu);

    ASSERT_TRUE(renderer.SkinNow());
    ASSERT_NE(nullptr, renderer.GetCurrentSkinnedBuffer());
    // Shows that the device path really ran; with a CPU-written buffer the comparison below would
    // only set the CPU against itself.
    EXPECT_EQ(kGfxBufferModeGpuWritten, renderer.GetCurrentSkinnedBuffer()->GetBuffer()->desc.mode);
    const std::vector<float> written = ReadFloats(renderer.GetCurrentSkinnedBuffer()->GetBuffer());
    ASSERT_EQ(expected.size(), written.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], written[i], 1e-5f) << i;
    // Float 6 is the x of vertex 2 (2 * 3 + 0), the lower right corner, which bone 1 carries from
    // -0.5 to 0. This catches the case where both paths agree but neither moves anything.
    EXPECT_NEAR(0.0f, written[6], 1e-5f) << "the right edge moved with its bone";

    // Only blend weights above 0.0001 keep the record on the CPU.
    for (float weight : { 0.0001f, 0.5f })
    {
        renderer.SetBlendShapeWeight(0, weight);
        SkinningJobData* record = renderer.PrepareSkin(kSkinAllowGpu, nullptr);
        ASSERT_NE(nullptr, record);
        // The threshold itself does not count as active: 0.0001 gives a device record with no
        // blends, while 0.5 gives a CPU record with one.
        EXPECT_EQ(weight > 0.0001f ? 0 : 1, record->gpuSkinning) << weight;
        EXPECT_EQ(weight > 0.0001f ? 1 : 0, record->blendCount) << weight;
        ReleaseSkinningJobData(record);
    }
}
