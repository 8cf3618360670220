#pragma once
// The layer's objects over Bullet. Only the layer's own sources include
// this header: it brings in Bullet.
#include <algorithm>
#include <atomic>
#include <new>
#include <utility>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/FixedConstraint.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/Library/Tasks.h"

static_assert(sizeof(btScalar) == sizeof(float), "the layer needs Bullet's single-precision build");

namespace PhysicsLib
{

struct SceneImpl;
struct ShapeImpl;

// Seconds a body stays awake after it last moved (or was woken).
constexpr float kWakeCounterReset = 0.4f;
struct FixedConstraintImpl;

inline btVector3 ToBullet(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3f FromBullet(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quaternionf& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternionf FromBullet(const btQuaternion& q) { return Quaternionf(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBullet(const Pose& pose) { return btTransform(ToBullet(pose.q), ToBullet(pose.p)); }
inline Pose FromBullet(const btTransform& t) { return Pose{FromBullet(t.getRotation()), FromBullet(t.getOrigin())}; }

// The layer's own objects come from the foundation's allocator.
void* AllocateObject(size_t size, const char* typeName);
void FreeObject(void* pointer);

template<class T, class... Args>
T* NewObject(const char* typeName, Args&&... args)
{
    void* memory = AllocateObject(sizeof(T), typeName);
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template<class T>
void DeleteObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeObject(object);
}

// Removes one element and keeps the others in order.
template<class T>
void RemoveKeepingOrder(btAlignedObjectArray<T>& array, const T& value)
{
    int index = array.findLinearSearch(value);
    if (index >= array.size())
        return;
    for (; index + 1 < array.size(); ++index)
        array[index] = array[index + 1];
    array.pop_back();
}

// The physics object while one exists.
Physics* GetPhysicsObject();

// Installs Bullet's memory hooks (once per process) and checks that the
// Bullet library agrees with the layer's view of its types.
bool PrepareBullet();

struct MaterialImpl final : Material
{
    float staticFriction = 0.0f;
    float dynamicFriction = 0.0f;
    float restitution = 0.0f;
    int32_t frictionCombine = kCombineAverage;
    int32_t restitutionCombine = kCombineAverage;
    void* userData = nullptr;
    // One reference for the caller until release, one per shape using it.
    int32_t references = 1;
};

void AddMaterialReference(MaterialImpl* material);
void RemoveMaterialReference(MaterialImpl* material);
// The combined value: the larger combine mode of the two wins.
float CombineMaterialValues(float a, int32_t modeA, float b, int32_t modeB);

struct ShapeImpl final : Shape
{
    uint64_t id = 0;  // creation order: the older shape of a pair comes first
    ActorImpl* actor = nullptr;
    Geometry geometry;
    btCollisionShape* bulletShape = nullptr;  // owned; its user pointer is this shape
    // Own collision object of a static actor's shape and of every trigger or
    // query-only shape; null for a simulation shape of a dynamic actor (a
    // child of its body's compound).
    btCollisionObject* object = nullptr;
    int childIndex = -1;
    Pose localPose;
    FilterData simulationData;
    FilterData queryData;
    uint32_t filterVersion = 0;
    MaterialImpl* material = nullptr;
    uint32_t flags = 0;
    float contactOffset = 0.02f;
    float restOffset = 0.0f;
    void* userData = nullptr;

    bool IsTrigger() const { return (flags & kShapeTrigger) != 0; }
    // The collision object the shape's contacts name.
    const btCollisionObject* CollisionObject() const;
    Pose WorldPose() const;
};

inline ShapeImpl& Impl(Shape& shape) { return static_cast<ShapeImpl&>(shape); }
inline const ShapeImpl& Impl(const Shape& shape) { return static_cast<const ShapeImpl&>(shape); }
inline ShapeImpl* ShapeOf(const btCollisionShape* shape) { return static_cast<ShapeImpl*>(shape->getUserPointer()); }

struct ActorImpl
{
    RigidActor* api = nullptr;
    bool dynamic = false;
    SceneImpl* scene = nullptr;
    btAlignedObjectArray<ShapeImpl*> shapes;  // creation order
    void* userData = nullptr;
    Pose pose;  // a static actor's pose

    // Dynamic actors: the body over a compound of the simulation shapes,
    // posed at actor pose x mass pose.
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    // Written only through SetMassPose, which keeps its inverse beside it:
    // every global pose read (each body before every step, each write-back
    // and interpolation) composes with the inverse, unless the mass frame is
    // the actor's own (as for any shape centred on its actor), when the
    // body's transform is the actor's pose.
    Pose massPose;
    Pose inverseMassPose = Inverse(Pose{});
    bool massPoseIsIdentity = true;
    float mass = 1.0f;
    Vector3f inertia = Vector3f(1.0f, 1.0f, 1.0f);
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float maxAngularVelocity = 7.0f;
    float sleepThreshold = 0.005f;
    float maxDepenetrationVelocity = 1e32f;
    float wakeCounter = kWakeCounterReset;
    uint32_t positionIterations = 4;
    uint32_t velocityIterations = 1;
    uint32_t rigidBodyFlags = 0;
    uint32_t actorFlags = 0;
    bool hasTarget = false;
    bool movedByTarget = false;
    Pose target;
    bool reportedSleeping = false;
    // Velocities before this step's forces: the slip test of friction.
    btVector3 previousLinearVelocity = btVector3(0, 0, 0);
    btVector3 previousAngularVelocity = btVector3(0, 0, 0);
    btAlignedObjectArray<FixedConstraintImpl*> constraints;

    static ActorImpl* Of(const RigidActor& actor) { return actor.m_Impl; }
    bool IsKinematic() const { return (rigidBodyFlags & kRigidBodyKinematic) != 0; }
    Pose GlobalPose() const;
    void SetMassPose(const Pose& pose)
    {
        massPose = pose;
        inverseMassPose = Inverse(pose);
        massPoseIsIdentity = pose.q == Quaternionf() && pose.p == Vector3f(0.0f, 0.0f, 0.0f);
    }
    // Mutations are refused while the actor's scene steps.
    bool RefuseWhileStepping(const char* operation) const;
    // Body mass, inertia and child poses after the mass frame, the shapes or
    // the kinematic flag changed.
    void ApplyMassToBody();
    void UpdateChildTransforms();
    void UpdateGravity();
    void SetBodyTransformFromPose(const Pose& actorPose);
    void Wake();
    void AddObjectsToWorld();
    void RemoveObjectsFromWorld();
    void UpdateAabbs();
};


// Every shape pair that passed the broadphase: the filter shader's cached
// decision and the pair's touch state between steps.
struct PairEntry
{
    ShapeImpl* shape0 = nullptr;  // older
    ShapeImpl* shape1 = nullptr;
    uint32_t version0 = 0, version1 = 0;
    bool decided = false;
    bool allowed = false;
    bool trigger = false;
    uint32_t pairFlags = 0;
    bool touching = false;
    bool touchingNow = false;
    uint32_t firstPoint = 0, pointCount = 0;
};

struct PairKey
{
    uint64_t older, newer;
    unsigned int getHash() const
    {
        uint64_t h = older * 0x9E3779B97F4A7C15ull ^ (newer + 0x632BE59BD9B4E019ull + (older << 6));
        return static_cast<unsigned int>(h ^ (h >> 32));
    }
    bool equals(const PairKey& other) const { return older == other.older && newer == other.newer; }
};

inline PairKey KeyOfPair(const PairEntry& pair) { return PairKey{pair.shape0->id, pair.shape1->id}; }

class LibraryWorld;
struct StepTask final : LightCpuTask
{
    SceneImpl* scene = nullptr;
    void run() override;
    const char* getName() const override { return "Physics Step"; }
    void release() override;
};

// A report waiting for the fetch; its shapes and actors may be gone by then.
struct PendingContact
{
    RigidActor* actors[2];
    Shape* shapes[2];
    uint16_t flags;
    uint16_t headerFlags;
    uint16_t events;
    uint32_t firstPoint;
    uint32_t pointCount;
};

struct SceneImpl final : Scene
{
    SceneImpl();
    ~SceneImpl();

    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;  // a LibraryWorld
    btOverlapFilterCallback* pairFilter = nullptr;

    TaskManager* taskManager = nullptr;
    StepTask stepTask;
    std::atomic<bool> stepDone{true};
    // Read by queries on other threads: a query during a step is refused.
    std::atomic<bool> simulating{false};
    // The largest contact offset of the scene's shapes: contact points are
    // kept within twice it.
    float largestContactOffset = 0.02f;
    float stepDt = 0.0f;

    Vector3f gravity;
    float bounceThreshold = 2.0f;
    FilterShader shader = nullptr;
    btAlignedObjectArray<char> shaderData;
    SimulationEventCallback* callback = nullptr;
    uint32_t flags = 0;

    btAlignedObjectArray<ActorImpl*> actors;  // in the order they were added
    btAlignedObjectArray<ActorImpl*> dynamicActors;  // the dynamic ones, in the same order
    btAlignedObjectArray<FixedConstraintImpl*> constraints;

    // Shape pairs, looked up by the two creation ids, walked in the order
    // they were found.
    btHashMap<PairKey, PairEntry*> pairMap;
    btAlignedObjectArray<PairEntry*> pairs;

    // Events of the step (and of removals) raised at the next fetch.
    btAlignedObjectArray<PendingContact> pendingContacts;
    btAlignedObjectArray<ContactPairPoint> pendingPoints;
    btAlignedObjectArray<TriggerPair> pendingTriggers;
    btAlignedObjectArray<FixedConstraintImpl*> pendingBroken;

    bool RefuseWhileStepping(const char* operation) const;
    // The pair record of two shapes, made on first use.
    PairEntry* FindPair(const ShapeImpl* a, const ShapeImpl* b) const;
    PairEntry* FindOrAddPair(ShapeImpl* a, ShapeImpl* b);
    // Runs the pair rules and (when the filter data changed) the shader.
    bool AllowPair(ShapeImpl* a, ShapeImpl* b);
    // Ends every pair of a shape being removed: touching pairs are reported
    // lost with the removal flag; the touched bodies wake when asked.
    void RemoveShapePairs(ShapeImpl* shape, bool wakeOnLostTouch, bool shapeRemoved, bool actorRemoved);
    // Drops the contacts of a collision object so its pairs are filtered again.
    void PurgeObjectPairs(btCollisionObject* object);
    // Fits a collision object's broadphase volume to its present bounds and
    // ends the pairs those bounds no longer overlap (after its shape shrank).
    void RefitObjectBounds(btCollisionObject* object);
    void RunStep();
    void CollectTouches();
    void RaiseEvents();
    void SetSolverIterations();
    void PrepareConstraints(float dt);
    void NoteContactOffset(float offset) { largestContactOffset = btMax(largestContactOffset, offset); }
};

inline SceneImpl& Impl(Scene& scene) { return static_cast<SceneImpl&>(scene); }
inline const SceneImpl& Impl(const Scene& scene) { return static_cast<const SceneImpl&>(scene); }

struct FixedConstraintImpl final : FixedConstraint
{
    ActorImpl* actors[2] = {nullptr, nullptr};
    btFixedConstraint* constraint = nullptr;
    btRigidBody* worldAnchor = nullptr;  // the fixed body of a world joint
    float breakForce = 3.4028235e38f;
    float breakTorque = 3.4028235e38f;
    void* externalReference = nullptr;
    btJointFeedback feedback;
    bool broken = false;
    SceneImpl* scene = nullptr;
};

// Pairs, filters and contacts (PairFilter.cpp).
void InstallContactCallbacks();
btOverlapFilterCallback* CreatePairFilter();
void DestroyPairFilter(btOverlapFilterCallback* filter);
btNearCallback GetNearCallback();

// Geometry (ShapeGeometry.cpp).
// A heap shape for a geometry; null for an invalid geometry.
btCollisionShape* CreateBulletShape(const Geometry& geometry);
// Null for a geometry that is not convex (a triangle mesh or height field).
btConvexShape* CreateConvexBulletShape(const Geometry& geometry);
// Room for any shape the layer builds from a geometry.
constexpr size_t kBulletShapeStorage = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShapeX),
    sizeof(btConvexPointCloudShape), sizeof(btScaledBvhTriangleMeshShape)});
// Build the geometry's shape in `storage` (kBulletShapeStorage bytes,
// 16-aligned); null for an unknown geometry type, or, for the convex form,
// for a surface of triangles.
btCollisionShape* PlaceBulletShape(const Geometry& geometry, void* storage);
btConvexShape* PlaceConvexBulletShape(const Geometry& geometry, void* storage);

// A query's own shape, built on the stack: the query allocates nothing for
// it. Callers build from a validated geometry only.
template <class Shape, Shape* (*Place)(const Geometry&, void*)>
class LocalShape
{
public:
    explicit LocalShape(const Geometry& geometry) : m_Shape(Place(geometry, m_Storage)) {}
    ~LocalShape()
    {
        if (m_Shape != nullptr)
            m_Shape->~Shape();
    }
    LocalShape(const LocalShape&) = delete;
    LocalShape& operator=(const LocalShape&) = delete;
    const Shape& Get() const { return *m_Shape; }

private:
    alignas(16) unsigned char m_Storage[kBulletShapeStorage];
    Shape* m_Shape;
};
using LocalBulletShape = LocalShape<btCollisionShape, PlaceBulletShape>;
using LocalConvexBulletShape = LocalShape<btConvexShape, PlaceConvexBulletShape>;
bool IsValidGeometry(const Geometry& geometry);
// A valid geometry a query may sweep or overlap with: not a surface of
// triangles.
inline bool IsValidConvexGeometry(const Geometry& geometry)
{
    return geometry.type != kGeometryTriangleMesh && geometry.type != kGeometryHeightField && IsValidGeometry(geometry);
}
Bounds ComputeWorldBounds(const Geometry& geometry, const Pose& pose, float inflation);

}

// The public actor classes hold their implementation pointer.
namespace PhysicsLib
{
inline ActorImpl& Impl(RigidActor& actor) { return *ActorImpl::Of(actor); }
inline const ActorImpl& Impl(const RigidActor& actor) { return *ActorImpl::Of(actor); }
}
