// The device's draws and clears: attribute setup, the GL draw per range,
// statistics, and the clear with its forced write masks.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"

namespace
{
const char kTopologyMismatch[] = "The given primitive topology does not match with the topology expected by the geometry shader";

// Counts come unsigned from the range: unsigned division by 3 is a multiply
// and a shift, where the signed one needs a sign fix-up.
int32_t PrimitiveCount(int32_t topology, uint32_t count)
{
    // Triangles first: nearly every draw, and a test beside the switch's
    // table jump.
    if (topology == kPrimitiveTriangles)
        return static_cast<int32_t>(count / 3);
    switch (topology)
    {
        case kPrimitiveTriangleStrip: return static_cast<int32_t>(count - 2);
        case kPrimitiveQuads: return static_cast<int32_t>((count / 4) * 2);
        case kPrimitiveLines: return static_cast<int32_t>(count / 2);
        case kPrimitiveLineStrip: return static_cast<int32_t>(count - 1);
        default: return static_cast<int32_t>(count);
    }
}

// Ranges come from mesh data: indices past the buffer are never handed to
// GL. Both draw paths refuse by this one test, so they cannot drift apart.
bool IndicesPassEnd(const GfxBuffer& indexBuffer, uint32_t firstIndexByte, uint32_t indexCount)
{
    return static_cast<uint64_t>(firstIndexByte) + static_cast<uint64_t>(indexCount) * 2 > indexBuffer.desc.size;
}

// A bound program with a geometry stage that expects another topology.
bool GeometryExpectsOther(const GlslGpuProgramGLES* program, int32_t topology)
{
    return program != nullptr && program->hasGeometry && program->geometryInputPrimitive != topology;
}

DataBufferGLES* DataBufferOf(GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<BufferGLES*>(buffer)->dataBuffer : nullptr;
}

// Only desktop contexts take the program point size as an enable cap; ES
// contexts always use the shader's size.
bool NeedsProgramPointSize(const GraphicsCaps& caps, int32_t topology)
{
    return topology == kPrimitivePoints && caps.gles.isDesktop;
}

// The refusals are out of line so that the draw's own path stays short
// enough to be inlined into the range loop.
[[gnu::cold, gnu::noinline]] void ReportBadTopology(int32_t topology)
{
    ErrorString(Format("DrawIndexedStreams: topology %d is not a primitive type", topology).c_str());
}

[[gnu::cold, gnu::noinline]] void ReportIndicesPastEnd(const DrawBuffersRange& range, size_t bufferSize)
{
    ErrorString(Format("DrawIndexedStreams: %u indices at byte %u pass the end of the %zu-byte index buffer", range.indexCount, range.firstIndexByte,
        bufferSize).c_str());
}
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    const float values[4] = { color.r, color.g, color.b, color.a };
    ActiveFramebuffers().Clear(clearFlags, values, depth, stencil);
}

void GfxDeviceGLES::ClearWithMasks(bool color, bool depth, bool stencil, const float colorValue[4], int32_t stencilValue, float depthValue)
{
    uint32_t bits = 0;
    if (color && m_State.GetBlendState() != nullptr)
    {
        m_State.ApplyBlendState(m_State.BlendStateWithWriteMask(m_State.GetBlendState(), 15), 1);
        bits |= GL_COLOR_BUFFER_BIT;
        if (GetGraphicsCaps().gles.hasNvCoverageSample)
            bits |= GL_COVERAGE_BUFFER_BIT_NV;
    }
    if (depth && m_State.GetDepthState() != nullptr)
    {
        m_State.ApplyDepthState(m_State.DepthStateWithWrite(m_State.GetDepthState(), true));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil && m_State.GetStencilState() != nullptr)
    {
        const StencilStateGLES* variant = m_State.StencilStateWithWriteMask(m_State.GetStencilState(), 255);
        SetStencilState(reinterpret_cast<const DeviceStencilState*>(variant), m_State.GetStencilReference());
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    m_Table.Clear(bits, colorValue, false, stencilValue, depthValue);
}

// Most draws find nothing to prepare: no pending target, no dirty world,
// view or projection matrix, no per-draw uniform or cache change, no
// constant buffer to apply, no writable compute target and no pending
// barrier. Those tests are PrepareDrawState's own (GfxDeviceGLESPrograms.cpp),
// made here without the call; the two must ask the same.
[[gnu::always_inline]] inline bool GfxDeviceGLES::IsDrawStatePending() const
{
    return m_ContextMap->GetCurrent()->framebuffers.IsBindNeeded() || m_WorldViewDirty || m_State.perDrawUniformsDirty || m_Table.stateDirty
        || GetMatrixDirtyBits() != 0 || m_State.constantBuffers.GetCount() != 0 || m_Compute->HasWritable() || GetPendingBarriers() != 0;
}

[[gnu::always_inline]] inline void GfxDeviceGLES::PrepareDrawStateForDraw()
{
    if (IsDrawStatePending())
        PrepareDrawState();
}

// One range's statistics: elements are the index count when indexed, else
// the vertex count; 0 and 1 instances both count one.
[[gnu::always_inline]] inline void GfxDeviceGLES::CountRange(int32_t topology, uint32_t elements, uint32_t vertexCount, int32_t instances)
{
    const int32_t counted = instances > 1 ? instances : 1;
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    ++counters.drawCalls;
    counters.primitives += counted * PrimitiveCount(topology, elements);
    counters.vertices += counted * static_cast<int32_t>(vertexCount);
}

// caps are the draw's, read once for all its ranges. The range's fields are
// read once too: the statistics are 32-bit stores the compiler must
// otherwise take as able to change them.
[[gnu::always_inline]] inline void GfxDeviceGLES::DrawRange(const GraphicsCaps& caps, GfxBuffer* indexBuffer, const DrawBuffersRange& range,
    int32_t baseVertex)
{
    const int32_t topology = range.topology;
    const uint32_t firstIndexByte = range.firstIndexByte;
    const uint32_t indexCount = range.indexCount;
    const uint32_t vertexCount = range.vertexCount;
    const int32_t instances = static_cast<int32_t>(range.instanceCount);
    if (topology < kPrimitiveTriangles || topology > kPrimitivePoints)
    {
        ReportBadTopology(topology);
        return;
    }
    if (indexBuffer != nullptr && IndicesPassEnd(*indexBuffer, firstIndexByte, indexCount))
    {
        ReportIndicesPastEnd(range, indexBuffer->desc.size);
        return;
    }
    if (GeometryExpectsOther(m_State.boundProgram, topology))
        LogMessageOnce(kTopologyMismatch, kLogModeError, 0);
    const bool pointSize = NeedsProgramPointSize(caps, topology);
    if (pointSize)
        m_Table.glEnable(GL_PROGRAM_POINT_SIZE_DESKTOP);
    if (indexBuffer != nullptr)
    {
        m_Table.BindElementArray(GetBufferNameGLES(indexBuffer));
        m_Table.DrawElements(caps, topology, firstIndexByte, static_cast<int32_t>(indexCount), baseVertex, instances);
    }
    else
        m_Table.DrawArrays(topology, static_cast<int32_t>(range.firstVertex), static_cast<int32_t>(vertexCount), instances);
    if (pointSize)
        m_Table.glDisable(GL_PROGRAM_POINT_SIZE_DESKTOP);
    CountRange(topology, indexBuffer != nullptr ? indexCount : vertexCount, vertexCount, instances);
}

// Inline into both draws that stamp: the call and its saved registers cost
// as much as the stamps. Every data buffer is the one pool's, so its frame
// is read once, apart from each buffer's own chain of loads.
[[gnu::always_inline]] inline void GfxDeviceGLES::StampDrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount)
{
    // Without the pool there is no data buffer to stamp. The constant
    // buffers come last, all with the same frame: their stamp may be a call,
    // which the frame would have to be kept across.
    if (const DataBufferPoolGLES* pool = DataBufferPoolGLES::Peek())
    {
        const uint32_t frame = pool->GetCurrentFrame();
        if (DataBufferGLES* data = DataBufferOf(indexBuffer))
            data->MarkUsedIn(frame);
        for (int32_t i = 0; i < streamCount; ++i)
            if (DataBufferGLES* data = DataBufferOf(streams[i].buffer))
                data->MarkUsedIn(frame);
    }
    m_State.constantBuffers.MarkUsed();
    AfterDrawCall();
}

// Sizes the default-value buffer of a draw's attributes; passed as a
// function, so it is counted only when attributes are really set.
static int32_t MostRangeVertices(const DrawBuffersRange* ranges, int32_t rangeCount)
{
    int32_t most = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
        if (static_cast<int32_t>(ranges[i].vertexCount) > most)
            most = static_cast<int32_t>(ranges[i].vertexCount);
    return most;
}

// Without base-vertex draws the attributes move to each new base vertex and
// GL draws from 0. Out of line: contexts that have base-vertex draws never
// come here, and their path keeps fewer registers saved.
[[gnu::noinline]] void GfxDeviceGLES::DrawRangesMovingAttributes(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
    const DrawBuffersRange* ranges, int32_t rangeCount, const VertexDeclarationGLES& declaration, uint32_t channelMask)
{
    const auto maxVertices = [ranges, rangeCount] { return MostRangeVertices(ranges, rangeCount); };
    PrepareDrawStateForDraw();
    const GraphicsCaps& caps = GetGraphicsCaps();
    int32_t lastBaseVertex = -1;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        if (range.baseVertex != lastBaseVertex)
        {
            BindVertexAttributesGLES(*this, channelMask, declaration, streams, range.baseVertex, streamCount, maxVertices);
            lastBaseVertex = range.baseVertex;
        }
        DrawRange(caps, indexBuffer, range, 0);
    }
}

// A fast path beside the general one below, for the draw most frames are
// made of: one indexed range, not of points, from one vertex stream, on a
// context with base-vertex draws, that repeats the last attribute request
// (one stream: its compare and stamp need no loop) with no draw state to
// prepare, its index buffer already bound, its indices inside it and no
// geometry stage expecting another topology. Its tests are the general
// path's own; a draw failing any of them returns false before anything was
// issued and takes the general path, so both issue the same GL calls,
// counts and stamps. It exists because the general path's rare branches
// (attribute walk, preparation, rebinding, point size, refusals, the range
// loop) cost this draw its registers and spills.
[[gnu::always_inline]] inline bool GfxDeviceGLES::DrawRepeatedRange(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
    const DrawBuffersRange& range, const VertexDeclarationGLES& declaration, uint32_t channelMask)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t topology = range.topology;
    const uint32_t firstIndexByte = range.firstIndexByte;
    const uint32_t indexCount = range.indexCount;
    if (!caps.gles.hasBaseVertex || indexBuffer == nullptr || topology < kPrimitiveTriangles || topology >= kPrimitivePoints
        || IndicesPassEnd(*indexBuffer, firstIndexByte, indexCount))
        return false;
    if (streamCount != 1
        || !IsRepeatedVertexAttributeRequest(m_VertexAttributeRequest, m_Table.GetVertexAttributeWrites(), channelMask, declaration, streams, 0, 1,
            caps.gles.maxVertexAttributes))
        return false;
    if (IsDrawStatePending() || !m_Table.IsElementArrayBound(GetBufferNameGLES(indexBuffer)))
        return false;
    if (GeometryExpectsOther(m_State.boundProgram, topology))
        return false;
    const int32_t instances = static_cast<int32_t>(range.instanceCount);
    const uint32_t vertexCount = range.vertexCount;
    m_Table.DrawElements(caps, topology, firstIndexByte, static_cast<int32_t>(indexCount), range.baseVertex, instances);
    CountRange(topology, indexCount, vertexCount, instances);
    ++m_Stats.counters.batches;
    StampDrawBuffers(indexBuffer, streams, 1);
    return true;
}

void GfxDeviceGLES::DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
    int32_t rangeCount, VertexDeclaration* declaration, uint32_t channelMask)
{
    if (declaration == nullptr)
        return;
    if (rangeCount == 1 && DrawRepeatedRange(indexBuffer, streams, streamCount, ranges[0], *static_cast<VertexDeclarationGLES*>(declaration), channelMask))
        return;
    DrawIndexedStreamsGeneral(indexBuffer, streams, streamCount, ranges, rangeCount, *static_cast<VertexDeclarationGLES*>(declaration), channelMask);
}

// Out of line: the repeated range above keeps none of its registers.
[[gnu::noinline]] void GfxDeviceGLES::DrawIndexedStreamsGeneral(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
    const DrawBuffersRange* ranges, int32_t rangeCount, const VertexDeclarationGLES& vertexDeclaration, uint32_t channelMask)
{
    const auto maxVertices = [ranges, rangeCount] { return MostRangeVertices(ranges, rangeCount); };
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.gles.hasBaseVertex)
    {
        // GL adds each range's base vertex: one attribute setup serves all.
        BindVertexAttributesGLES(*this, channelMask, vertexDeclaration, streams, 0, streamCount, maxVertices);
        PrepareDrawStateForDraw();
        for (int32_t i = 0; i < rangeCount; ++i)
            DrawRange(caps, indexBuffer, ranges[i], ranges[i].baseVertex);
    }
    else
        DrawRangesMovingAttributes(indexBuffer, streams, streamCount, ranges, rangeCount, vertexDeclaration, channelMask);
    ++m_Stats.counters.batches;
    StampDrawBuffers(indexBuffer, streams, streamCount);
}

uint32_t GfxDeviceGLES::IndirectArgumentsBuffer(ComputeBufferID argsBuffer)
{
    const ComputeBufferGLES* arguments = m_Compute->Find(argsBuffer);
    if (arguments == nullptr || arguments->dataBuffer == nullptr)
        return 0;
    // Arguments a dispatch wrote are read as commands only after the barrier.
    ResolveBarrierKind(arguments->lastGpuWriteEpoch, kBarrierCommand);
    arguments->dataBuffer->MarkUsed();
    return arguments->dataBuffer->GetName();
}

void GfxDeviceGLES::DrawIndexedStreamsIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, GfxPrimitiveType topology,
    ComputeBufferID argsBuffer, uint32_t argsOffset, VertexDeclaration* declaration, uint32_t channelMask)
{
    const uint32_t arguments = IndirectArgumentsBuffer(argsBuffer);
    if (arguments == 0)
        return;
    SetRelevantBarriers(kIndirectDrawBarrierMask);
    if (declaration == nullptr)
        return;
    BindVertexAttributesGLES(*this, channelMask, *static_cast<VertexDeclarationGLES*>(declaration), streams, 0, streamCount, 0);
    PrepareDrawState();
    if (GeometryExpectsOther(m_State.boundProgram, topology))
        LogMessageOnce(kTopologyMismatch, kLogModeError, 0);
    const bool pointSize = NeedsProgramPointSize(GetGraphicsCaps(), topology);
    if (pointSize)
        m_Table.glEnable(GL_PROGRAM_POINT_SIZE_DESKTOP);
    if (indexBuffer != nullptr)
    {
        m_Table.BindElementArray(GetBufferNameGLES(indexBuffer));
        m_Table.DrawElementsIndirect(topology, arguments, argsOffset);
    }
    else
        m_Table.DrawArraysIndirect(topology, arguments, argsOffset);
    if (pointSize)
        m_Table.glDisable(GL_PROGRAM_POINT_SIZE_DESKTOP);
    StampDrawBuffers(indexBuffer, streams, streamCount);
}

void GfxDeviceGLES::DrawWithoutVertexBuffersIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    const uint32_t arguments = IndirectArgumentsBuffer(argsBuffer);
    if (arguments == 0)
        return;
    SetRelevantBarriers(kIndirectDrawBarrierMask);
    PrepareDrawState();
    m_Table.DrawArraysIndirect(topology, arguments, argsOffset);
}

void GfxDeviceGLES::DrawIndexedWithoutVertexBuffersIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    const uint32_t arguments = IndirectArgumentsBuffer(argsBuffer);
    if (arguments == 0 || indexBuffer == nullptr)
        return;
    SetRelevantBarriers(kIndirectDrawBarrierMask);
    PrepareDrawState();
    m_Table.BindElementArray(GetBufferNameGLES(indexBuffer));
    m_Table.DrawElementsIndirect(topology, arguments, argsOffset);
}

void GfxDeviceGLES::DrawWithoutVertexBuffers(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    PrepareDrawState();
    m_Table.DrawArrays(topology, 0, vertexCount, instanceCount);
}

void GfxDeviceGLES::DrawIndexedWithoutVertexBuffers(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount, int32_t instanceCount, int32_t firstIndex)
{
    if (indexBuffer == nullptr)
        return;
    PrepareDrawState();
    m_Table.BindElementArray(GetBufferNameGLES(indexBuffer));
    m_Table.DrawElements(topology, static_cast<uint64_t>(firstIndex) * 2, indexCount, 0, instanceCount);
}
