#pragma once
// The OpenGL ES device's compute resources: compute buffers with their
// append/consume counters, the shared counter buffer and its slot owners,
// compute constant buffers and the random-write targets. Every GPU write made
// through them is stamped with the device's barrier epoch so that later reads
// issue only the barriers they need.
#include <cstdint>
#include <map>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DataBufferGLES;
class GpuProgramParameters;
class GfxDeviceGLES;

// A compute program: the GL program name.
struct ComputeProgramHandle
{
    uint32_t program;
};

enum : uint32_t
{
    kComputeBufferAppend = 0x2,
    kComputeBufferCounter = 0x4,
    kComputeBufferIndirectArguments = 0x100
};

struct ComputeBufferGLES
{
    DataBufferGLES* dataBuffer;
    uint64_t count;
    uint64_t stride;
    uint32_t flags;
    uint64_t lastGpuWriteEpoch;
    // Holds the counter while another buffer occupies its shared slot.
    DataBufferGLES* counterBuffer;
    int32_t counterBinding;
    int32_t counterOffset;
    int32_t sharedSlot;
    uint64_t counterEpoch;
    // The texture-buffer view for texture and image access (0 until first
    // needed).
    TextureID view;
};

class ComputeResourcesGLES
{
public:
    enum { kRandomWriteSlotCount = 8, kSharedCounterSlotCount = 256 };

    explicit ComputeResourcesGLES(GfxDeviceGLES& device);
    ~ComputeResourcesGLES();
    ComputeResourcesGLES(const ComputeResourcesGLES&) = delete;
    ComputeResourcesGLES& operator=(const ComputeResourcesGLES&) = delete;

    // Null for id 0 and unknown ids.
    ComputeBufferGLES* Find(ComputeBufferID id);
    void CreateBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags);
    void DestroyBuffer(ComputeBufferID id);
    void SetData(ComputeBufferID id, const void* data, size_t size);
    void GetData(ComputeBufferID id, void* destination, size_t size);
    void SetCounterValue(ComputeBufferID id, uint32_t value);
    void CopyCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset);

    // Random-write targets; an index outside 0-7 warns and binds nothing.
    void BindWritable(int32_t index, TextureID texture, ComputeBufferID buffer);
    void UnbindWritable();
    bool HasWritable() const { return m_HighestWritable != -1; }
    // The draw path's binding of the targets: images for textures; a buffer
    // is written at its slot index when the bound program lists a buffer
    // there, with that buffer's counter.
    void BindWritableForDraw(const GpuProgramParameters* parameters);

    void CreateConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut);
    void DestroyConstantBuffers(int32_t count, const ComputeBufferID* ids);
    // Uploads the dirty buffers (bit i of the mask) that have a binding, from
    // data + offsets[i], and binds every used buffer as a uniform buffer.
    void UpdateConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets,
        const int32_t* bindings);

    // Binds a buffer for a draw or dispatch (the binding value and packed
    // counter binding of ComputeTypes.h).
    void BindBuffer(ComputeBufferID id, uint32_t binding, int64_t counter, bool readUse, bool written);
    void BindImage(int32_t unit, TextureID texture);
    void BindResources(const ComputeBufferSet& resources);

    TextureID GetWritableTexture(int32_t index) const { return m_WritableTextures[index]; }
    ComputeBufferID GetWritableBuffer(int32_t index) const { return m_WritableBuffers[index]; }
    // The owner of each shared counter slot (null when free).
    const ComputeBufferGLES* GetSlotOwner(int32_t slot) const { return m_SlotOwners[slot]; }

private:
    void BindCounter(ComputeBufferGLES& buffer, int64_t counter);
    void BindView(ComputeBufferGLES& buffer, uint32_t binding);
    // Points the buffer's view, when it has one, at its current data buffer.
    void AttachView(const ComputeBufferGLES& buffer);
    void ReleaseSharedSlot(ComputeBufferGLES& buffer);

    GfxDeviceGLES& m_Device;
    std::map<ComputeBufferID, ComputeBufferGLES*> m_Buffers;
    std::map<ComputeBufferID, DataBufferGLES*> m_ConstantBuffers;
    DataBufferGLES* m_SharedCounters;
    ComputeBufferGLES* m_SlotOwners[kSharedCounterSlotCount];
    TextureID m_WritableTextures[kRandomWriteSlotCount];
    ComputeBufferID m_WritableBuffers[kRandomWriteSlotCount];
    int32_t m_HighestWritable;
};
