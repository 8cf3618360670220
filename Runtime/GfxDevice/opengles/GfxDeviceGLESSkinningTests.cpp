/*
 * Checks the device's GPU skinning on a real context: which method carries the bone matrices, how
 * draws share programs and are ordered, and whether the results match a sum computed on the CPU.
 * The fixture creates the device and 96 bone matrices, and keeps lists of the poses and buffers it
 * hands out so that it can delete them after each test. Tests steer the choice of method by
 * writing to the global graphics caps, which must happen before the pose is updated. Results are
 * read from the destination buffer or from a recording entry in the function table.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

namespace
{
// Channel bits of a skinning draw. Vertex data and output hold the chosen channels in this order:
// position, normal, tangent.
const uint32_t kPosition = 0x1, kNormal = 0x2, kTangent = 0x80;
const int32_t kVertexCount = 5;

// Bone b: scaled, turned about z and moved, all by amounts that grow with b.
Matrix4x4f BoneMatrix(int32_t b)
{
    // Bone 0 gets angle 0, scale 1 and no offset, while bone 2 turns by 0.6, scales by 1.2 and
    // moves by (2, 0.4, -0.6). Each bone differs from the others, so a wrong index shows in the
    // result.
    const float angle = 0.3f * float(b), scale = 1.0f + 0.1f * float(b);
    Matrix4x4f m;
    // Elements are stored by column: m[1] is row 1 of column 0, and m[12] to m[14] are the
    // translation.
    m[0] = std::cos(angle) * scale;
    m[1] = std::sin(angle) * scale;
    m[4] = -std::sin(angle) * scale;
    m[5] = std::cos(angle) * scale;
    m[10] = scale;
    m[12] = float(b);
    m[13] = 0.2f * float(b);
    m[14] = -0.3f * float(b);
    m[15] = 1.0f;
    return m;
}

class GfxDeviceGLESSkinning : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        ASSERT_TRUE(GetGraphicsCaps().gles.hasTransformFeedback);
        // The tests ask for at most 96 bones, so the array always covers the count passed with it.
        for (int32_t b = 0; b < 96; ++b)
            bones.push_back(BoneMatrix(b));
    }

    void TearDown() override
    {
        // Order matters: poses, buffers and skinning programs are released through the device, so
        // the base class, which destroys it, comes last.
        for (GpuSkinPoseBuffer* pose : poses)
            device->DeleteSkinPoseBuffer(pose);
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        ReleaseTransformFeedbackPrograms(*device);
        GfxDeviceGLESTest::TearDown();
    }

    TransformFeedbackSkinPoseBuffer* Pose(int32_t boneCount)
    {
        poses.push_back(device->CreateSkinPoseBuffer());
        // The update rounds the bone count up and picks the method from the caps as they stand at
        // this moment.
        device->UpdateSkinPoseBuffer(poses.back(), bones.data(), boneCount);
        return static_cast<TransformFeedbackSkinPoseBuffer*>(poses.back());
    }

    BufferGLES* Buffer(const void* data, size_t size)
    {
        buffers.push_back(device->CreateBuffer(GfxBufferDesc{ size, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 0 }, data, 0));
        return static_cast<BufferGLES*>(buffers.back());
    }

    // A skinning draw of kVertexCount vertices (contents do not matter)
    // into a fresh destination; the destination is returned.
    BufferGLES* Skin(TransformFeedbackSkinPoseBuffer* pose, int32_t bonesPerVertex, uint32_t channels, bool flush)
    {
        // 40 bytes is the largest vertex used here, (3 + 3 + 4) floats. It also covers the bone
        // data, which needs at most four weights and four indices, 32 bytes. The zero indices all
        // name bone 0, which every pose has.
        const std::vector<uint8_t> zeros(kVertexCount * 40, 0);
        BufferGLES* vertices = Buffer(zeros.data(), zeros.size());
        BufferGLES* boneData = Buffer(zeros.data(), zeros.size());
        BufferGLES* destination = Buffer(nullptr, kVertexCount * 40);
        // With flush false the draw stays queued until a later one flushes, so its buffers must
        // outlive this call; the fixture's list sees to that.
        device->SkinMeshOnGpu(GpuSkinningInfo{ { vertices, 40 }, kVertexCount, bonesPerVertex, channels, flush }, boneData, pose, destination);
        return destination;
    }

    std::vector<Matrix4x4f> bones;
    std::vector<GpuSkinPoseBuffer*> poses;
    std::vector<GfxBuffer*> buffers;
};

TEST_F(GfxDeviceGLESSkinning, PoseCountsRoundUpAndTheMethodFollowsTheLimits)
{
    GlesCaps& gles = GetGraphicsCaps().gles;
    // 1024 components are 256 vectors of four. With 10 set aside and 3 for each bone, (256 - 10) /
    // 3 gives 82 bones, so 80 fit and 88 do not.
    gles.maxVertexUniformComponents = 1024;
    gles.hasUniformBuffers = true;
    // A bone takes 48 bytes, so this block holds exactly 88. One byte less, further down, sends
    // the same 88 bones to the texture method.
    gles.maxUniformBlockSize = 88 * 48;
    // Counts round up to a multiple of 8, so 1 becomes 8 and 9 becomes 16.
    EXPECT_EQ(8, Pose(1)->boneCount);
    EXPECT_EQ(16, Pose(9)->boneCount);
    EXPECT_EQ(TFMethod::kUniform, Pose(80)->method->GetKind()) << "80 < (256 - 10) / 3";
    EXPECT_EQ(TFMethod::kUniformBuffer, Pose(88)->method->GetKind());
    gles.maxUniformBlockSize = 88 * 48 - 1;
    EXPECT_EQ(TFMethod::kTexture, Pose(88)->method->GetKind());

    // Growing keeps the method while it still holds the bones.
    gles.maxUniformBlockSize = 96 * 48;
    // With 1024 components 40 bones fit but 96 exceed the 82, so growing switches to the uniform
    // buffer. With 4096 there is room for (1024 - 10) / 3 = 338, and the pose must keep the very
    // same method object.
    for (const int32_t components : { 1024, 4096 })
    {
        SCOPED_TRACE(components);
        gles.maxVertexUniformComponents = components;
        TransformFeedbackSkinPoseBuffer* pose = Pose(40);
        const TFMethod* method = pose->method;
        EXPECT_EQ(TFMethod::kUniform, method->GetKind());
        device->UpdateSkinPoseBuffer(pose, bones.data(), 96);
        EXPECT_EQ(96, pose->boneCount);
        EXPECT_EQ(components == 1024 ? TFMethod::kUniformBuffer : TFMethod::kUniform, pose->method->GetKind());
        if (components != 1024)
        {
            EXPECT_EQ(method, pose->method);
        }
    }
    // The comma operator clears the cap before the pose is requested; the fixture's teardown
    // resets the caps afterwards.
    EXPECT_EQ(nullptr, (GetGraphicsCaps().gles.hasTransformFeedback = false, device->CreateSkinPoseBuffer()));
}

// The program and transform-feedback buffer of every skinning draw.
std::vector<std::pair<GLint, GLint>> s_SkinDraws;
decltype(&::glBeginTransformFeedback) s_RealBeginTransformFeedback = nullptr;

// Takes the place of the table's glBeginTransformFeedback. The draw's program and its output
// buffer at index 0 are already bound when this runs, so querying them identifies the draw. The
// real function is then called, so the draw still takes place.
void RecordBeginTransformFeedback(GLenum mode)
{
    GLint program = 0, buffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegeri_v(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0, &buffer);
    s_SkinDraws.emplace_back(program, buffer);
    s_RealBeginTransformFeedback(mode);
}

TEST_F(GfxDeviceGLESSkinning, EqualKeysShareAProgramAndDrawsRunByProgram)
{
    TransformFeedbackSkinPoseBuffer* pose = Pose(8);
    // Counting from here keeps the check independent of programs that already exist.
    const size_t before = GetTransformFeedbackProgramCount();
    Skin(pose, 2, kPosition, true);
    // A second pose with 8 bones gives the same bone count, method, bones per vertex and channels,
    // so no new program may appear.
    Skin(Pose(8), 2, kPosition, true);
    EXPECT_EQ(before + 1, GetTransformFeedbackProgramCount());
    const GLint first = GLint(FindTransformFeedbackProgram(8, TFMethod::kUniform, 2, kPosition));

    GLFunctionTable& table = device->GetFunctionTable();
    s_RealBeginTransformFeedback = table.glBeginTransformFeedback;
    table.glBeginTransformFeedback = RecordBeginTransformFeedback;
    s_SkinDraws.clear();
    // The newer program has the higher name: queued as 7, 3, 7 they run as
    // 3, 7, 7, the two 7s in the order they came.
    BufferGLES* a = Skin(pose, 4, kPosition, false);
    BufferGLES* b = Skin(pose, 2, kPosition, false);
    BufferGLES* c = Skin(pose, 4, kPosition, true);
    // The real entry returns only after the flushing draw, because all three queued draws begin
    // their feedback inside that call.
    table.glBeginTransformFeedback = s_RealBeginTransformFeedback;
    const GLint second = GLint(FindTransformFeedbackProgram(8, TFMethod::kUniform, 4, kPosition));
    // The expected order depends on the later program having the higher name, so the test stops
    // here if the driver numbers them otherwise.
    ASSERT_GT(second, first);
    const std::vector<std::pair<GLint, GLint>> expected = { { first, GLint(b->dataBuffer->GetName()) }, { second, GLint(a->dataBuffer->GetName()) },
        { second, GLint(c->dataBuffer->GetName()) } };
    EXPECT_EQ(expected, s_SkinDraws);
    // A finished batch must leave rasterization on and nothing bound at feedback index 0, or later
    // draws would be affected.
    EXPECT_FALSE(glIsEnabled(GL_RASTERIZER_DISCARD));
    GLint feedback = -1;
    glGetIntegeri_v(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0, &feedback);
    EXPECT_EQ(0, feedback);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GfxDeviceGLESSkinning, EveryMethodMatchesTheScalarSkinning)
{
    const float positions[kVertexCount][3] = { { 0, 0, 0 }, { 1, 2, 3 }, { -1, 0.5f, 2 }, { 0.25f, -3, 1 }, { 4, 1, -2 } };
    const float normals[kVertexCount][3] = { { 0, 0, 1 }, { 0.6f, 0.8f, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0.48f, 0.6f, 0.64f } };
    const float tangents[kVertexCount][4] = { { 1, 0, 0, 1 }, { 0, 0, 1, -1 }, { 0, 1, 0, 1 }, { 1, 0, 0, -1 }, { 0, 0.8f, -0.6f, 1 } };
    // All indices are below 8, so a pose of 8 bones covers them.
    const int32_t indices[kVertexCount][4] = { { 0, 1, 2, 3 }, { 7, 6, 5, 4 }, { 3, 3, 1, 0 }, { 5, 2, 7, 6 }, { 1, 4, 0, 2 } };
    // Each row sums to 1 over four bones, but with two bones the third row gives only 0.5. Neither
    // the expected sum nor the skinning may normalize the weights.
    const float weights[kVertexCount][4] = { { 1, 0, 0, 0 }, { 0.5f, 0.5f, 0, 0 }, { 0.25f, 0.25f, 0.25f, 0.25f }, { 0.7f, 0.1f, 0.15f, 0.05f },
        { 0.6f, 0, 0.4f, 0 } };
    const std::pair<const char*, uint32_t> channelSets[] = { { "position", kPosition }, { "position and normal", kPosition | kNormal },
        { "all three", kPosition | kNormal | kTangent } };
    const int32_t methods[] = { TFMethod::kUniform, TFMethod::kUniformBuffer, TFMethod::kTexture };
    GlesCaps& gles = GetGraphicsCaps().gles;
    // A copy, so that each pass can start from the context's real caps before it takes some away.
    const GlesCaps original = gles;
    for (const int32_t method : methods)
        for (const int32_t bonesPerVertex : { 1, 2, 4 })
            for (const auto& [channelName, channels] : channelSets)
            {
                SCOPED_TRACE(std::string(channelName) + ", bones per vertex " + std::to_string(bonesPerVertex) + ", method " + std::to_string(method));
                gles = original;
                // Uniforms are preferred, then the uniform buffer, then the texture. Zero
                // components rule out the first, and taking away uniform buffers as well leaves
                // only the texture.
                if (method != TFMethod::kUniform)
                    gles.maxVertexUniformComponents = 0;
                if (method == TFMethod::kTexture)
                    gles.hasUniformBuffers = false;
                TransformFeedbackSkinPoseBuffer* pose = Pose(8);
                ASSERT_EQ(method, pose->method->GetKind());

                const bool withNormals = (channels & kNormal) != 0, withTangents = (channels & kTangent) != 0;
                std::vector<float> vertexData;
                for (int32_t v = 0; v < kVertexCount; ++v)
                {
                    vertexData.insert(vertexData.end(), positions[v], positions[v] + 3);
                    if (withNormals)
                        vertexData.insert(vertexData.end(), normals[v], normals[v] + 3);
                    if (withTangents)
                        vertexData.insert(vertexData.end(), tangents[v], tangents[v] + 4);
                }
                // Position alone gives 3 floats and a stride of 12 bytes; all three channels give
                // 10 floats and 40 bytes.
                const uint32_t stride = uint32_t(vertexData.size() / kVertexCount * sizeof(float));
                std::vector<uint8_t> boneBytes;
                const auto append = [&boneBytes](const void* data, size_t size) {
                    boneBytes.insert(boneBytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
                };
                for (int32_t v = 0; v < kVertexCount; ++v)
                {
                    // Weights come before indices, and a single bone has no weights. A vertex
                    // therefore takes 4 bytes with one bone, 16 with two and 32 with four.
                    if (bonesPerVertex > 1)
                        append(weights[v], sizeof(float) * size_t(bonesPerVertex));
                    append(indices[v], sizeof(int32_t) * size_t(bonesPerVertex));
                }
                BufferGLES* vertices = Buffer(vertexData.data(), vertexData.size() * sizeof(float));
                BufferGLES* boneData = Buffer(boneBytes.data(), boneBytes.size());
                // The output is packed with the same channels in the same order as the input, so
                // both have the same stride.
                const size_t outFloats = 3 + (withNormals ? 3 : 0) + (withTangents ? 4 : 0);
                BufferGLES* destination = Buffer(nullptr, kVertexCount * outFloats * sizeof(float));
                device->SkinMeshOnGpu(GpuSkinningInfo{ { vertices, stride }, kVertexCount, bonesPerVertex, channels, true }, boneData, pose, destination);

                const std::vector<uint8_t> bytes = ReadGLBufferContents(destination->dataBuffer->GetName(), destination->desc.size);
                const float* out = reinterpret_cast<const float*>(bytes.data());
                for (int32_t v = 0; v < kVertexCount; ++v)
                {
                    // The weighted sum of the bones' transforms (one bone:
                    // its own, unweighted).
                    float expected[10] = {};
                    for (int32_t i = 0; i < bonesPerVertex; ++i)
                    {
                        const Matrix4x4f& m = bones[size_t(indices[v][i])];
                        const float w = bonesPerVertex == 1 ? 1.0f : weights[v][i];
                        for (int32_t r = 0; r < 3; ++r)
                        {
                            // Only positions take the translation in column 3. Normals and
                            // tangents use the upper 3 by 3 part and are not normalized, so the
                            // bones' scale remains in them.
                            expected[r] += w * (m.Get(r, 0) * positions[v][0] + m.Get(r, 1) * positions[v][1] + m.Get(r, 2) * positions[v][2] + m.Get(r, 3));
                            expected[3 + r] += w * (m.Get(r, 0) * normals[v][0] + m.Get(r, 1) * normals[v][1] + m.Get(r, 2) * normals[v][2]);
                            expected[6 + r] += w * (m.Get(r, 0) * tangents[v][0] + m.Get(r, 1) * tangents[v][1] + m.Get(r, 2) * tangents[v][2]);
                        }
                    }
                    // The fourth tangent component is passed through without any transform or
                    // weight.
                    expected[9] = tangents[v][3];
                    const float* got = out + size_t(v) * outFloats;
                    for (int32_t k = 0; k < 3; ++k)
                        EXPECT_NEAR(expected[k], got[k], 1e-5f) << "vertex " << v << " position " << k;
                    for (int32_t k = 0; k < 3 && withNormals; ++k)
                        EXPECT_NEAR(expected[3 + k], got[3 + k], 1e-5f) << "vertex " << v << " normal " << k;
                    // The expected array has a fixed place for each channel while the output is
                    // packed, so the tangent starts at float 6 after a normal and at 3 without
                    // one.
                    for (int32_t k = 0; k < 4 && withTangents; ++k)
                        EXPECT_NEAR(expected[6 + k], got[(withNormals ? 6 : 3) + k], 1e-5f) << "vertex " << v << " tangent " << k;
                }
            }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}
