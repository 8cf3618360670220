/*
 * Builds a fixed Bullet world and offers ray and contact queries on it. The FloorScene constructor
 * lays the tiles, drops one box on each of 500 of them, settles the boxes and puts the unwanted
 * ones to sleep; later calls to Step advance the awake rest. The query functions borrow the
 * scene's world and return a plain hit flag or count.
 */
#pragma once
// The physics benchmarks' reference scene in raw Bullet: 500 small dynamic
// boxes resting on a floor of 60 x 50 static tile boxes, stepped with
// btDiscreteDynamicsWorld::stepSimulation(dt, 0).
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>
#include "Runtime/Core/Math/Vector3.h"

namespace RawBulletFloor
{
const int kTilesX = 60, kTilesZ = 50;
const int kBodies = 500;
const float kDt = 0.02f;

// Rows run along x: tile 61 is at x 1, z 1. With half extents of 0.5 the tile tops lie at y = 0.
inline Vector3f TilePosition(int i) { return Vector3f(static_cast<float>(i % kTilesX), -0.5f, static_cast<float>(i / kTilesX)); }
// 25 bodies a row, two units apart: body 27 starts at x 9, z 7, over the centre of one tile. The
// gaps keep an awake body from touching a sleeping one and waking it.
inline Vector3f BodyPosition(int i) { return Vector3f(2.0f * (i % 25) + 5.0f, 0.25f, 2.0f * (i / 25) + 5.0f); }

// Settled for 30 steps, then all but the first `awake` bodies put to sleep;
// each Step wakes those again.
struct FloorScene
{
    // awake must lie in 0 to kBodies, as it indexes bodies here and in Step.
    explicit FloorScene(int awake)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration), tileShape(btVector3(0.5f, 0.5f, 0.5f)),
          bodyShape(btVector3(0.25f, 0.25f, 0.25f))
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects get their bounds recomputed in a step, so sleeping ones cost less.
        world.setForceUpdateAllAabbs(false);
        btVector3 inertia;
        bodyShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kTilesX * kTilesZ; ++i)
        {
            auto tile = std::make_unique<btCollisionObject>();
            tile->setCollisionShape(&tileShape);
            const Vector3f p = TilePosition(i);
            tile->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            tile->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Bullet skips a pair when neither object is active, so a sleeping tile under a
            // sleeping body makes no contact work.
            tile->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(tile.get());
            tiles.push_back(std::move(tile));
        }
        for (int i = 0; i < kBodies; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bodyShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const Vector3f p = BodyPosition(i);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        // awakeCount still holds kBodies here, so every body is kept awake while settling, for 0.6
        // simulated seconds.
        for (int i = 0; i < 30; ++i)
            Step();
        for (int i = awake; i < kBodies; ++i)
            bodies[static_cast<size_t>(i)]->forceActivationState(ISLAND_SLEEPING);
        awakeCount = awake;
    }
    ~FloorScene()
    {
        // The vectors are destroyed before the world, which keeps raw pointers to their objects,
        // so those must leave it first.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        for (auto& tile : tiles)
            world.removeCollisionObject(tile.get());
    }
    FloorScene(const FloorScene&) = delete;
    FloorScene& operator=(const FloorScene&) = delete;

    void Step()
    {
        // Activating also resets the sleep timer, so these bodies never doze off between steps.
        for (int i = 0; i < awakeCount; ++i)
            bodies[static_cast<size_t>(i)]->activate(true);
        // With zero substeps Bullet advances once by exactly kDt, without interpolating.
        world.stepSimulation(kDt, 0);
    }

    // The world points at the members above it, so they must be declared first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape tileShape;
    btBoxShape bodyShape;
    std::vector<std::unique_ptr<btCollisionObject>> tiles;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int awakeCount = kBodies;
};

// The reference queries on the raw scene: the closest hit down a ray, every
// hit along a ray, and the contacts of a sphere probe.
inline bool RawRaycastClosest(FloorScene& scene, const Vector3f& origin, const Vector3f& end)
{
    const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    scene.world.rayTest(from, to, hit);
    return hit.hasHit();
}

inline int RawRaycastAll(FloorScene& scene, const Vector3f& origin, const Vector3f& end)
{
    const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    // The ray isn't shortened at a hit: straight down through a settled body it gives 2, body and
    // tile.
    btCollisionWorld::AllHitsRayResultCallback hits(from, to);
    scene.world.rayTest(from, to, hits);
    return hits.m_collisionObjects.size();
}

struct RawContactCounter final : btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override
    {
        // Counts contact points, not touched objects.
        ++count;
        return 0;
    }
    int count = 0;
};

inline int RawContactTestSphere(FloorScene& scene, btCollisionObject& probe, const Vector3f& centre)
{
    // The probe is moved, and needn't belong to the world.
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
    RawContactCounter contacts;
    scene.world.contactTest(&probe, contacts);
    return contacts.count;
}
}
