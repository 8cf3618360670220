#pragma once
// GPU skinning without compute shaders: a generated vertex program moves
// every source vertex by its bones and writes position, normal and tangent
// into the destination buffer through transform feedback, with rasterising
// off. Bone matrices reach the program as plain uniforms, a uniform buffer
// or a float texture, chosen per pose buffer from its bone count and the
// device limits. Draws are queued and run together, ordered by program,
// when a caller asks for a flush. Render thread only.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DataBufferGLES;
class GfxDeviceGLES;
struct BufferGLES;
class Matrix4x4f;

// How a pose buffer's bone matrices reach the skinning program: three rows
// (12 floats) per bone.
class TFMethod
{
public:
    enum Kind : int32_t { kUniform = 0, kUniformBuffer = 1, kTexture = 2 };

    explicit TFMethod(Kind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Room for that many floats to fill; null when none could be had.
    virtual float* GetBoneMatrixStorage(size_t floatCount) = 0;
    virtual void CommitBoneMatrices(GfxDeviceGLES& device) = 0;
    // locationOrIndex: the program's "bones" location or "MtxBlock" index.
    virtual void BindBoneMatrices(GfxDeviceGLES& device, int32_t locationOrIndex) = 0;
    virtual void AfterSkinDraw(GfxDeviceGLES& device) = 0;
    virtual bool SupportsBoneCount(int32_t boneCount) const = 0;

    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

class UniformTFMethod final : public TFMethod
{
public:
    UniformTFMethod();
    float* GetBoneMatrixStorage(size_t floatCount) override;
    void CommitBoneMatrices(GfxDeviceGLES&) override {}
    void BindBoneMatrices(GfxDeviceGLES& device, int32_t location) override;
    void AfterSkinDraw(GfxDeviceGLES&) override {}
    bool SupportsBoneCount(int32_t boneCount) const override;

private:
    dynamic_array<float> m_Floats;
};

class UniformBufferTFMethod final : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* GetBoneMatrixStorage(size_t floatCount) override;
    void CommitBoneMatrices(GfxDeviceGLES& device) override;
    void BindBoneMatrices(GfxDeviceGLES& device, int32_t blockIndex) override;
    void AfterSkinDraw(GfxDeviceGLES& device) override;
    bool SupportsBoneCount(int32_t boneCount) const override;

private:
    DataBufferGLES* m_Buffer = nullptr;
    void* m_Mapped = nullptr;
};

// Three textures used in turn, one per skinning draw, so a draw never waits
// for the GPU to finish reading the previous pose.
class TextureTFMethod final : public TFMethod
{
public:
    explicit TextureTFMethod(GfxDeviceGLES& device);
    ~TextureTFMethod() override;
    float* GetBoneMatrixStorage(size_t floatCount) override;
    void CommitBoneMatrices(GfxDeviceGLES& device) override;
    void BindBoneMatrices(GfxDeviceGLES& device, int32_t location) override;
    void AfterSkinDraw(GfxDeviceGLES& device) override;
    bool SupportsBoneCount(int32_t boneCount) const override;

private:
    enum { kTextureCount = 3 };
    GfxDeviceGLES& m_Device;
    dynamic_array<float> m_Floats;
    uint32_t m_Textures[kTextureCount];
    int32_t m_Heights[kTextureCount];
    int32_t m_Current;
};

struct TransformFeedbackSkinPoseBuffer : GpuSkinPoseBuffer
{
    ~TransformFeedbackSkinPoseBuffer() override;
    TFMethod* method = nullptr;
};

// The method a pose of that many (rounded) bones starts with.
TFMethod::Kind ChooseTFMethodKind(int32_t roundedBoneCount);

// Rounds the count up to a multiple of 8, keeps or replaces the method,
// and uploads the first three rows of every bone matrix.
void UpdateTransformFeedbackPose(GfxDeviceGLES& device, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* boneMatrices, int32_t boneCount);

// Queues one skinning draw (dropped, logged, when its program cannot be
// built) and with info.flush runs every queued one.
void RunTransformFeedbackSkinning(GfxDeviceGLES& device, const GpuSkinningInfo& info, BufferGLES* boneData, TransformFeedbackSkinPoseBuffer& pose,
    BufferGLES& destination);

// Deletes the shared fragment shader and every cached program with its
// vertex shader, and drops the queued draws.
void ReleaseTransformFeedbackPrograms(GfxDeviceGLES& device);

// The cache's size, and the GL program of a key (0 when not cached).
size_t GetTransformFeedbackProgramCount();
uint32_t FindTransformFeedbackProgram(int32_t boneCount, int32_t methodKind, int32_t bonesPerVertex, uint32_t channelMask);

void RegisterTransformFeedbackSkinningGLES();
