/*
 * Replays a command buffer's recorded stream against the device and the pass context, one record
 * at a time. ExecuteCommandBuffer chooses the list of temporaries, saves the state, makes room for
 * render nodes and then loops: check a record, append its node if it takes one, run it, move to
 * the next offset. RunCommandRecord picks a handler by kind, and the handlers read their fields by
 * byte offset from the record's start, where the kind word fills the first four bytes. The
 * CommandBufferRun carries what the steps share, such as the nodes taken and whether the targets
 * changed. Saving has to come before the first record and restoring after the last.
 */
#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"

#include <cstring>
#include "Runtime/Rendering/CommandBuffers/CommandBufferRun.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// What the records may change, taken before the first and put back after
// the last.
struct CommandBufferSavedState
{
    float depthBias;
    float slopeDepthBias;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
    // Belongs to the pass context, not the device; the run forces it to true, so the caller's
    // value has to be kept here.
    bool bindStencilStateObject;
    // Plain pointers, handed back to SetRenderTargets together with colorCount, which says how
    // many of the eight are in use.
    RenderSurfaceBase* colorSurfaces[8];
    RenderSurfaceBase* depthSurface;
    int32_t colorCount;
    int32_t cubeFace;
};

// Reads everything up front whether or not a record will change it, since the stream is not
// scanned beforehand. The matrices are copied by value, so later setters on the device cannot
// alter the saved ones.
void SaveCommandBufferState(GfxDevice& device, const ShaderPassContext& context, CommandBufferSavedState& saved)
{
    device.GetGlobalDepthBias(saved.depthBias, saved.slopeDepthBias);
    saved.view = device.GetViewMatrix();
    saved.world = device.GetWorldMatrix();
    saved.projection = device.GetProjectionMatrix();
    saved.bindStencilStateObject = context.bindStencilStateObject;
    saved.colorCount = device.GetActiveRenderTargets(saved.colorSurfaces, &saved.depthSurface);
    saved.cubeFace = device.GetCubeFace();
}

void RestoreCommandBufferState(CommandBufferRun& run, const CommandBufferSavedState& saved)
{
    GfxDevice& device = run.device;
    ShaderPassContext& context = run.context;
    RestoreCommandBufferShadowMaps(run);
    // The rebind depends on a flag the records raise, so a buffer that merely sets globals costs
    // no target bind. The matrices and the depth bias have no such flag and are written back on
    // every restore.
    if (run.targetsChanged)
        GraphicsHelper::SetRenderTargets(device, saved.colorCount, saved.colorSurfaces, saved.depthSurface, 0, saved.cubeFace, 0, 0);
    context.bindStencilStateObject = saved.bindStencilStateObject;
    device.SetGlobalDepthBias(saved.depthBias, saved.slopeDepthBias);
    // The projection goes before the view because the view setter also updates the combined
    // view-projection matrix. In the other order that update would pair the restored view with the
    // projection a record left behind.
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
    // Follows the matrices, as in SetViewProjectionFromRecord, so that the clip planes match the
    // camera now in force.
    SetCameraWorldClipPlanes(device);
}

// Name at +4, element count at +8, elements from +12. The count can be used as it stands because
// the record check has compared it with the record's bytes: a matrix array of count 2 needs 128
// bytes of elements, and one holding 64 is refused before it gets here.
void SetGlobalArrayFromRecord(ShaderPassContext& context, const CommandRecordReader& read, ShaderPropertySheet::PropertyType type)
{
    context.globalProperties.SetArrayProperty(read.Int(4), type, read.Bytes(12), read.Int(8));
}

// The projection fills +4 to +67 and the view +68 to +131, with one flag byte for each at +132 and
// +133. Both matrices have their place in the record whatever the flags say, so the offsets stay
// fixed.
void SetViewProjectionFromRecord(GfxDevice& device, const CommandRecordReader& read)
{
    const bool projection = read.Get<uint8_t>(132) != 0;
    const bool view = read.Get<uint8_t>(133) != 0;
    if (projection)
    {
        device.SetProjectionMatrix(read.Matrix(4));
        // Setting the view makes the device update the combined matrix itself. The explicit update
        // is needed when the projection changes alone, or the combined matrix would still hold the
        // old projection.
        if (view)
            device.SetViewMatrix(read.Matrix(68));
        else
            device.UpdateViewProjectionMatrix();
    }
    else if (view)
        device.SetViewMatrix(read.Matrix(68));
    SetCameraWorldClipPlanes(device);
}

// The target's three words (texture id, type, name) start at +4. A target that does not resolve
// leaves both the bound targets and targetsChanged alone, so such a record causes no rebind in the
// restore either.
void SetRenderTargetFromRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    const RenderTargetRef target = read.Target(4);
    // The id is 0 when the target is given by type or by a temporary's name, as in { 0, 2, -1 };
    // ResolveCommandBufferTarget deals with those and says whether the target can be used.
    RenderTexture* texture = PPtr<RenderTexture>(target.textureID);
    if (!ResolveCommandBufferTarget(run.buffer, target, "SetRenderTarget", texture))
        return;
    RenderTexture::SetActive(texture, read.Int(16), read.Int(20), read.Int(24), 0);
    run.targetsChanged = true;
}

// Colour i's target is (id, type, name) from the three arrays at +8, +40, +72.
void SetRenderTargetMultiFromRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    // The record check turns away a count of 9, which would overrun the eight entries of colors
    // and also misread the record: a ninth id would sit at 8 + 4 * 8 = 40, where the types begin.
    const int32_t colorCount = read.Int(4);
    RenderSurfaceBase* colors[8] = {};
    bool resolved = true;
    for (int32_t i = 0; i < colorCount; ++i)
    {
        const RenderTargetRef target{ read.Int(8 + 4 * i), read.Int(40 + 4 * i), read.Int(72 + 4 * i) };
        RenderTexture* texture = PPtr<RenderTexture>(target.textureID);
        // The call stands to the left of && so that it still runs for the colours after a failed
        // one. With the operands swapped, the first failure would skip the rest.
        resolved = ResolveCommandBufferTarget(run.buffer, target, "SetRenderTarget color buffer", texture) && resolved;
        RenderSurfaceBase* surface = texture != nullptr ? texture->GetColorSurface() : nullptr;
        // A colour without a texture, or whose texture has no colour surface, falls back to the
        // back buffer, so no slot below colorCount is left null by a missing texture.
        colors[i] = surface != nullptr ? surface : run.device.GetBackBufferColorSurface();
    }
    // The depth triple follows the eight names directly: 72 + 4 * 8 = 104.
    const RenderTargetRef depthTarget = read.Target(104);
    RenderTexture* depthTexture = PPtr<RenderTexture>(depthTarget.textureID);
    resolved = ResolveCommandBufferTarget(run.buffer, depthTarget, "SetRenderTarget depth buffer", depthTexture) && resolved;
    RenderSurfaceBase* depth = depthTexture != nullptr ? depthTexture->GetDepthSurface() : nullptr;
    // One unresolved target drops the whole bind, and the records that follow go on with the
    // targets bound before.
    if (resolved)
        GraphicsHelper::SetRenderTargets(run.device, colorCount, colors, depth != nullptr ? depth : run.device.GetBackBufferDepthSurface(),
                                         read.Int(116), read.Int(120), read.Int(124), 0);
    // Raised even when nothing was bound, unlike the single-target record, so the restore then
    // rebinds the saved targets once.
    run.targetsChanged = true;
}

void SetGlobalTextureFromRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    const int32_t name = read.Int(4);
    // Type -1 marks a plain texture id, which need not be a render texture, so it is looked up as
    // a Texture and no target is resolved. An id of 0 still makes the property's entry, with no
    // texture in it.
    if (read.Int(12) == -1)
    {
        run.context.globalProperties.SetTexture(name, PPtr<Texture>(read.Int(8)));
        return;
    }
    // A target that does not resolve leaves the global as it was.
    RenderTexture* texture = PPtr<RenderTexture>(read.Int(8));
    if (ResolveCommandBufferTarget(run.buffer, read.Target(8), "SetGlobalTexture", texture))
        run.context.globalProperties.SetTexture(name, texture);
}

void GetTemporaryFromRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return;
    // The word at +40 is passed over here: the stereo usage goes in as 0 and is settled below,
    // once the byte at +52 has been read.
    RenderTextureDesc desc{ read.Int(8), read.Int(12), read.Int(16), read.Int(20), read.Int(24), read.Int(28), read.Int(32),
                            read.Int(36), 0, uint32_t(read.Int(44)) };
    const bool stereoFollowsDevice = read.Get<uint8_t>(52) != 0;
    // When the byte is set, the usage depends on the device at replay and not at recording: 2 in a
    // stereo mode, 0 otherwise. When it is clear, the recorded word is taken.
    desc.stereoUsage = stereoFollowsDevice ? (run.device.GetStereoRenderMode() != 0 ? 2 : 0) : read.Int(40);
    RenderTexture* texture = pool->GetTempBufferFromDesc(desc);
    if (texture == nullptr)
        return;
    // The filter mode is not part of the description, so it has to be set on the texture once the
    // pool has returned it.
    texture->SetFilterMode(read.Int(48));
    const int32_t name = read.Int(4);
    // This is the list chosen at the start of the run, so with a caller's list the temporary can
    // still be found by name after this buffer ends. A failed request returns above and adds
    // neither the list entry nor the global.
    run.buffer.GetActiveTempRTs()->push_back(CommandBufferTempRT{ name, texture });
    run.context.globalProperties.SetTexture(name, texture);
}

// Expects a record that ReadCommandRecord has accepted. The reads here make no range checks of
// their own and rely on that.
void RunCommandRecord(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind)
{
    GfxDevice& device = run.device;
    ShaderPassContext& context = run.context;
    switch (kind)
    {
        case kCommandDrawRenderer:
        case kCommandDrawMesh:
        case kCommandDrawProcedural:
        case kCommandDrawProceduralIndirect:
        case kCommandDrawMeshInstanced:
        case kCommandDrawMeshInstancedIndirect:
            RunCommandBufferDraw(run, read, kind);
            break;
        case kCommandSetComputeValueParam:
        case kCommandSetComputeTextureParam:
        case kCommandSetComputeBufferParam:
        case kCommandDispatchCompute:
        case kCommandCopyCounterValue:
            RunCommandBufferComputeRecord(run, read, kind);
            break;
        case kCommandCopyTexture:
        case kCommandBlit:
        case kCommandSetShadowSamplingMode:
            RunCommandBufferTextureRecord(run, read, kind);
            break;
        case kCommandSetRenderTarget:
            SetRenderTargetFromRecord(run, read);
            break;
        case kCommandSetRenderTargetMulti:
            SetRenderTargetMultiFromRecord(run, read);
            break;
        case kCommandClearRenderTarget:
            // The arguments are not in the record's order: the colour fills +4 to +19, and the
            // word after it at +20 is passed first.
            GraphicsHelper::Clear(uint32_t(read.Int(20)), ColorRGBAf(read.Float(4), read.Float(8), read.Float(12), read.Float(16)),
                                  read.Float(24), read.Int(28));
            break;
        case kCommandSetGlobalTexture:
            SetGlobalTextureFromRecord(run, read);
            break;
        case kCommandGetTemporaryRT:
            GetTemporaryFromRecord(run, read);
            break;
        case kCommandSetViewport:
            device.SetViewport(RectInt{ read.Int(4), read.Int(8), read.Int(12), read.Int(16) });
            break;
        case kCommandSetGlobalFloat:
            context.globalProperties.SetFloat(read.Int(4), read.Float(8));
            break;
        case kCommandSetGlobalVector:
        {
            // A name tagged in its high bits means one of the device's built-in vectors:
            // 0x40000000 | 3 gives index 3. An ordinary name such as 502 gives a negative index
            // and goes to the property sheet.
            const int32_t builtin = CommandBufferBuiltinParamIndex(kind, read.Int(4));
            if (builtin >= 0)
                device.GetBuiltinParamValues().GetWritableVector(builtin) = read.Vector(8);
            else
                context.globalProperties.SetVector(read.Int(4), read.Vector(8));
            break;
        }
        case kCommandSetGlobalMatrix:
        {
            // The matrix tag is the top bit, so 0x80000000 | 12 is itself a negative int32_t. The
            // sign that decides is the returned index's, here 12, and not the name's.
            const int32_t builtin = CommandBufferBuiltinParamIndex(kind, read.Int(4));
            if (builtin >= 0)
                device.GetBuiltinParamValues().GetWritableMatrix(builtin) = read.Matrix(8);
            else
                context.globalProperties.SetMatrix(read.Int(4), read.Matrix(8));
            break;
        }
        case kCommandSetGlobalBuffer:
            context.globalProperties.SetBuffer(read.Int(4), read.Int(8));
            break;
        case kCommandSetGlobalFloatArray:
            SetGlobalArrayFromRecord(context, read, ShaderPropertySheet::kFloat);
            break;
        case kCommandSetGlobalVectorArray:
            SetGlobalArrayFromRecord(context, read, ShaderPropertySheet::kVector);
            break;
        case kCommandSetGlobalMatrixArray:
            SetGlobalArrayFromRecord(context, read, ShaderPropertySheet::kMatrix);
            break;
        case kCommandSetViewProjectionMatrices:
            SetViewProjectionFromRecord(device, read);
            break;
        case kCommandSetGlobalDepthBias:
            device.SetGlobalDepthBias(read.Float(4), read.Float(8));
            break;
        case kCommandSetShaderKeyword:
            if (read.Get<uint8_t>(8) != 0)
                context.keywords.Enable(read.Int(4));
            else
                context.keywords.Disable(read.Int(4));
            break;
        case kCommandRunPluginCallback:
            // Streams are written only by in-process code, never from
            // outside data, so the pointer is one the process made.
            device.RunPluginCallback(reinterpret_cast<PluginRenderEventFunction>(read.GetValue<uint64_t>(0)),
                                     read.GetValue<int32_t>(8));
            break;
        // Unknown kinds stop the loop in ReadCommandRecord and do not reach this switch; a kind
        // without a case here is passed over and the replay goes on.
        default:
            break;
    }
}

void LogCommandRecordFailure(const RenderingCommandBuffer& buffer, CommandRecordStatus status, const CommandRecord& record,
                             int32_t previousKind)
{
    const core::string message = status == kCommandRecordUnknownKind
        ? Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", record.kind, previousKind,
                 buffer.GetName().c_str())
        : Format("RenderingCommandBuffer: malformed command %d at offset %zu in %s", record.kind, record.offset,
                 buffer.GetName().c_str());
    LogMessageOnce(message, kLogModeError, 0);
}
}

void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& context, RenderNodeQueue* queue,
                          bool keepDeviceState, CommandBufferTempRTs* activeTempRTs)
{
    const RenderingCommandBuffer::Stream& stream = buffer.GetStream();
    // Returns ahead of SetActiveTempRTs, so an empty buffer leaves even its pointer to the active
    // temporaries unchanged.
    if (stream.empty())
        return;
    // Needed before the loop, since records both add temporaries to this list and look them up in
    // it by name.
    buffer.SetActiveTempRTs(activeTempRTs != nullptr ? activeTempRTs : &buffer.GetOwnTempRTs());
    FillCommandBufferBuiltinTargets(buffer);

    GfxDevice& device = GetGfxDevice();
    CommandBufferSavedState saved;
    SaveCommandBufferState(device, context, saved);
    CommandBufferRun run{ buffer, device, context, queue, 0, 0, PageAllocationCursor(), false,
                          dynamic_array<CommandBufferSampledShadowMap>(kMemTempAlloc), CommandMeshObjects{} };
    // Has to follow the save, or the restore would put back true in place of the caller's value.
    context.bindStencilStateObject = true;
    // The draws' nodes: room for all of them first, then each node appended
    // cleared just before its record runs, so its memory is written while
    // the draw fills it rather than in a pass over the whole array (which
    // for a few hundred nodes is larger than the data cache). A failed draw
    // leaves its node cleared, and the queue's clean-up releases what the
    // others took. Without room the draws are skipped, as without a queue.
    dynamic_array<RenderNode>* nodes = nullptr;
    // The array's size once every counted draw has its node: with 10 nodes queued and a buffer
    // counting 3, it is 13.
    const size_t nodeEnd = queue != nullptr ? size_t(queue->GetNodeCount()) + buffer.GetRenderNodeCount() : 0;
    if (queue != nullptr && buffer.GetRenderNodeCount() != 0)
    {
        if (queue->GetNodeArrayInternal().reserve(nodeEnd))
        {
            nodes = &queue->GetNodeArrayInternal();
            // The queue may already hold nodes from elsewhere, so this run's nodes start at the
            // current count and not at 0.
            run.firstNode = queue->GetNodeCount();
            run.cursor = PageAllocationCursor(queue->GetAllocator());
        }
        else
            run.queue = nullptr;
    }

    // The number of kinds is not itself a kind, so in the log it stands for no previous command.
    int32_t previousKind = kCommandKindCount;
    for (size_t offset = 0; offset < stream.size();)
    {
        CommandRecord record;
        // nodesTaken goes in so that the check can refuse a draw beyond the buffer's node count.
        const CommandRecordStatus status = ReadCommandRecord(buffer, offset, run.nodesTaken, record);
        if (status != kCommandRecordValid)
        {
            LogCommandRecordFailure(buffer, status, record, previousKind);
            // Leaves the loop without returning, because the node array still has to be filled up
            // and the state put back.
            break;
        }
        const bool takesNode = record.takesNode;
        // The record check keeps the nodes taken below the buffer's count,
        // so the append stays within the room made above.
        if (takesNode && nodes != nullptr)
        {
            nodes->resize_uninitialized(nodes->size() + 1);
            nodes->back() = RenderNode{};
        }
        RunCommandRecord(run, CommandRecordReader(stream.data(), record), record.kind);
        // Counted after the record has run, so the third draw sees 2 while it runs. The count also
        // rises when there was no room for nodes, which keeps the record check in step with the
        // stream.
        run.nodesTaken += takesNode ? 1 : 0;
        previousKind = record.kind;
        offset = NextCommandRecordOffset(record);
    }
    // A stream stopped by a bad record still leaves every node the buffer
    // counts, cleared.
    if (nodes != nullptr)
        nodes->resize_initialized(nodeEnd, RenderNode{});

    // Keeping the state also leaves bindStencilStateObject true and the sampled shadow maps as the
    // records left them, since both are put back in the same call.
    if (!keepDeviceState)
        RestoreCommandBufferState(run, saved);
}
