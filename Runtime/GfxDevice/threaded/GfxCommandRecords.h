#pragma once
// The fixed-size payload records of the command stream. Each is written and
// read whole; its size is part of the encoding and is asserted against the
// command table. Fields the records leave unused are written as zero so two
// streams of the same commands compare byte for byte.
#include <cstdint>
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ProgramStages.h"

// Marks a command without a leading record.
struct GfxNoRecord
{
};

struct GfxClearRecord
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    int32_t stencil;
};

struct GfxMatrixRecord
{
    float m[16];
};

struct GfxSetTexturesRecord
{
    int32_t shaderStage;
    int32_t count;
};

struct GfxSamplerSettingsRecord
{
    TextureID texture;
    int32_t dimension;
    int32_t filter;
    int32_t wrap;
    int32_t anisotropy;
    float mipBias;
    bool hasMipMap;
    uint8_t padding[3];
    int32_t colorSpace;
    int32_t compareMode;
};

struct GfxShadersRecord
{
    const void* programs[kShaderStageCount];
    const void* parameters[kShaderStageCount];
};

struct GfxConstantBufferRecord
{
    int32_t bufferID;
    int32_t padding;
    uint64_t size;
    bool hasData;
    uint8_t padding2[7];
};

// A dynamic mesh batch's setup; the declaration is the client's proxy.
struct GfxBeginMeshBatchRecord
{
    int32_t topology;
    uint32_t channelMask;
    int32_t maxVertices;
    uint32_t availableChannels;
    const void* declaration;
    const void* reserved;
    uint64_t stride;
    int32_t maxIndices;
    int32_t padding;
};

// One item of a dynamic mesh batch, its vertex record holding the
// reference the worker drops once the item is copied.
struct GfxAppendMeshBatchRecord
{
    float matrix[16];
    DynamicMeshBatchVertices vertices;
    int32_t firstVertex;
    int32_t vertexCount;
    const uint16_t* indices;
    int32_t indexCount;
    int32_t reserved[2];
    int32_t padding;
};

struct GfxSkinMeshRecord
{
    uint64_t info[2];
    const void* source;
    const void* poseBuffer;
    const void* destination;
    int32_t first;
    int32_t second;
    int32_t third;
    bool flag;
    uint8_t padding[3];
};

struct GfxPointerPairRecord
{
    const void* first;
    const void* second;
};

struct GfxSurfaceFlagsRecord
{
    const void* surface;
    uint32_t flags;
    int32_t padding;
};

struct GfxNativeTextureRecord
{
    TextureID texture;
    int32_t padding;
    uint64_t nativeHandle;
    int32_t third;
    int32_t padding2;
};

struct GfxUploadTexture2DRecord
{
    TextureID texture;
    int32_t dimension;
    uint32_t dataSize;
    int32_t width, height, format, mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
    int32_t reserved;
};

struct GfxUploadSubDataRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t mipLevel, x, y, width, height, format, colorSpace;
};

struct GfxUploadCubeRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t faceDataSize, size, format, mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
};

struct GfxUpload3DRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t width, height, depth, format, mipCount;
    uint32_t uploadFlags;
};

struct GfxUpload2DArrayRecord
{
    TextureID texture;
    int32_t padding;
    uint64_t elementSize;
    int32_t elementCount, width, height, format, mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
    int32_t padding2;
};

struct GfxUploadCubeArrayRecord
{
    TextureID texture;
    int32_t padding;
    uint64_t elementSize;
    int32_t elementCount, size, format, mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
};

struct GfxSparseTextureRecord
{
    int32_t arguments[6];
    SparseTextureInfo* result;
};

struct GfxSparseTileRecord
{
    int32_t arguments[6];
};

struct GfxCopyTextureRecord
{
    TextureID source;
    TextureID destination;
};

struct GfxCopyTextureElementRecord
{
    int32_t arguments[8];
};

struct GfxCopyTextureRegionRecord
{
    int32_t arguments[14];
};

struct GfxPresentRecord
{
    bool signalWhenPresented;
    uint8_t padding[3];
    int32_t vsyncInterval;
    int32_t presentNumber;
};

struct GfxVector3Record
{
    float x, y, z;
};

struct GfxVector4Record
{
    float x, y, z, w;
};

struct GfxTwoIntRecord
{
    int32_t first;
    int32_t second;
};

struct GfxScreenshotRecord
{
    int32_t x, y, width, height;
    uint8_t* destination;
    bool* result;
};

struct GfxReadTargetRecord
{
    const void* image;
    int32_t arguments[6];
    bool* result;
};

struct GfxCopyTargetRecord
{
    RectInt source;
    const void* destination;
    int32_t destinationX;
    int32_t destinationY;
};

struct GfxUpdateBufferRecord
{
    const void* buffer;
    uint32_t mode;
    int32_t hasData;
};

struct GfxEndBufferWriteRecord
{
    const void* buffer;
    uint64_t offset;
    uint64_t bytesWritten;
};

struct GfxDrawIndexedRecord
{
    const void* indexBuffer;
    int32_t streamCount;
    int32_t drawCount;
    const void* declaration;
    uint32_t channelMask;
    int32_t padding;
};

struct GfxDrawIndirectRecord
{
    const void* indexBuffer;
    int32_t streamCount;
    int32_t padding;
    const void* declaration;
    int32_t arguments[4];
};

// The 24 bytes of a dynamic vertex buffer's chunk handle, copied whole.
struct GfxChunkHandleRecord
{
    void* vertexPointer;
    void* indexPointer;
    uint32_t chunkID;
    uint32_t frameTag;
};

// A staged chunk's counts; its vertex and index bytes follow as blocks.
struct GfxChunkDataRecord
{
    int32_t vertexStride;
    int32_t vertexCount;
    int32_t indexCount;
    int32_t primitiveType;
    GfxChunkHandleRecord chunk;
};

// A chunk draw; rangeCount sub-ranges of 20 bytes follow.
struct GfxChunkDrawRecord
{
    uint32_t wantedChannels;
    uint32_t availableChannels;
    const void* declaration;
    GfxChunkHandleRecord chunk;
    int32_t rangeCount;
    int32_t padding;
};

struct GfxKernelResourcesRecord
{
    const void* program;
    uint64_t tables[3];
    bool flag;
    uint8_t padding[7];
};

struct GfxObjectNameRecord
{
    const void* object;
    int32_t length;
    int32_t padding;
};

struct GfxTwoValueRecord
{
    uint64_t first;
    uint64_t second;
};
