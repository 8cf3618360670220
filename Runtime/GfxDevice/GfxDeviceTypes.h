#pragma once
// The small records that cross the graphics device interface: rectangles,
// render surfaces and render-target setups, device buffers with their
// registry links, texture bindings, and the identifiers of textures and
// compute buffers. Records owned by modules not built here are only
// declared.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"

typedef uint32_t TextureID;
typedef uint32_t ComputeBufferID;

enum GfxRendererID : int32_t
{
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};
constexpr int32_t kPrimitiveTypeCount = 6;

// Topologies come from data and scripts: every entry checks them with this.
constexpr bool IsValidPrimitiveType(int32_t topology)
{
    return uint32_t(topology) < uint32_t(kPrimitiveTypeCount);
}

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4
};

// The common head of every device's render-surface record; the rest of the
// record belongs to the back end.
struct RenderSurfaceBase
{
    enum : uint32_t { kCreationFailedFlag = 0x40 };

    TextureID textureID;
    int32_t width;
    int32_t height;
    int32_t depth;       // volume depth or slice count
    int32_t samples;
    uint32_t flags;
    int32_t dimension;   // 2 2D, 3 3D, 4 cube, 5 2D array, 6 cube array
    uint8_t loadAction;  // 0 load, 1 clear, 2 don't care
    uint8_t storeAction; // 0 store, 1 don't care
    bool colorSurface;
    bool backBuffer;
};

typedef RenderSurfaceBase* RenderSurfaceHandle;

enum { kMaxColorRenderTargets = 8 };

struct RenderTargetSetup
{
    RenderSurfaceBase* color[kMaxColorRenderTargets];
    RenderSurfaceBase* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t cubeFace; // -1 none
    int32_t depthSlice;
    uint32_t flags;
    uint8_t colorLoadAction[kMaxColorRenderTargets];
    uint8_t colorStoreAction[kMaxColorRenderTargets];
    uint8_t depthLoadAction;
    uint8_t depthStoreAction;
};

// Target bits of a buffer descriptor.
enum GfxBufferTarget : int32_t
{
    kGfxBufferTargetVertex = 1,
    kGfxBufferTargetIndex = 2,
    kGfxBufferTargetCompute = 4
};

enum GfxBufferMode : int32_t
{
    kGfxBufferModeImmutable = 0,
    kGfxBufferModeDynamic = 1,
    kGfxBufferModeStreaming = 2,
    // Written by the device (GPU skinning), drawn from.
    kGfxBufferModeGpuWritten = 3
};

struct GfxBufferDesc
{
    size_t size;
    GfxBufferTarget target;
    GfxBufferMode mode;
    int32_t stride;
};

// The head of every device buffer record. The first two fields link it into
// its device's list of live buffers; the device that made a buffer frees it.
struct GfxBuffer
{
    GfxBuffer* registryPrevious = nullptr;
    GfxBuffer* registryNext = nullptr;
    GfxBufferDesc desc = {};
};

// One entry of SetTextures: 12 bytes.
struct GfxTextureParam
{
    int32_t bindIndex;
    int32_t samplerIndex;
    TextureID textureID;
};
static_assert(sizeof(GfxTextureParam) == 12, "texture bindings are 12 bytes in the packed value buffer");

// One vertex stream of a draw: its buffer and vertex stride.
struct VertexStreamSource
{
    GfxBuffer* buffer;
    uint32_t stride;
};

// A device's buffer of bone matrices for GPU skinning; each device derives
// its own. boneCount is the count it holds room for.
struct GpuSkinPoseBuffer
{
    virtual ~GpuSkinPoseBuffer() = default;
    int32_t boneCount = 0;
};

// One GPU skinning draw besides its buffers: the source vertices (position,
// then normal and tangent when their channels are asked for), how many
// vertices, bones per vertex (1, 2 or 4), the channels written (bit 0
// position, 1 normal, 7 tangent), and whether every queued draw runs now.
struct GpuSkinningInfo
{
    VertexStreamSource vertices;
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
    bool flush;
};

// One range of a draw. The first index is a byte offset into the index
// buffer; an instance count of 0 means 1.
struct DrawBuffersRange
{
    int32_t topology;
    uint32_t firstIndexByte;
    uint32_t indexCount;
    int32_t baseVertex;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t instanceCount;
};

// A tile of a sparse texture.
struct SparseTextureInfo
{
    int32_t tileWidth;
    int32_t tileHeight;
};

// Records of modules built elsewhere, only passed through the interface.
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct VertexDeclaration;
struct VertexChannelLayout;
struct ComputeProgramHandle;
struct ComputeKernelResources;
struct ComputeConstantBufferList;
struct ComputeUniformList;
struct ComputeBufferSet;
struct ComputeUniformDesc;
struct BufferFillJob;
struct BufferFillJobOutput;
struct ChunkFillJob;
struct DynamicVBOChunkHandle;
struct DynamicMeshBatchItem;
struct DynamicMeshBatchSetup;
struct ImageReference;
struct GpuProgramCreationRecord;
struct GfxDeviceStateRecord;
struct GfxDeviceAsyncCommandArgs;
class GfxDevice;
struct ShaderStageValues;
struct PreparedProgramStages;
class GpuProgram;
class GpuProgramParameters;
class ShaderPropertySheet;
class ThreadSharedObject;
class DynamicVBO;
class Matrix4x4f;
struct ColorRGBAf;
struct ColorRGBA32;
struct JobFence;

namespace Varnith
{
class SubProgram;
}

// Geometry fill jobs (GeometryJobTasks.h): a buffer fill job gets its output
// record, a chunk fill job its own record; the combine step runs once after
// all of a chunk's jobs, and the completion callback gets the chunk's fence.
typedef void (*BufferFillFunction)(BufferFillJobOutput* output);
typedef void (*ChunkFillFunction)(ChunkFillJob* job);
typedef void (*ChunkCombineFunction)(ChunkFillJob** jobs, int32_t count);
typedef void (*ChunkCompletionFunction)(const JobFence& chunkFence);
typedef void (*PluginRenderEventFunction)(int32_t eventID);
typedef void (*GfxDeviceAsyncFunction)(GfxDeviceAsyncCommandArgs* args, void* userData);

// What a texture's sampler is set to: the settings record as the texture
// applies it, anisotropy already limited.
struct GfxSamplerSettings
{
    int32_t dimension = 2;
    int32_t filter = 1;   // 0 point, 1 bilinear, 2 trilinear
    int32_t wrap = 0;     // 0 repeat, 1 clamp
    int32_t anisotropy = 1;
    bool hasMipMap = false;
    int32_t colorSpace = 0;
    float mipBias = 0.0f;
    int32_t compareMode = 2;
};
