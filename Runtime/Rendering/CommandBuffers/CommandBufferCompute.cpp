// The compute kinds 6-9 and the counter copy (10): each resolves its compute
// shader by instance ID and runs the shader's operation; a missing shader or
// target texture skips the record.
#include "Runtime/Rendering/CommandBuffers/CommandBufferRun.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Compute/ComputeShader.h"

namespace
{
// The texture by instance ID (built-in type -1), else the resolved target.
Texture* ComputeTextureFromTarget(CommandBufferRun& run, const RenderTargetRef& target)
{
    if (target.builtinType == -1)
        return PPtr<Texture>(target.textureID);
    RenderTexture* texture = PPtr<RenderTexture>(target.textureID);
    return ResolveCommandBufferTarget(run.buffer, target, "SetComputeTextureParam", texture) ? texture : nullptr;
}

// The 8-byte buffer values of kind 10 hold the 32-bit buffer handles.
ComputeBufferID BufferHandle(uint64_t value)
{
    return value <= UINT32_MAX ? ComputeBufferID(value) : 0;
}
}

void RunCommandBufferComputeRecord(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind)
{
    if (kind == kCommandCopyCounterValue)
    {
        // Buffers are device handles here: the device copies only from one
        // that exists with its counter (an append or counter buffer).
        const ComputeBufferID source = BufferHandle(read.GetValue<uint64_t>(0));
        const ComputeBufferID destination = BufferHandle(read.GetValue<uint64_t>(8));
        if (source != 0 && destination != 0)
            run.device.CopyComputeBufferCount(source, destination, read.GetValue<uint32_t>(16));
        return;
    }
    ComputeShader* shader = PPtr<ComputeShader>(read.Int(4));
    if (shader == nullptr)
        return;
    const uint32_t kernel = uint32_t(read.Int(8));
    switch (kind)
    {
        case kCommandSetComputeValueParam:
            shader->SetValueParam(read.Int(8), uint32_t(read.Int(12)), read.Bytes(16));
            break;
        case kCommandSetComputeTextureParam:
            if (Texture* texture = ComputeTextureFromTarget(run, read.Target(16)))
                shader->SetTextureParam(kernel, read.Int(12), texture->GetTextureID(), int32_t(texture->GetDimension()));
            break;
        case kCommandSetComputeBufferParam:
            shader->SetBufferParam(kernel, read.Int(12), ComputeBufferID(read.Int(16)));
            break;
        case kCommandDispatchCompute:
            if (const ComputeBufferID arguments = ComputeBufferID(read.Int(24)))
                shader->DispatchIndirect(kernel, arguments, uint32_t(read.Int(28)));
            else
                shader->Dispatch(kernel, uint32_t(read.Int(12)), uint32_t(read.Int(16)), uint32_t(read.Int(20)));
            break;
        default:
            break;
    }
}
