// Cooking: descriptions checked, turned into mesh arrays and written in the
// cooked format.
#include <cmath>
#include <cstring>
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
// Turns triangle and convex mesh descriptions into mesh arrays and passes them to the cooked
// format's writers. Both cook methods check the description, copy the strided points through
// GatherPoints, and then either filter the triangles or compute a hull. The stream is used only in
// the final write, so a refusal before it leaves the stream untouched. Refusals are reported here,
// and the constant false result lets callers return it directly.
bool CookingRefused(const char* operation, const char* what, uint32_t code = kErrorInvalidParameter)
{
    ReportError(code, __FILE__, __LINE__, "Cooking::%s: %s.", operation, what);
    return false;
}

// Copies strided points; false when one is not a usable coordinate.
bool GatherPoints(const void* points, uint32_t count, uint32_t stride, btAlignedObjectArray<Vector3f>& out)
{
    out.resize(static_cast<int>(count));
    const uint8_t* bytes = static_cast<const uint8_t*>(points);
    for (uint32_t i = 0; i < count; ++i)
    {
        Vector3f& point = out[static_cast<int>(i)];
        // Copying bytes puts no alignment demand on the source, and the widened product keeps
        // large offsets from wrapping at 32 bits where size_t is wider.
        std::memcpy(&point.x, bytes + static_cast<size_t>(i) * stride, sizeof(float) * 3);
        // The negated comparisons refuse NaN and infinity along with finite values beyond 1e18.
        if (!(std::fabs(point.x) <= 1e18f && std::fabs(point.y) <= 1e18f && std::fabs(point.z) <= 1e18f))
            return false;
    }
    return true;
}

// Catches repeated corners and collinear ones, such as x = 0, 1, 2 on one axis. The test is for
// exactly zero, so thin triangles with a measurable area stay.
bool IsDegenerate(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (ToBullet(b) - ToBullet(a)).cross(ToBullet(c) - ToBullet(a)).length2() == 0.0f;
}

uint8_t TargetPlatformByte(const CookingParams& params)
{
    return static_cast<uint8_t>(params.targetPlatform);
}
}

bool Cooking::cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const
{
    const char* kOperation = "cookTriangleMesh";
    // A 16-bit index reaches 0 to 65535, hence at most 65536 points. The least strides hold three
    // floats (12 bytes) and three indices (6 bytes).
    if (desc.points == nullptr || desc.triangles == nullptr || desc.pointCount == 0 || desc.pointCount > 65536 || desc.triangleCount == 0
        || (desc.flags & kMesh16BitIndices) == 0 || desc.pointStride < 12 || desc.triangleStride < 6)
        return CookingRefused(kOperation, "invalid description");
    TriangleMeshImpl mesh;
    if (!GatherPoints(desc.points, desc.pointCount, desc.pointStride, mesh.vertices))
        return CookingRefused(kOperation, "a point is not finite");
    const uint8_t* triangles = static_cast<const uint8_t*>(desc.triangles);
    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
    {
        uint16_t index[3];
        std::memcpy(index, triangles + static_cast<size_t>(t) * desc.triangleStride, sizeof(index));
        // Must come before the degenerate test, which reads the vertices through these indices.
        if (index[0] >= desc.pointCount || index[1] >= desc.pointCount || index[2] >= desc.pointCount)
            return CookingRefused(kOperation, "a triangle index is out of range");
        if (IsDegenerate(mesh.vertices[index[0]], mesh.vertices[index[1]], mesh.vertices[index[2]]))
            continue;
        // Swapping two corners reverses the winding, and with it the normal.
        if (flip)
            btSwap(index[1], index[2]);
        mesh.indices.push_back(index[0]);
        mesh.indices.push_back(index[1]);
        mesh.indices.push_back(index[2]);
        // Keeps the source number of each triangle that stays: if triangle 1 of 0, 1, 2 is
        // degenerate, remap holds 0, 2.
        mesh.remap.push_back(t);
    }
    if (mesh.indices.size() == 0)
        return CookingRefused(kOperation, "every triangle is degenerate");
    // The source count includes skipped triangles, so every remap value lies below it.
    return WriteCookedTriangles(stream, mesh, desc.triangleCount, TargetPlatformByte(getParams()));
}

bool Cooking::cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const
{
    const char* kOperation = "cookConvexMesh";
    if (desc.points == nullptr || desc.pointCount < 3 || (desc.flags & kConvexComputeConvex) == 0 || desc.pointStride < 12
        || desc.vertexLimit < 4 || desc.vertexLimit > 256)
        return CookingRefused(kOperation, "invalid description");
    btAlignedObjectArray<Vector3f> points;
    if (!GatherPoints(desc.points, desc.pointCount, desc.pointStride, points))
        return CookingRefused(kOperation, "a point is not finite");
    ConvexMeshImpl mesh;
    const CookingParams& params = getParams();
    // Only the hull's vertices and triangles are filled in before writing; the mesh's points,
    // bounds and mass are not computed here.
    if (!ComputeConvexHull(points, desc.vertexLimit, (desc.flags & kConvexInflate) != 0, params.skinWidth, mesh.vertices, mesh.triangles))
        // The caller explains a failed hull in its own words.
        return CookingRefused(kOperation, "the hull could not be made within the vertex limit", kErrorDebugWarning);
    return WriteCookedConvex(stream, mesh, TargetPlatformByte(params));
}

}
