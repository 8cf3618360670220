#pragma once
// Value types, flags and codes shared by every part of the physics library
// layer. The layer runs the rigid-body simulation on Bullet; none of Bullet's
// headers reach the callers of the layer.
#include <cstdint>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace PhysicsLib
{

// A rigid transform: rotate by q, then translate by p.
struct Pose
{
    Quaternionf q;
    Vector3f p;
};

Pose operator*(const Pose& a, const Pose& b);
Pose Inverse(const Pose& pose);
Vector3f TransformPoint(const Pose& pose, const Vector3f& point);
Vector3f RotateVector(const Quaternionf& q, const Vector3f& v);
bool IsFinite(const Pose& pose);
bool IsFinite(const Vector3f& v);

// Four words of filter data on every shape (simulation and query) and on
// every query.
struct FilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    friend bool operator==(const FilterData&, const FilterData&) = default;
};

struct Bounds
{
    Vector3f minimum, maximum;
};

// Error codes of the error callback, also the bits of the error-level mask.
enum ErrorCode : uint32_t
{
    kErrorDebugInfo = 1,
    kErrorDebugWarning = 2,
    kErrorInvalidParameter = 4,
    kErrorInvalidOperation = 8,
    kErrorOutOfMemory = 16,
    kErrorInternal = 32,
    kErrorPerformanceWarning = 128,
    kErrorMaskAll = 0xFFFFFFFFu
};

enum GeometryType : int32_t
{
    kGeometrySphere = 0,
    kGeometryCapsule = 2,
    kGeometryBox = 3,
    kGeometryConvexMesh = 4,
    kGeometryTriangleMesh = 5,
    kGeometryHeightField = 6
};

class ConvexMesh;
class TriangleMesh;
class HeightField;

// A geometry. A capsule lies along its local X axis: a cylinder of
// 2 x halfHeight between two hemispheres of the radius. Meshes are scaled
// along the shape's axes (each axis finite and not zero); a height field's
// samples lie rowScale apart along X and columnScale along Z, their heights
// scaled by heightScale (each finite and not zero).
struct Geometry
{
    GeometryType type = kGeometrySphere;
    Vector3f halfExtents;
    float radius = 0.0f;
    float halfHeight = 0.0f;
    Vector3f meshScale = Vector3f(1.0f, 1.0f, 1.0f);
    ConvexMesh* convexMesh = nullptr;
    TriangleMesh* triangleMesh = nullptr;
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;

    static Geometry Box(const Vector3f& halfExtents);
    static Geometry Sphere(float radius);
    static Geometry Capsule(float radius, float halfHeight);
    static Geometry Convex(ConvexMesh* mesh, const Vector3f& scale);
    static Geometry Triangles(TriangleMesh* mesh, const Vector3f& scale);
    static Geometry Heights(HeightField* field, float heightScale, float rowScale, float columnScale);
};

enum ShapeFlag : uint32_t
{
    kShapeSimulation = 1,
    kShapeSceneQuery = 2,
    kShapeTrigger = 4,
    kShapeVisualization = 8
};

// Pair flags: what the filter shader asks of a pair and what a report says.
enum PairFlag : uint32_t
{
    kPairSolveContact = 0x1,
    kPairTouchFound = 0x4,
    kPairTouchPersists = 0x8,
    kPairTouchLost = 0x10,
    kPairContactPoints = 0x200,
    kPairDiscrete = 0x400,
    kPairContinuous = 0x800
};

// Filter shader result.
enum FilterResult : uint32_t
{
    kFilterDefault = 0,
    kFilterKill = 1,
    kFilterSuppress = 2
};

// Filter object attributes handed to the filter shader.
enum FilterObjectAttribute : uint32_t
{
    kFilterObjectStatic = 0,
    kFilterObjectDynamic = 1,
    kFilterObjectKinematic = 0x10,
    kFilterObjectTrigger = 0x20
};

// The scene's pair filter: decides each new shape pair (older shape first).
typedef uint32_t (*FilterShader)(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1,
    uint32_t& pairFlags, const void* constantBlock, uint32_t constantBlockSize);

enum CombineMode : int32_t
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3
};

enum ForceMode : int32_t
{
    kForceModeForce = 0,
    kForceModeImpulse = 1,
    kForceModeVelocityChange = 2,
    kForceModeAcceleration = 3
};

enum RigidBodyFlag : uint32_t
{
    kRigidBodyKinematic = 1,
    kRigidBodyContinuous = 4
};

enum ActorFlag : uint32_t
{
    kActorDisableGravity = 2
};

// Actor kinds counted by Scene::getNbActors.
enum ActorTypeFlag : uint32_t
{
    kActorTypeStatic = 1,
    kActorTypeDynamic = 2
};

}
