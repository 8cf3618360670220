// The mesh's index buffer and submeshes: setting and reading indices,
// triangles per submesh, the submesh count and primitive counts.
#include <emmintrin.h>

#include <cstdio>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Objects/Messages/EngineMessages.h"

namespace
{
// The smallest and the largest of count indices (0xFFFFFFFF and 0 when
// there are none).
void FindIndexRange(const uint32_t* indices, uint32_t count, uint32_t& minIndex, uint32_t& maxIndex)
{
    minIndex = 0xFFFFFFFFu;
    maxIndex = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        minIndex = indices[i] < minIndex ? indices[i] : minIndex;
        maxIndex = indices[i] > maxIndex ? indices[i] : maxIndex;
    }
}

// The same for 16-bit indices, eight at a time: every index setter scans
// its whole list before storing it, and the scalar loop costs more than
// the copy. The vector unit has signed 16-bit minimum and maximum only, so
// each index is offset by 0x8000 first, which keeps their order.
void FindIndexRange(const uint16_t* indices, uint32_t count, uint32_t& minIndex, uint32_t& maxIndex)
{
    // Rounds count down to a multiple of eight; the scalar loop at the end takes the rest. With 21
    // indices the vector loop reads 16 and the scalar loop 5; with fewer than eight the vector
    // part is skipped.
    const uint32_t vectorCount = count & ~7u;
    uint32_t i = 0;
    minIndex = 0xFFFFFFFFu;
    maxIndex = 0;
    if (vectorCount != 0)
    {
        const __m128i offset = _mm_set1_epi16(int16_t(0x8000));
        // Start values are in the offset form too: 0x7FFF stands for index 0xFFFF and 0x8000 for
        // index 0. So index 0 compares as -32768 and 0xFFFF as 32767, and the first vector read
        // can only narrow the minimum and raise the maximum.
        __m128i low = _mm_set1_epi16(0x7FFF);
        __m128i high = _mm_set1_epi16(int16_t(0x8000));
        for (; i < vectorCount; i += 8)
        {
            const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), offset);
            low = _mm_min_epi16(low, v);
            high = _mm_max_epi16(high, v);
        }
        // Each lane holds the extreme of its own column, so the eight results are turned back to
        // unsigned by the same XOR and then folded into one.
        uint16_t lows[8], highs[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lows), _mm_xor_si128(low, offset));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(highs), _mm_xor_si128(high, offset));
        for (int lane = 0; lane < 8; ++lane)
        {
            minIndex = lows[lane] < minIndex ? lows[lane] : minIndex;
            maxIndex = highs[lane] > maxIndex ? highs[lane] : maxIndex;
        }
    }
    for (; i < count; ++i)
    {
        minIndex = uint32_t(indices[i]) < minIndex ? uint32_t(indices[i]) : minIndex;
        maxIndex = uint32_t(indices[i]) > maxIndex ? uint32_t(indices[i]) : maxIndex;
    }
}
}

// Points straight into the index buffer. firstByte is a byte offset, so it is added before the
// cast. A submesh starting at the buffer's end, such as an empty last one, gives nullptr just as
// an out-of-range number does.
const uint16_t* Mesh::GetSubMeshIndices16(uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount())
        return nullptr;
    const SubMesh& record = GetSubMesh(subMesh);
    if (record.firstByte >= m_SharedData->m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_SharedData->m_IndexBuffer.data() + record.firstByte);
}

// Gives the indices as stored, widened to 32 bits, whatever the topology; AppendSubMeshTriangles
// is the one that converts. out is emptied before the range check, so a failed call leaves it
// empty rather than stale.
void Mesh::GetIndices(dynamic_array<uint32_t>& out, uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    uint32_t count = 0;
    const uint16_t* indices = m_SharedData->GetSubMeshIndices(GetSubMesh(subMesh), count);
    out.resize_uninitialized(count);
    for (uint32_t i = 0; i < count && i < out.size(); ++i)
        out[i] = indices[i];
}

// Joins the submeshes' triangles in submesh order. A submesh of lines or points logs an error and
// adds nothing, while the others are still collected.
void Mesh::GetTriangles(dynamic_array<uint32_t>& out) const
{
    out.clear();
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        AppendSubMeshTriangles(out, subMesh);
}

// Adds to what out already holds, which is why the cases below write from its old size on.
void Mesh::AppendSubMeshTriangles(dynamic_array<uint32_t>& out, uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& record = GetSubMesh(subMesh);
    uint32_t count = 0;
    const uint16_t* indices = m_SharedData->GetSubMeshIndices(record, count);
    switch (record.topology)
    {
    case kPrimitiveTriangles:
    {
        // An incomplete last triangle is dropped: 7 indices append 6.
        const size_t start = out.size();
        out.resize_uninitialized(start + count / 3 * 3);
        for (size_t i = start; i < out.size(); ++i)
            out[i] = indices[i - start];
        break;
    }
    case kPrimitiveQuads:
    {
        // Each whole quad of four indices becomes two triangles, so 10 indices make 2 quads and
        // append 12. The size test skips the helper when there is no whole quad to convert.
        const size_t start = out.size();
        out.resize_uninitialized(start + count / 4 * 6);
        if (out.size() > start)
            QuadsToTriangleList(indices, count, out.data() + start);
        break;
    }
    case kPrimitiveTriangleStrip:
        if (indices != nullptr)
            AppendStripAsTriangleList(indices, int32_t(count), out);
        break;
    default:
        ErrorString("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        break;
    }
}

bool Mesh::SetIndices(const uint16_t* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds)
{
    return SetIndicesImpl(indices, count, subMesh, topology, calculateBounds);
}

bool Mesh::SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds)
{
    return SetIndicesImpl(indices, count, subMesh, topology, calculateBounds);
}

// Shared body of both SetIndices overloads. Every check comes before the first write to the buffer
// or the submesh record, so a false return leaves the stored indices and submeshes as they were.
// The vertices must already be set, since the indices are checked against the current vertex
// count.
template<class Index>
bool Mesh::SetIndicesImpl(const Index* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds)
{
    UnshareMeshData();
    if (indices == nullptr && count != 0)
    {
        ErrorString("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    uint32_t minIndex = 0;
    uint32_t maxIndex = 0;
    FindIndexRange(indices, count, minIndex, maxIndex);
    // An empty list leaves maxIndex at 0, which would fail here on a mesh without vertices; the
    // count test lets a submesh be emptied there.
    if (count != 0 && maxIndex >= GetVertexCount())
    {
        char message[192];
        std::snprintf(message, sizeof(message), "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d", int32_t(count), int32_t(GetVertexCount()));
        ErrorString(message, GetInstanceID());
        return false;
    }

    // The submesh's old range is replaced in place; later indices shift.
    SharedMeshData& shared = *m_SharedData;
    SubMesh& record = shared.m_SubMeshes[subMesh];
    // All offsets are in bytes, two per index, and are clamped to the buffer so that a record
    // reaching past its end replaces only what exists. Example: in a 24-byte buffer a submesh at
    // byte 6 with 3 indices has oldStart 6, oldEnd 12 and tail 12; setting 6 indices gives newSize
    // 6 + 12 + 12 = 30.
    const size_t bufferSize = shared.m_IndexBuffer.size();
    const size_t oldStart = record.firstByte < bufferSize ? record.firstByte : bufferSize;
    const size_t oldEnd = oldStart + 2ull * record.indexCount < bufferSize ? oldStart + 2ull * record.indexCount : bufferSize;
    const size_t tail = bufferSize - oldEnd;
    const size_t newSize = oldStart + 2ull * count + tail;
    // Growing happens before the tail is moved and shrinking after it, so both the tail's old and
    // new places lie inside the buffer during the move. The data pointer is fetched again after
    // each resize, which may have moved the storage.
    if (newSize > bufferSize)
        shared.m_IndexBuffer.resize_uninitialized(newSize);
    uint8_t* bytes = shared.m_IndexBuffer.data();
    std::memmove(bytes + oldStart + 2ull * count, bytes + oldEnd, tail);
    if (newSize < bufferSize)
        shared.m_IndexBuffer.resize_uninitialized(newSize);
    uint16_t* dest = reinterpret_cast<uint16_t*>(shared.m_IndexBuffer.data() + oldStart);
    if constexpr (std::is_same_v<Index, uint16_t>)
    {
        if (count != 0)
            std::memmove(dest, indices, 2ull * count);
    }
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            dest[i] = uint16_t(indices[i]);
    }

    record.firstByte = uint32_t(oldStart);
    record.indexCount = count;
    record.topology = topology;
    // The vertex range spans from the lowest to the highest index, gaps included: indices 4, 5 and
    // 7 give firstVertex 4 and vertexCount 4.
    record.firstVertex = count != 0 ? minIndex : 0;
    record.vertexCount = count != 0 ? maxIndex - minIndex + 1 : 0;
    // Submeshes lie back to back in the buffer, so each later start follows from the one before.
    // In the example above the next submesh moves from byte 12 to 6 + 2 * 6 = 18. The loop has to
    // run upwards, as each step reads the start just corrected.
    for (size_t i = subMesh + 1; i < shared.m_SubMeshes.size(); ++i)
        shared.m_SubMeshes[i].firstByte = shared.m_SubMeshes[i - 1].firstByte + 2 * shared.m_SubMeshes[i - 1].indexCount;

    if (calculateBounds)
    {
        RecalculateSubMeshBounds(subMesh);
        Notify(EngineMessages::OnDidModifyMeshBounds);
    }
    GeometryChanged(kIndicesChanged);
    return true;
}

// Zero drops all indices and submeshes, a smaller count cuts from the end, and a larger one
// appends records without touching the existing ones. calculateBounds matters only when growing.
void Mesh::SetSubMeshCount(uint32_t count, bool calculateBounds)
{
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    const uint32_t oldCount = GetSubMeshCount();
    if (count == 0)
    {
        shared.m_IndexBuffer.clear_dealloc();
        shared.m_SubMeshes.clear_dealloc();
        return;
    }
    if (count < oldCount)
    {
        // Cutting at the first dropped submesh's start relies on the submeshes lying in buffer
        // order, as SetIndicesImpl keeps them. With starts 0, 12 and 30, a count of 2 cuts at byte
        // 30 and leaves the first two whole.
        const uint32_t cut = shared.m_SubMeshes[count].firstByte;
        if (cut < shared.m_IndexBuffer.size())
            shared.m_IndexBuffer.resize_uninitialized(cut);
        shared.m_SubMeshes.resize_uninitialized(count);
        return;
    }
    if (count == oldCount)
        return;
    // New submeshes all start at the buffer's current end; when one is filled, SetIndicesImpl
    // moves the starts of those after it.
    SubMesh appended;
    appended.firstByte = uint32_t(shared.m_IndexBuffer.size());
    shared.m_SubMeshes.resize_initialized(count, appended);
    if (calculateBounds)
        RecalculateBounds();
}

int32_t Mesh::GetPrimitiveCount() const
{
    int32_t total = 0;
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i)
    {
        const SubMesh& record = GetSubMesh(i);
        const int32_t n = int32_t(record.indexCount);
        switch (record.topology)
        {
        case kPrimitiveTriangles: total += n / 3; break;
        case kPrimitiveTriangleStrip: total += n - 2; break;
        // A quad counts as two triangles, in step with AppendSubMeshTriangles: 10 indices count as
        // 4.
        case kPrimitiveQuads: total += n / 4 * 2; break;
        case kPrimitiveLines: total += n / 2; break;
        case kPrimitiveLineStrip: total += n - 1; break;
        case kPrimitivePoints: total += n; break;
        default: break;
        }
    }
    return total;
}

// Swaps the two bytes of every index in place, so 0x0102 becomes 0x0201 and a second call restores
// it. Submesh records are left alone, and until swapped back the values are no longer usable as
// vertex numbers on this machine.
void Mesh::ByteSwapIndices()
{
    UnshareMeshData();
    uint16_t* indices = m_SharedData->GetIndices();
    for (uint32_t i = 0; i < m_SharedData->GetIndexCount(); ++i)
        indices[i] = __builtin_bswap16(indices[i]);
}
