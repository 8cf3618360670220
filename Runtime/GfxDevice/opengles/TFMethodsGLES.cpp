// The three ways bone matrices reach the skinning program, the choice
// between them, and the pose update.
#include <algorithm>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

namespace
{
// A bone is stored as the top three rows of its matrix, 12 floats or 48 bytes, which the shader
// reads as three vec4 values or three texels.
enum : int32_t { kBoneFloatCount = 12, kBoneCountGranularity = 8, kBoneTextureWidth = 3, kBoneTextureRow = 27 };
enum : uint32_t { kBoneBufferAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT };

bool UniformsHoldBones(int32_t boneCount)
{
    // Four components make one vec4 and a bone takes three, with ten vectors held back. With 1024
    // components that is (256 - 10) / 3 = 82; the test is strict, so 80 bones fit and 88 do not.
    return boneCount < (GetGraphicsCaps().gles.maxVertexUniformComponents / 4 - 10) / 3;
}

bool UniformBufferHoldsBones(int32_t boneCount)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    return gles.hasUniformBuffers && gles.maxUniformBlockSize / 48 >= boneCount;
}

TFMethod* MakeTFMethod(GfxDeviceGLES& device, TFMethod::Kind kind)
{
    switch (kind)
    {
        case TFMethod::kUniform: return NewWithLabel<UniformTFMethod>(kMemGfxDevice);
        case TFMethod::kUniformBuffer: return NewWithLabel<UniformBufferTFMethod>(kMemGfxDevice);
        default: return NewWithLabel<TextureTFMethod>(kMemGfxDevice, device);
    }
}
}

UniformTFMethod::UniformTFMethod() : TFMethod(kUniform), m_Floats(kMemDynamicArray) {}

float* UniformTFMethod::GetBoneMatrixStorage(size_t floatCount)
{
    m_Floats.resize_initialized(floatCount, 0.0f);
    return m_Floats.data();
}

void UniformTFMethod::BindBoneMatrices(GfxDeviceGLES& device, int32_t location)
{
    // The count is in vec4 units: 8 bones are 96 floats, hence 24 vectors. The call writes to the
    // program in use, so RunSkinningJobs sets the program first.
    device.GetFunctionTable().glUniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data());
}

bool UniformTFMethod::SupportsBoneCount(int32_t boneCount) const { return UniformsHoldBones(boneCount); }

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        m_Buffer->Release();
}

float* UniformBufferTFMethod::GetBoneMatrixStorage(size_t floatCount)
{
    // The pool keeps the old buffer until the GPU is done with it.
    if (m_Buffer != nullptr)
        m_Buffer->Release();
    m_Buffer = DataBufferPoolGLES::Get().Acquire(floatCount * sizeof(float), kDataBufferConstant, false);
    m_Mapped = m_Buffer != nullptr ? m_Buffer->Map(0, floatCount * sizeof(float), kBoneBufferAccess) : nullptr;
    return static_cast<float*>(m_Mapped);
}

void UniformBufferTFMethod::CommitBoneMatrices(GfxDeviceGLES&)
{
    if (m_Buffer == nullptr || m_Mapped == nullptr)
        return;
    // GL does not let a draw read a buffer that is still mapped this way, so the unmap has to come
    // before skinning. Clearing the pointer makes a second commit do nothing.
    m_Buffer->Unmap();
    m_Mapped = nullptr;
}

void UniformBufferTFMethod::BindBoneMatrices(GfxDeviceGLES& device, int32_t)
{
    // Slot 0 is the one GetSkinningProgram ties to MtxBlock, so the location is not needed.
    if (m_Buffer != nullptr)
        device.GetFunctionTable().BindUniformBuffer(0, m_Buffer->GetName());
}

void UniformBufferTFMethod::AfterSkinDraw(GfxDeviceGLES&)
{
    if (m_Buffer != nullptr)
        m_Buffer->MarkUsed();
}

bool UniformBufferTFMethod::SupportsBoneCount(int32_t boneCount) const { return UniformBufferHoldsBones(boneCount); }

TextureTFMethod::TextureTFMethod(GfxDeviceGLES& device) : TFMethod(kTexture), m_Device(device), m_Floats(kMemDynamicArray), m_Textures(), m_Heights(), m_Current(0)
{
    for (uint32_t& texture : m_Textures)
        texture = device.GetFunctionTable().GenTexture();
}

TextureTFMethod::~TextureTFMethod()
{
    GLFunctionTable& table = m_Device.GetFunctionTable();
    for (uint32_t& texture : m_Textures)
    {
        // GL may hand a deleted name out again, so the state cache must drop it first, or it could
        // take a new texture for one already bound.
        m_Device.GetState().ForgetTexture(texture);
        table.DeleteTexture(texture);
    }
}

float* TextureTFMethod::GetBoneMatrixStorage(size_t floatCount)
{
    m_Floats.resize_initialized(floatCount, 0.0f);
    return m_Floats.data();
}

void TextureTFMethod::CommitBoneMatrices(GfxDeviceGLES& device)
{
    GLFunctionTable& table = device.GetFunctionTable();
    const int32_t boneCount = int32_t(m_Floats.size() / kBoneFloatCount);
    if (boneCount == 0)
        return;
    uint32_t& texture = m_Textures[m_Current];
    if (m_Heights[m_Current] < boneCount)
    {
        device.GetState().ForgetTexture(texture);
        table.DeleteTexture(texture);
        texture = table.CreateTexture(GL_TEXTURE_2D, kBoneTextureRow, 1, kBoneTextureWidth, boneCount, 1);
    }
    table.UploadSubImage(texture, GL_TEXTURE_2D, kBoneTextureRow, 0, 0, 0, 0, kBoneTextureWidth, boneCount, 1, m_Floats.size() * sizeof(float),
        m_Floats.data());
    m_Heights[m_Current] = boneCount;
}

void TextureTFMethod::BindBoneMatrices(GfxDeviceGLES& device, int32_t)
{
    device.GetState().SetTexture(m_Textures[m_Current], GL_TEXTURE_2D, 0, kNoSamplerObject);
}

void TextureTFMethod::AfterSkinDraw(GfxDeviceGLES& device)
{
    device.GetState().SetTexture(0, GL_TEXTURE_2D, 0, kNoSamplerObject);
    // The ring steps on after the draw, so commits take turns among the textures instead of
    // rewriting the one the GPU may still be reading.
    m_Current = (m_Current + 1) % kTextureCount;
}

bool TextureTFMethod::SupportsBoneCount(int32_t boneCount) const { return GetGraphicsCaps().maxTextureSize >= boneCount; }

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    DeleteWithLabel(method, kMemGfxDevice);
}

TFMethod::Kind ChooseTFMethodKind(int32_t roundedBoneCount)
{
    // The order is a preference: plain uniforms, then a uniform block, then the texture, which is
    // taken without a size check. The count must be the rounded one, since storage and shader
    // arrays are sized by it.
    if (UniformsHoldBones(roundedBoneCount))
        return TFMethod::kUniform;
    return UniformBufferHoldsBones(roundedBoneCount) ? TFMethod::kUniformBuffer : TFMethod::kTexture;
}

void UpdateTransformFeedbackPose(GfxDeviceGLES& device, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* boneMatrices, int32_t boneCount)
{
    // Zero bones are accepted even with a null pointer; a negative count or missing matrices leave
    // the pose as it was.
    if (boneCount < 0 || (boneCount > 0 && boneMatrices == nullptr))
        return;
    // Rounds up to a multiple of 8: 1 gives 8, 8 stays 8, 9 gives 16. The program cache is keyed
    // by this number, so meshes with 9 to 16 bones can share a program.
    const int32_t rounded = (boneCount + kBoneCountGranularity - 1) / kBoneCountGranularity * kBoneCountGranularity;
    // An existing method stays as long as it can hold the new count, even where ChooseTFMethodKind
    // would now prefer another.
    if (rounded != pose.boneCount && pose.method != nullptr && !pose.method->SupportsBoneCount(rounded))
    {
        DeleteWithLabel(pose.method, kMemGfxDevice);
        pose.method = nullptr;
    }
    pose.boneCount = rounded;
    if (pose.method == nullptr)
        pose.method = MakeTFMethod(device, ChooseTFMethodKind(rounded));
    float* rows = pose.method != nullptr ? pose.method->GetBoneMatrixStorage(size_t(rounded) * kBoneFloatCount) : nullptr;
    if (rows == nullptr)
        return;
    for (int32_t bone = 0; bone < std::min(rounded, boneCount); ++bone)
    {
        const Matrix4x4f& m = boneMatrices[bone];
        float* row = rows + size_t(bone) * kBoneFloatCount;
        // The source is column-major, so this transposes: the translation in m[12], m[13] and
        // m[14] lands in row[3], row[7] and row[11]. The fourth row is dropped, and the shader
        // puts (0, 0, 0, 1) back.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t column = 0; column < 4; ++column)
                row[r * 4 + column] = m[r + column * 4];
    }
    pose.method->CommitBoneMatrices(device);
}
