// The device's GPU skinning: pose buffers and skinning draws through
// transform feedback, where the context has it.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

GpuSkinPoseBuffer* GfxDeviceGLES::CreateSkinPoseBuffer()
{
    // Without transform feedback the result is null, and both UpdateSkinPoseBuffer and
    // SkinMeshOnGpu take a null pose as nothing to do.
    if (!GetGraphicsCaps().gles.hasTransformFeedback)
        return nullptr;
    return NewWithLabel<TransformFeedbackSkinPoseBuffer>(kMemGfxDevice);
}

void GfxDeviceGLES::DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer)
{
    // The cast names the type that CreateSkinPoseBuffer allocates, under the same memory label, so
    // a pose buffer passed here must come from that method.
    DeleteWithLabel(static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), kMemGfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int32_t boneCount)
{
    if (poseBuffer != nullptr)
        UpdateTransformFeedbackPose(*this, *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), boneMatrices, boneCount);
}

void GfxDeviceGLES::SkinMeshOnGpu(const GpuSkinningInfo& info, GfxBuffer* boneData, GpuSkinPoseBuffer* poseBuffer, GfxBuffer* destination)
{
    // The pose and the destination are dereferenced below, so neither may be null. boneData is not
    // checked, since it is passed on as a pointer.
    if (poseBuffer == nullptr || destination == nullptr)
        return;
    RunTransformFeedbackSkinning(*this, info, static_cast<BufferGLES*>(boneData), *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer),
        *static_cast<BufferGLES*>(destination));
}
