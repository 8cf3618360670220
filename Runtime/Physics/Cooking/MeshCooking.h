#pragma once
// Turning a Mesh into the physics library's meshes: the collision data
// taken from the mesh, cooking, and the physics meshes made from it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Strings/CoreString.h"

class Mesh;
class Matrix4x4f;
namespace PhysicsLib { class OutputStream; }

// The mesh's positions welded (identical positions merged), and its
// submeshes' triangles in order (strips converted), rewritten through remap
// (each former vertex's new index). False with an error naming the mesh for
// an unreadable mesh, a non-finite position, a submesh without indices or
// with an index past the vertices, or a topology other than triangles and
// strips; false without a message for a mesh without vertices.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);

// The mesh's hierarchy path text, asset path text and name text, for
// messages.
core::string DescribeMeshForMessage(Mesh& mesh);

// Cooks the mesh's collision data into the stream: every vertex through the
// transform's 3x3 part unless transformType is 0, and a triangle mesh's
// faces reversed when transformType has the odd-negative-scale bit.
bool CookMesh(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, PhysicsLib::OutputStream& stream);

// A PhysicsLib::ConvexMesh (convex) or PhysicsLib::TriangleMesh, or null;
// the cooking parameters carry skinWidth while it cooks.
void* CreatePhysicsMeshFromSource(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, float skinWidth);

// The cooked bytes (untransformed), the target platform byte 2 with
// platformFlag and 0 without; empty when cooking fails.
void CookMeshToBytes(Mesh& mesh, bool convex, bool inflate, bool platformFlag, dynamic_array<uint8_t>& bytes);

// A PhysicsLib::ConvexMesh (convex) or PhysicsLib::TriangleMesh read from
// cooked bytes, or null.
void* CreatePhysicsMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length);
