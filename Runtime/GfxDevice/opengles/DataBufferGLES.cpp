/*
 * Turns buffer operations into calls on the current GL function table, addressed by the buffer's
 * name and the target index its usage maps to. Storage is lazy: a buffer knows its size from
 * construction, but GL memory is created through Allocate by the first operation that needs it.
 * Writes into existing storage stamp the updated frame. The used frame is stamped separately, and
 * it alone tells the pool whether the GPU may still read the buffer. With an invalid usage the
 * operations return early, before the usage table is indexed.
 */
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
enum TargetClass { kVertexClass, kIndexClass, kOtherClass };

struct UsageRow
{
    uint32_t hint;
    TargetClass targetClass;
};

// Indexed by DataBufferUsageGLES, so the rows must keep the order of that enum: usage 5, dynamic
// index, reads the sixth row.
const UsageRow kUsageRows[kDataBufferUsageCount] = {
    { GL_STATIC_DRAW, kVertexClass }, { GL_DYNAMIC_DRAW, kVertexClass }, { GL_STREAM_DRAW, kVertexClass },
    { GL_STATIC_COPY, kOtherClass },
    { GL_STATIC_DRAW, kIndexClass }, { GL_DYNAMIC_DRAW, kIndexClass }, { GL_STREAM_DRAW, kIndexClass },
    { GL_STATIC_DRAW, kOtherClass },
    { GL_DYNAMIC_DRAW, kOtherClass }, { GL_DYNAMIC_DRAW, kOtherClass }, { GL_DYNAMIC_DRAW, kOtherClass },
};

bool IsValidUsage(int32_t usage)
{
    return usage >= 0 && usage < kDataBufferUsageCount;
}

GLFunctionTable& GL()
{
    return *GetCurrentGLFunctionTable();
}
}

int32_t GetDataBufferTargetIndex(int32_t usage)
{
    if (!IsValidUsage(usage))
        return kNoDataBufferTarget;
    const GlesCaps& gles = GetGraphicsCaps().gles;
    // Without a copy-write target, vertex and index buffers use their own target whatever
    // bindBuffersToOwnTarget says. Where copy-write is chosen for an index buffer, binding it
    // leaves the element binding of the current vertex array untouched.
    switch (kUsageRows[usage].targetClass)
    {
        case kVertexClass:
            return gles.bindBuffersToOwnTarget || !gles.hasCopyBuffer ? kGLBufferArray : kGLBufferCopyWrite;
        case kIndexClass:
            return gles.bindBuffersToOwnTarget || !gles.hasCopyBuffer ? kGLBufferElementArray : kGLBufferCopyWrite;
        default:
            return gles.hasCopyBuffer ? kGLBufferCopyWrite : kGLBufferArray;
    }
}

DataBufferGLES::DataBufferGLES(DataBufferPoolGLES& pool, size_t size, int32_t usage, bool clear)
    : m_Pool(&pool)
    , m_Name(0)
    , m_Size(size)
    , m_Usage(usage)
    , m_UsageHint(GL_DYNAMIC_DRAW)
    , m_StorageAllocated(false)
    , m_ReadOnlyMapping(false)
    , m_AllocatedFrame(0)
    , m_UpdatedFrame(0)
    , m_UsedFrame(0)
{
    if (!IsValidUsage(usage))
    {
        PrintToConsole("ERROR: Invalid DataBufferGLES usage: %d", usage);
        return;
    }
    m_UsageHint = kUsageRows[usage].hint;
    if (!clear)
        return;
    // The clear needs a name with storage behind it, so allocation cannot wait for the first
    // upload here.
    Allocate(size, nullptr);
    GL().ClearBuffer(m_Name, GetDataBufferTargetIndex(m_Usage), size);
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0)
        GL().DeleteBuffer(m_Name);
}

bool DataBufferGLES::HasTarget() const
{
    return IsValidUsage(m_Usage);
}

void DataBufferGLES::Release()
{
    m_Pool->Release(this);
}

uint32_t DataBufferGLES::Allocate(size_t size, const void* data)
{
    if (!HasTarget())
        return 0;
    const int32_t target = GetDataBufferTargetIndex(m_Usage);
    // New storage keeps the GL name, so a name read earlier stays valid after growth; the old
    // bytes are not carried over.
    if (m_Name == 0)
        m_Name = GL().CreateBuffer(target, size, data, m_UsageHint);
    else
        GL().BufferData(m_Name, target, size, data, m_UsageHint);
    m_Size = size;
    m_AllocatedFrame = m_Pool->GetCurrentFrame();
    m_StorageAllocated = true;
    return m_Name;
}

void DataBufferGLES::EnsureSize(size_t size)
{
    if (!m_StorageAllocated || m_Size < size)
        Allocate(size, nullptr);
}

void DataBufferGLES::Upload(size_t offset, size_t size, const void* data)
{
    if (!HasTarget())
        return;
    if (!m_StorageAllocated)
    {
        // A first upload that covers the whole buffer creates storage and contents in one call and
        // leaves the updated frame alone. Anything smaller allocates the full size first: 16 bytes
        // at offset 16 of a 64-byte buffer allocate 64, then write bytes 16 to 31.
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            return;
        }
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr)
        GL().BufferSubData(m_Name, GetDataBufferTargetIndex(m_Usage), offset, size, data);
    m_UpdatedFrame = m_Pool->GetCurrentFrame();
}

void DataBufferGLES::MarkUpdated()
{
    m_UpdatedFrame = m_Pool->GetCurrentFrame();
}

void* DataBufferGLES::Map(size_t offset, size_t length, uint32_t access)
{
    if (!HasTarget())
        return nullptr;
    if (!m_StorageAllocated)
        Allocate(m_Size, nullptr);
    // Remembered for Unmap, which gets no access flags: a mapping that only read must not stamp an
    // update.
    m_ReadOnlyMapping = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return GL().MapRange(m_Name, GetDataBufferTargetIndex(m_Usage), offset, length, access);
}

void DataBufferGLES::FlushMapped(size_t offset, size_t length)
{
    if (HasTarget() && GetGraphicsCaps().gles.hasMapBufferRange)
        GL().FlushMappedRange(m_Name, GetDataBufferTargetIndex(m_Usage), offset, length);
}

void DataBufferGLES::Unmap()
{
    if (!HasTarget())
        return;
    GL().Unmap(m_Name, GetDataBufferTargetIndex(m_Usage));
    if (!m_ReadOnlyMapping)
        m_UpdatedFrame = m_Pool->GetCurrentFrame();
    m_ReadOnlyMapping = false;
}

void DataBufferGLES::CopyFrom(DataBufferGLES& source, size_t sourceOffset, size_t destinationOffset, size_t size)
{
    if (!HasTarget() || !source.HasTarget())
        return;
    if (!m_StorageAllocated)
        Allocate(m_Size, nullptr);
    GL().CopyBuffer(source.m_Name, m_Name, sourceOffset, destinationOffset, size);
    m_UpdatedFrame = m_Pool->GetCurrentFrame();
}

bool DataBufferGLES::IsInFlight() const
{
    return m_Pool->IsInFlight(m_UsedFrame);
}
