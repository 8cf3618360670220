#pragma once
// The physics object: makes materials, scenes, actors and constraints.
// Materials are listed in creation order; the first one made is the one
// callers treat as their default.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{

class Foundation;
class Material;
class Scene;
struct SceneDesc;
class RigidActor;
class RigidStatic;
class RigidDynamic;
class FixedConstraint;
class TriangleMesh;
class ConvexMesh;
class HeightField;
struct HeightFieldDesc;
class InputStream;
class OutputStream;
struct TriangleMeshDesc;
struct ConvexMeshDesc;

struct TolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

class Physics
{
public:
    // Null (code 4) for non-finite or negative frictions or a restitution
    // outside 0..1; null (code 16) when 65,535 materials are alive.
    Material* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const;
    // Copies up to bufferSize materials from index startIndex; returns the count copied.
    uint32_t getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    Scene* createScene(const SceneDesc& desc);
    RigidStatic* createRigidStatic(const Pose& pose);
    RigidDynamic* createRigidDynamic(const Pose& pose);
    // A fixed joint holding actor1's frame localFrame1 on actor0's frame
    // localFrame0; both actors must be in the same scene, actor0 may be null
    // (the world).
    FixedConstraint* createFixedConstraint(RigidActor* actor0, const Pose& localFrame0, RigidActor* actor1, const Pose& localFrame1);
    // Meshes from cooked data (the BVH is built here); null, with an error,
    // for data that is not a whole, valid mesh of the kind.
    TriangleMesh* createTriangleMesh(InputStream& stream);
    ConvexMesh* createConvexMesh(InputStream& stream);
    // Null (code 4) for fewer than 2 rows or columns or more than 65,536
    // samples.
    HeightField* createHeightField(const HeightFieldDesc& desc);

    const TolerancesScale& getTolerancesScale() const;
    // Releases the physics object; its scenes, actors and materials must be
    // released first.
    void release();

protected:
    Physics() = default;
    ~Physics() = default;
};

// Null when the foundation is missing or a physics object exists.
Physics* CreatePhysics(Foundation& foundation, const TolerancesScale& scale);

// Mesh cooking parameters. The skin width is the distance inflation moves
// a convex hull's faces out by; the target platform is written into the
// cooked data's header.
struct CookingParams
{
    explicit CookingParams(const TolerancesScale& scale);
    float skinWidth;
    float areaTestEpsilon;
    uint32_t meshPreprocessFlags = 0;
    float meshWeldTolerance = 0.0f;
    uint32_t meshCookingHint = 1;  // simulation performance
    float meshSizePerformanceTradeOff = 0.55f;
    uint32_t targetPlatform = 2;   // ARM
};

class Cooking
{
public:
    const CookingParams& getParams() const;
    void setParams(const CookingParams& params);
    // Cooks into the stream: a triangle mesh drops its degenerate triangles
    // (remembering each kept triangle's source index) and reverses the
    // winding when asked; a convex mesh is the hull of the points within
    // the vertex limit. False for an invalid description or a failed hull.
    bool cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const;
    bool cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const;
    void release();

protected:
    Cooking() = default;
    ~Cooking() = default;
};

Cooking* CreateCooking(Foundation& foundation, const CookingParams& params);

class Material
{
public:
    // Setters refuse invalid values with code 4 and change nothing.
    void setStaticFriction(float value);
    void setDynamicFriction(float value);
    void setRestitution(float value);
    void setFrictionCombineMode(int32_t mode);
    void setRestitutionCombineMode(int32_t mode);
    float getStaticFriction() const;
    float getDynamicFriction() const;
    float getRestitution() const;
    int32_t getFrictionCombineMode() const;
    int32_t getRestitutionCombineMode() const;
    void setUserData(void* data);
    void* getUserData() const;
    // Shapes that still use the material keep its values until they are released.
    void release();

protected:
    Material() = default;
    ~Material() = default;
};

}
