/*
 * Turns a render mesh into a physics mesh in two stages: the geometry is checked, gathered into
 * one triangle list and welded, then cooked into a byte stream. From there the bytes are either
 * read back at once to create the library mesh or copied out to be stored and loaded later. Both
 * of these routes change the shared cooking parameters, so they hold a lock and restore the old
 * values on every way out.
 */
#include "Runtime/Physics/Cooking/MeshCooking.h"

#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Physics/Cooking/MemoryStream.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/Utilities/VertexWelding.h"

namespace
{
// The cooking parameters are shared: each cooking that changes them holds
// this lock from the change to the restore (meshes are also cooked while
// loading, off the main thread).
Mutex& CookingParamsLock()
{
    // Built on first use, which the language makes thread-safe, so loading threads may be the
    // first to ask for it.
    static Mutex s_Lock;
    return s_Lock;
}

const char* TopologyName(int32_t topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology < 6 ? kNames[topology] : "Unknown type";
}

void LogMeshError(Mesh& mesh, const core::string& message)
{
    ErrorString((message + " " + DescribeMeshForMessage(mesh)).c_str(), mesh.GetInstanceID());
}

// Adds one submesh to the shared triangle list. All checks come before the list is touched, so a
// refused submesh leaves the entries of earlier ones as they were.
bool AppendSubMeshIndices(Mesh& mesh, uint32_t subMesh, dynamic_array<uint16_t>& indices)
{
    const SubMesh& info = mesh.GetSubMesh(subMesh);
    const uint16_t* source = mesh.GetSubMeshIndices16(subMesh);
    if (source == nullptr || info.indexCount == 0)
    {
        LogMeshError(mesh, Format("Failed getting triangles. Submesh %u has no indices.", subMesh));
        return false;
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (uint32_t i = 0; i < info.indexCount; ++i)
    {
        // Welding and cooking use these indices to address the vertices, so one at or past the
        // count would read outside the array. With 100 vertices the highest index allowed is 99.
        if (source[i] >= vertexCount)
        {
            LogMeshError(mesh, Format("Failed extracting collision mesh because submesh %u has index %u at or past the vertex count %u.", subMesh,
                                   uint32_t(source[i]), vertexCount));
            return false;
        }
    }
    if (info.topology == kPrimitiveTriangles)
    {
        const size_t start = indices.size();
        indices.resize_uninitialized(start + info.indexCount);
        std::memcpy(indices.data() + start, source, info.indexCount * sizeof(uint16_t));
        return true;
    }
    if (info.topology == kPrimitiveTriangleStrip)
    {
        const size_t start = indices.size();
        // Room is made for the counted triangles, three indices each, and the list is then cut to
        // what the conversion really wrote, so no uninitialized entries stay at its end.
        indices.resize_uninitialized(start + 3 * size_t(CountTrianglesInStrip(source, int32_t(info.indexCount))));
        const int32_t written = StripToTriangleList(source, int32_t(info.indexCount), indices.data() + start);
        indices.resize_uninitialized(start + size_t(written));
        return true;
    }
    core::string message = Format("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use either \"%s\" or \"%s\".",
        subMesh, TopologyName(info.topology), "TriangleStrip", "Triangles");
    if (info.topology == kPrimitiveQuads)
        message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
    LogMeshError(mesh, message);
    return false;
}

// Carries the skin width into the cooking parameters while it runs.
class ScopedCookingParams
{
public:
    // The old parameters are copied after the lock is taken, so they cannot be the temporary
    // values of another thread's cooking.
    ScopedCookingParams(PhysicsLib::Cooking& cooking) : m_Lock(CookingParamsLock()), m_Cooking(cooking), m_Saved(cooking.getParams()) {}
    ~ScopedCookingParams() { m_Cooking.setParams(m_Saved); }
    void Set(const PhysicsLib::CookingParams& params) { m_Cooking.setParams(params); }
    const PhysicsLib::CookingParams& Saved() const { return m_Saved; }

private:
    // Must stay the first member: members are built in this order and destroyed in reverse, so the
    // lock is taken before the parameters are read and let go after the destructor has restored
    // them.
    ScopedMutexLock m_Lock;
    PhysicsLib::Cooking& m_Cooking;
    PhysicsLib::CookingParams m_Saved;
};

// The result has no type of its own, so the caller has to cast it by the same convex value it
// passed in.
void* CreateFromStream(bool convex, MemoryStream& stream)
{
    PhysicsLib::Physics* physics = GetPhysicsSDK();
    if (physics == nullptr)
        return nullptr;
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}
}

core::string DescribeMeshForMessage(Mesh& mesh)
{
    // The player keeps no asset paths: the asset path text is always empty.
    core::string text = GetHierarchyPathText(&mesh);
    const core::string nameText = Format("Mesh name \"%s\"", mesh.GetName());
    if (!text.empty())
        text += " ";
    return text + nameText;
}

// Fills the arrays with welded geometry ready for cooking. A mesh without vertices fails silently,
// while the other failures log an error naming the mesh. After a failure the arrays may be partly
// filled and should not be used.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.IsReadable())
    {
        LogMeshError(mesh, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.");
        return false;
    }
    vertices.resize_uninitialized(vertexCount);
    mesh.GetVertices(vertices.data());
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f& v = vertices[i];
        // A single NaN or infinity is enough to refuse the mesh, before welding has to compare
        // positions.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        {
            LogMeshError(mesh, Format("Failed extracting collision mesh because vertex at index %i contains a non-finite value (%f, %f, %f).", int(i),
                                   double(v.x), double(v.y), double(v.z)));
            return false;
        }
    }
    // The submeshes append to this list, so it has to start empty even when the caller passes a
    // used one.
    indices.clear_dealloc();
    for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
        if (!AppendSubMeshIndices(mesh, subMesh, indices))
            return false;
    // Comes last because it works on the indices checked above. Later code takes the point count
    // from the array, not from the mesh, as welding can change it.
    WeldVertices(vertices, indices, remap);
    return true;
}

// Takes no lock and cooks with whatever parameters are set at the time; the two callers in this
// file set theirs first and hold the lock around this call.
bool CookMesh(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, PhysicsLib::OutputStream& stream)
{
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return false;
    PhysicsLib::Cooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return false;
    // Type 0 means there is no scale to apply, so the matrix is not looked at.
    if (transformType != 0)
        for (Vector3f& v : vertices)
            v = transform.MultiplyVector3(v);
    if (!convex)
    {
        PhysicsLib::TriangleMeshDesc desc;
        desc.points = vertices.data();
        desc.pointCount = uint32_t(vertices.size());
        desc.triangles = indices.data();
        // Strips have been expanded to plain lists by now, so three indices always make one
        // triangle.
        desc.triangleCount = uint32_t(indices.size() / 3);
        // A scale that is negative on an odd number of axes, such as (-1, 1, 1), mirrors the mesh
        // and reverses the winding of its triangles. Flipping the normals makes them face outward
        // again.
        desc.flags = PhysicsLib::kMesh16BitIndices | ((transformType & kScaleOddNegative) != 0 ? PhysicsLib::kMeshFlipNormals : 0u);
        desc.convexEdgeThreshold = 0.001f;
        return cooking->cookTriangleMesh(desc, stream);
    }
    PhysicsLib::ConvexMeshDesc desc;
    // The hull is computed from the points alone, so no indices are passed and mirroring needs no
    // flag. Bad indices still fail a convex mesh, as the extraction above checks them for both
    // kinds.
    desc.points = vertices.data();
    desc.pointCount = uint32_t(vertices.size());
    desc.flags = PhysicsLib::kConvexComputeConvex | (inflate ? uint32_t(PhysicsLib::kConvexInflate) : 0u);
    desc.vertexLimit = 256;
    if (cooking->cookConvexMesh(desc, stream))
        return true;
    ErrorString(Format("Failed to create Convex Mesh from source mesh \"%s\". Source mesh is likely have too many smooth surface regions. Please reduce the "
                       "surface smoothness of the source mesh. Alternatively turn on Inflate Mesh and increase the Skin Width sufficiently for this mesh.",
                    mesh.GetName())
                    .c_str(),
        mesh.GetInstanceID());
    return false;
}

void* CreatePhysicsMeshFromSource(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, float skinWidth)
{
    PhysicsLib::Cooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return nullptr;
    MemoryStream stream;
    // Declared before the parameters are changed and kept to the end of the function, so the early
    // return after a failed cooking restores them too.
    ScopedCookingParams params(*cooking);
    PhysicsLib::CookingParams changed = params.Saved();
    changed.skinWidth = skinWidth;
    params.Set(changed);
    if (!CookMesh(mesh, convex, inflate, transform, transformType, stream))
        return nullptr;
    // Reading begins at the first cooked byte, because the stream's writes do not move its read
    // position.
    return CreateFromStream(convex, stream);
}

void CookMeshToBytes(Mesh& mesh, bool convex, bool inflate, bool platformFlag, dynamic_array<uint8_t>& bytes)
{
    // Emptied before anything can fail, so an empty array is how the caller learns that no data
    // was cooked.
    bytes.clear_dealloc();
    PhysicsLib::Cooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return;
    // Only the target platform is replaced; the skin width stays at the shared value, unlike in
    // CreatePhysicsMeshFromSource.
    ScopedCookingParams params(*cooking);
    PhysicsLib::CookingParams changed = params.Saved();
    changed.targetPlatform = platformFlag ? 2 : 0;
    params.Set(changed);
    MemoryStream stream;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The identity matrix merely fills the parameter: with transform type 0 the vertices are
    // cooked unscaled.
    if (CookMesh(mesh, convex, inflate, identity, 0, stream))
    {
        bytes.resize_uninitialized(stream.GetLength());
        std::memcpy(bytes.data(), stream.GetData(), stream.GetLength());
    }
}

// The stream borrows the bytes without copying them, so they must stay valid during the call. The
// convex value has to match the one used for cooking, as it picks the library function that reads
// them. Returns null when there is no physics object.
void* CreatePhysicsMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length)
{
    MemoryStream stream(bytes, length, kMemPhysics);
    return CreateFromStream(convex, stream);
}
