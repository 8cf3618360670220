// The cooked-mesh format, little-endian:
//   magic "TCKM", uint16 version (1), uint8 kind (0 triangles, 1 convex),
//   uint8 flags (1: 16-bit indices), uint8 target platform, 3 zero bytes,
//   uint32 vertex count, uint32 triangle count, uint32 source triangle count
//   (triangle meshes; 0 for convex ones),
//   then the vertices (3 floats each), the triangles (3 uint16 each) and,
//   for triangle meshes, each triangle's source index (uint32).
// Reading checks every count against its limit, every index against the
// vertex count and every value for finiteness; arrays are read in chunks,
// so a count larger than the data fails when the data ends, not by
// allocating it first.
#include <cmath>
#include <cstring>
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
const char kCookedMagic[4] = {'T', 'C', 'K', 'M'};
// The reader accepts this exact number only, so a change of layout needs a new one for old data to
// be refused.
const uint16_t kCookedVersion = 1;
const uint8_t kCooked16BitIndices = 1;
// 4 magic + 2 version + 4 single bytes... the kind, flags and platform bytes with 3 of padding
// make 6, and three counts make 12: 24 in all.
const uint32_t kCookedHeaderSize = 24;
// Coordinates beyond this are refused: queries work up to 1e18 units.
const float kLargestCookedCoordinate = 1e18f;
// Also keeps sizes within the int that the arrays use: 2^26 triangles of 6 bytes are about 403
// million bytes.
const uint32_t kMostCookedTriangles = 1u << 26;
const uint32_t kMostConvexVertices = 256;
const uint32_t kCookedReadChunk = 1u << 16;

// Shifting, not copying memory, fixes the byte order whatever the host's: 0x1234 is stored as
// 0x34, 0x12.
void PutCookedU16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void PutCookedU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t GetCookedU16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }
// The top byte is widened to unsigned first, as a value of 128 or more shifted by 24 does not fit
// a signed int.
uint32_t GetCookedU32(const uint8_t* in) { return in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24); }

struct CookedHeader
{
    uint8_t kind = 0;
    uint8_t flags = 0;
    uint8_t targetPlatform = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    // The exclusive upper bound for the source indices stored after the triangles. Convex meshes
    // leave it at 0.
    uint32_t sourceTriangles = 0;
};

// An empty write succeeds without touching the stream; a short write counts as failure.
bool WriteCookedBytes(OutputStream& stream, const void* data, uint32_t size)
{
    return size == 0 || stream.write(data, size) == size;
}

bool WriteHeader(OutputStream& stream, const CookedHeader& header)
{
    // Zeroed up front, so the padding at offsets 9 to 11 is written as zeros and not as stack
    // contents.
    uint8_t bytes[kCookedHeaderSize] = {};
    std::memcpy(bytes, kCookedMagic, 4);
    PutCookedU16(bytes + 4, kCookedVersion);
    bytes[6] = header.kind;
    bytes[7] = header.flags;
    bytes[8] = header.targetPlatform;
    PutCookedU32(bytes + 12, header.vertexCount);
    PutCookedU32(bytes + 16, header.triangleCount);
    PutCookedU32(bytes + 20, header.sourceTriangles);
    return WriteCookedBytes(stream, bytes, kCookedHeaderSize);
}

bool WriteVertices(OutputStream& stream, const btAlignedObjectArray<Vector3f>& vertices)
{
    for (int i = 0; i < vertices.size(); ++i)
    {
        uint8_t bytes[12];
        for (int axis = 0; axis < 3; ++axis)
        {
            uint32_t bits;
            // Copies the float's bit pattern without converting it, so the value survives exactly:
            // 1.0f becomes 0x3F800000 and goes out as 00 00 80 3F.
            std::memcpy(&bits, &vertices[i][axis], 4);
            PutCookedU32(bytes + 4 * axis, bits);
        }
        if (!WriteCookedBytes(stream, bytes, sizeof(bytes)))
            return false;
    }
    return true;
}

bool WriteIndices(OutputStream& stream, const btAlignedObjectArray<uint16_t>& indices)
{
    for (int i = 0; i < indices.size(); ++i)
    {
        uint8_t bytes[2];
        PutCookedU16(bytes, indices[i]);
        if (!WriteCookedBytes(stream, bytes, 2))
            return false;
    }
    return true;
}

// The result is always false, so a caller can report and fail in one expression.
bool CookedReadFailed(const char* what)
{
    ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Cooked mesh data is not valid: %s.", what);
    return false;
}

// Reads count records of recordSize bytes, chunk by chunk, into bytes.
bool ReadRecords(InputStream& stream, uint32_t count, uint32_t recordSize, btAlignedObjectArray<uint8_t>& bytes)
{
    // 64 bits wide, because a 32-bit count times the record size can exceed 32 bits.
    const uint64_t total = static_cast<uint64_t>(count) * recordSize;
    bytes.resize(0);
    uint64_t done = 0;
    while (done < total)
    {
        const uint32_t chunk = static_cast<uint32_t>(btMin<uint64_t>(kCookedReadChunk, total - done));
        // Grows only by the chunk about to be read. For 40000 vertices of 12 bytes, 480000 in all,
        // that is seven chunks of 65536 and a last one of 21248.
        bytes.resize(static_cast<int>(done + chunk));
        if (stream.read(&bytes[static_cast<int>(done)], chunk) != chunk)
            return CookedReadFailed("the data ends early");
        done += chunk;
    }
    return true;
}

// Checks the format and that the mesh is of the kind the caller expects. The counts are passed on
// unchecked, since their limits differ by kind; the caller must check them before reading any
// arrays.
bool ReadHeader(InputStream& stream, uint8_t kind, CookedHeader& header)
{
    uint8_t bytes[kCookedHeaderSize];
    if (stream.read(bytes, kCookedHeaderSize) != kCookedHeaderSize)
        return CookedReadFailed("the header is cut short");
    if (std::memcmp(bytes, kCookedMagic, 4) != 0 || GetCookedU16(bytes + 4) != kCookedVersion)
        return CookedReadFailed("unknown format or version");
    header.kind = bytes[6];
    header.flags = bytes[7];
    header.targetPlatform = bytes[8];
    header.vertexCount = GetCookedU32(bytes + 12);
    header.triangleCount = GetCookedU32(bytes + 16);
    header.sourceTriangles = GetCookedU32(bytes + 20);
    if (header.kind != kind || header.flags != kCooked16BitIndices)
        return CookedReadFailed("another kind of mesh");
    return true;
}

bool ReadVertices(InputStream& stream, uint32_t count, btAlignedObjectArray<Vector3f>& vertices)
{
    btAlignedObjectArray<uint8_t> bytes;
    if (!ReadRecords(stream, count, 12, bytes))
        return false;
    vertices.resize(static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            const uint32_t bits = GetCookedU32(&bytes[static_cast<int>(i * 12 + axis * 4)]);
            float value;
            std::memcpy(&value, &bits, 4);
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused along with infinities and oversized values.
            if (!(std::fabs(value) <= kLargestCookedCoordinate))
                return CookedReadFailed("a vertex is not finite");
            vertices[static_cast<int>(i)][axis] = value;
        }
    }
    return true;
}

// Each record is three 16-bit indices, 6 bytes. On failure the output may be partly filled, so the
// caller has to discard it.
bool ReadTriangles(InputStream& stream, uint32_t triangleCount, uint32_t vertexCount, btAlignedObjectArray<uint16_t>& indices)
{
    btAlignedObjectArray<uint8_t> bytes;
    if (!ReadRecords(stream, triangleCount, 6, bytes))
        return false;
    indices.resize(static_cast<int>(triangleCount * 3));
    for (int i = 0; i < indices.size(); ++i)
    {
        indices[i] = GetCookedU16(&bytes[2 * i]);
        if (indices[i] >= vertexCount)
            return CookedReadFailed("a triangle index is out of range");
    }
    return true;
}
}

// Stops at the first failed write, which can leave a partial mesh in the stream. For the result to
// be readable, sourceTriangles must be at least the triangle count and above every remap entry.
bool WriteCookedTriangles(OutputStream& stream, const TriangleMeshImpl& mesh, uint32_t sourceTriangles, uint8_t targetPlatform)
{
    CookedHeader header;
    header.kind = kCookedTriangles;
    header.flags = kCooked16BitIndices;
    header.targetPlatform = targetPlatform;
    header.vertexCount = static_cast<uint32_t>(mesh.vertices.size());
    header.triangleCount = static_cast<uint32_t>(mesh.indices.size() / 3);
    header.sourceTriangles = sourceTriangles;
    if (!WriteHeader(stream, header) || !WriteVertices(stream, mesh.vertices) || !WriteIndices(stream, mesh.indices))
        return false;
    // No length is stored for this array: the reader takes one entry per triangle, so remap must
    // hold exactly that many.
    for (int i = 0; i < mesh.remap.size(); ++i)
    {
        uint8_t bytes[4];
        PutCookedU32(bytes, mesh.remap[i]);
        if (!WriteCookedBytes(stream, bytes, 4))
            return false;
    }
    return true;
}

// sourceTriangles keeps its default of 0, which ReadCookedConvex insists on.
bool WriteCookedConvex(OutputStream& stream, const ConvexMeshImpl& mesh, uint8_t targetPlatform)
{
    CookedHeader header;
    header.kind = kCookedConvex;
    header.flags = kCooked16BitIndices;
    header.targetPlatform = targetPlatform;
    header.vertexCount = static_cast<uint32_t>(mesh.vertices.size());
    header.triangleCount = static_cast<uint32_t>(mesh.triangles.size() / 3);
    return WriteHeader(stream, header) && WriteVertices(stream, mesh.vertices) && WriteIndices(stream, mesh.triangles);
}

// Returns a new mesh that the caller takes over, or null after any failure.
TriangleMeshImpl* ReadCookedTriangles(InputStream& stream)
{
    CookedHeader header;
    if (!ReadHeader(stream, kCookedTriangles, header))
        return nullptr;
    // Runs before anything is allocated. 65536 vertices is as many as 16-bit indices can address,
    // 0 to 65535.
    if (header.vertexCount < 3 || header.vertexCount > 65536 || header.triangleCount == 0 || header.triangleCount > kMostCookedTriangles
        || header.sourceTriangles < header.triangleCount)
    {
        CookedReadFailed("a count is out of range");
        return nullptr;
    }
    TriangleMeshImpl* mesh = NewObject<TriangleMeshImpl>("TriangleMesh");
    if (mesh == nullptr)
        return nullptr;
    btAlignedObjectArray<uint8_t> bytes;
    // The order must match WriteCookedTriangles, as the stream is read straight through; the first
    // failure skips the remaining reads.
    bool valid = ReadVertices(stream, header.vertexCount, mesh->vertices)
        && ReadTriangles(stream, header.triangleCount, header.vertexCount, mesh->indices)
        && ReadRecords(stream, header.triangleCount, 4, bytes);
    if (valid)
    {
        mesh->remap.resize(static_cast<int>(header.triangleCount));
        for (int i = 0; i < mesh->remap.size() && valid; ++i)
        {
            mesh->remap[i] = GetCookedU32(&bytes[4 * i]);
            // An index out of range evaluates the right-hand side, which reports the error and
            // yields false, and that ends the loop.
            valid = mesh->remap[i] < header.sourceTriangles || CookedReadFailed("a source triangle index is out of range");
        }
    }
    if (!valid)
    {
        // The mesh may be half filled here, so it is destroyed and never handed out.
        DeleteObject(mesh);
        return nullptr;
    }
    return mesh;
}

ConvexMeshImpl* ReadCookedConvex(InputStream& stream)
{
    CookedHeader header;
    if (!ReadHeader(stream, kCookedConvex, header))
        return nullptr;
    // A closed hull of n vertices has at most 2n - 4 triangles, 508 for 256 vertices, so the bound
    // of 512 leaves room for every full-sized hull.
    if (header.vertexCount < 3 || header.vertexCount > kMostConvexVertices || header.triangleCount < 2
        || header.triangleCount > 2 * kMostConvexVertices || header.sourceTriangles != 0)
    {
        CookedReadFailed("a count is out of range");
        return nullptr;
    }
    ConvexMeshImpl* mesh = NewObject<ConvexMeshImpl>("ConvexMesh");
    if (mesh == nullptr)
        return nullptr;
    // Vertices come first in the stream, and their count then bounds the triangle indices.
    if (!ReadVertices(stream, header.vertexCount, mesh->vertices) || !ReadTriangles(stream, header.triangleCount, header.vertexCount, mesh->triangles))
    {
        DeleteObject(mesh);
        return nullptr;
    }
    return mesh;
}

}
