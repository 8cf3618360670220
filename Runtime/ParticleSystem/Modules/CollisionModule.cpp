/*
 * Finds and answers particle collisions in two stages that share a list of records. PrepareUpdate
 * first builds the frame's planes in world space or creates the cache, and
 * TransformPlanesToSimulationSpace then moves the planes where needed. Update fills the records
 * through TestPlanes or QueryWorldCollisions and hands them to ApplyCollisions, which rewrites
 * position, velocity and age in the storage and appends events. The planes live in the update
 * context until ReleaseUpdateData frees them, while the cache and the random generator stay with
 * the module between updates.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/ParticleCollisionCache.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterSpawn.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // About 2 to the power of -23, which scales a 23-bit integer to the range 0 to 1.
    constexpr float kUniformScale = 1.1920930e-07f;

    void ClampCurveScalar(MinMaxCurve& curve, float low, float high)
    {
        // The negated test also turns NaN into the low end.
        curve.scalar = !(curve.scalar > low) ? low : std::min(curve.scalar, high);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    // A plane through -distance × normal with a unit normal; the distance
    // follows the normal's scaling.
    void NormalizePlane(CollisionPlane& plane)
    {
        // Scaling normal and distance alike keeps the same plane: normal (0, 2, 0) with distance
        // -6 becomes (0, 1, 0) with -3, and both describe y = 3.
        float invLength = 1.0f;
        plane.normal = NormalizeRobust(plane.normal, invLength);
        plane.distance *= invLength;
    }

    Vector3f ParticlePosition(const ParticleStorage& p, size_t i)
    {
        return Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]);
    }

    Vector3f AnimatedVelocity(const ParticleStorage& p, size_t i)
    {
        return Vector3f(p.animatedVelocityX[i], p.animatedVelocityY[i], p.animatedVelocityZ[i]);
    }

    Vector3f TotalVelocity(const ParticleStorage& p, size_t i)
    {
        // Collisions are tested and reflected with this sum; ApplyCollisions subtracts the
        // animated part again before it stores the own velocity.
        return Vector3f(p.velocityX[i], p.velocityY[i], p.velocityZ[i]) + AnimatedVelocity(p, i);
    }

    // The curve's factor for four records: one generator step per lane.
    // Only the scalar is repaired on load, so a curve's keys can still carry
    // any value; the factor is held to its documented range (NaN to the low
    // end) so a bad key cannot make a particle's motion non-finite.
    void CurveFactors(MinMaxCurve& curve, Rand4& random, float low, float high, float out[4])
    {
        uint32_t bits[4];
        // The generator advances on every call, whatever the curve's mode, so the number of draws
        // depends only on the number of record groups.
        random.Get(bits);
        // The curves are read at time 0 for every record; the particle's age plays no part, and
        // only the random value can differ between lanes.
        const float t[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        float u[4];
        for (int k = 0; k < 4; ++k)
            u[k] = float(bits[k] & 0x7FFFFFu) * kUniformScale;
        curve.Evaluate4(t, u, out);
        for (int k = 0; k < 4; ++k)
            out[k] = !(out[k] > low) ? low : std::min(out[k], high);
    }

    // Mirror across the surface, dampen, then take the bounce's share off
    // the normal part.
    Vector3f Reflect(const Vector3f& v, const Vector3f& normal, float keep, float bounceLoss)
    {
        // With v = (1, -2, 0), normal (0, 1, 0), keep 1 and bounceLoss 0.5, the mirror gives (1,
        // 2, 0) and the second line (1, 1, 0). A bounceLoss of -1, from a bounce of 2, doubles the
        // normal part instead. The normal must have unit length; its sign does not matter, because
        // it enters each product twice.
        Vector3f r = (v - normal * (2.0f * Dot(v, normal))) * keep;
        return r - normal * (bounceLoss * Dot(r, normal));
    }
}

CollisionModule::CollisionModule()
{
    Reset();
}

// m_Cache is left out and keeps its null initializer, because the destructor deletes it and a
// shared pointer would be deleted twice. The generator is copied, so both modules continue with
// the same draws. A new field has to be added to this list by hand.
CollisionModule::CollisionModule(const CollisionModule& other)
    : ParticleSystemModule(other)
    , type(other.type)
    , collisionMode(other.collisionMode)
    , m_Dampen(other.m_Dampen)
    , m_Bounce(other.m_Bounce)
    , m_EnergyLossOnCollision(other.m_EnergyLossOnCollision)
    , minKillSpeed(other.minKillSpeed)
    , maxKillSpeed(other.maxKillSpeed)
    , radiusScale(other.radiusScale)
    , collidesWithDynamic(other.collidesWithDynamic)
    , interiorCollisions(other.interiorCollisions)
    , maxCollisionShapes(other.maxCollisionShapes)
    , collidesWith(other.collidesWith)
    , quality(other.quality)
    , voxelSize(other.voxelSize)
    , collisionMessages(other.collisionMessages)
    , random(other.random)
{
    std::copy(other.planes, other.planes + kCollisionPlaneCount, planes);
}

CollisionModule::~CollisionModule()
{
    DeleteWithLabel(m_Cache, kMemParticles);
}

void CollisionModule::Reset()
{
    m_Enabled = false;
    type = kParticleCollisionPlanes;
    collisionMode = kParticleCollision3D;
    // Dampen 0 and bounce 1 become keep 1 and bounceLoss 0 in ApplyCollisions, so the default
    // collision is a mirror reflection without loss.
    m_Dampen.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m_Bounce.Reset(MinMaxCurve::ModeConstant, 1.0f);
    m_EnergyLossOnCollision.Reset(MinMaxCurve::ModeConstant, 0.0f);
    minKillSpeed = 0.0f;
    maxKillSpeed = 10000.0f;
    radiusScale = 1.0f;
    collidesWithDynamic = true;
    interiorCollisions = true;
    maxCollisionShapes = 256;
    collidesWith.m_Bits = 0xFFFFFFFFu;
    quality = 0;
    voxelSize = 0.5f;
    collisionMessages = false;
}

void CollisionModule::CheckConsistency()
{
    ClampCurveScalar(m_Dampen, 0.0f, 1.0f);
    ClampCurveScalar(m_Bounce, 0.0f, 2.0f);
    ClampCurveScalar(m_EnergyLossOnCollision, 0.0f, 1.0f);
    // The maximum is repaired before the minimum, which is then held to it: 20 and 5 become 5 and
    // 5. The negated tests are also true for NaN, so a NaN maximum becomes 0 and a NaN radius
    // scale 0.01.
    maxKillSpeed = !(maxKillSpeed > 0.0f) ? 0.0f : maxKillSpeed;
    minKillSpeed = !(minKillSpeed < maxKillSpeed) ? maxKillSpeed : minKillSpeed;
    radiusScale = !(radiusScale > 0.01f) ? 0.01f : radiusScale;
    maxCollisionShapes = std::max(maxCollisionShapes, 0);
}

void CollisionModule::SeedRandom(uint32_t randomSeed)
{
    random.SetSeed(randomSeed);
}

void CollisionModule::PrepareUpdate(ParticleSystemUpdateContext& context)
{
    if (type == kParticleCollisionWorld)
    {
        // The cache is created once and kept for later frames, even if quality drops to 0
        // afterwards; Update then stops passing it on.
        if (quality >= 1 && m_Cache == nullptr)
            m_Cache = NewWithLabel<ParticleCollisionCache>(kMemParticles);
        return;
    }
    if (type != kParticleCollisionPlanes)
        return;
    // Planes still held by the context are freed first, otherwise the new array would replace the
    // only pointer to them.
    ReleaseUpdateData(context);
    Transform* transforms[kCollisionPlaneCount];
    size_t count = 0;
    // Unset planes are skipped and the rest packed together in list order, which decides the plane
    // that wins in TestPlanes.
    for (const PPtr<Transform>& plane : planes)
        if (Transform* transform = plane)
            transforms[count++] = transform;
    if (count == 0)
        return;
    void* memory = MallocWithLabel(count * sizeof(CollisionPlane), alignof(CollisionPlane), kMemTempJobAlloc, kAllocateOptionMayFail, __FILE__, __LINE__);
    // With no memory the context keeps a null array and a count of 0, so the plane test finds
    // nothing this frame.
    if (memory == nullptr)
        return;
    context.collisionPlanes = static_cast<CollisionPlane*>(memory);
    context.collisionPlaneCount = count;
    for (size_t k = 0; k < count; ++k)
    {
        CollisionPlane& plane = context.collisionPlanes[k];
        const Vector3f position = transforms[k]->GetPosition();
        // The transform's Y axis is the side particles stay on. A transform at (0, 3, 0) with its
        // Y axis pointing up gives normal (0, 1, 0) and distance -3.
        plane.normal = transforms[k]->GetLocalToWorldMatrixNoScale().GetAxisY();
        plane.distance = -Dot(plane.normal, position);
        plane.transformInstanceID = transforms[k]->GetInstanceID();
        NormalizePlane(plane);
    }
}

// Rewrites the planes in place, so it must run after PrepareUpdate and only once for each set; a
// second call would apply the matrix again.
void CollisionModule::TransformPlanesToSimulationSpace(ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings,
    const PlaybackState& state)
{
    if (type != kParticleCollisionPlanes || settings.moveWithTransform == kParticleSimulationWorld)
        return;
    const Matrix4x4f& toSimulation = state.worldToLocal;
    for (size_t k = 0; k < context.collisionPlaneCount; ++k)
    {
        CollisionPlane& plane = context.collisionPlanes[k];
        Vector3f normal = toSimulation.MultiplyVector3(plane.normal);
        // Normal times -distance is the plane's point nearest the origin. Moving that point and
        // the direction separately takes in the translation: normal (0, 1, 0) with distance -3
        // gives (0, 3, 0), and a matrix that shifts by -1 in y makes the distance -2.
        const Vector3f point = toSimulation.MultiplyPoint3(plane.normal * -plane.distance);
        const float length = Magnitude(normal);
        // A matrix that collapses the normal would otherwise cause a division by almost zero.
        normal = length > 1e-5f ? normal / length : Vector3f(0, 0, 1);
        plane.normal = normal;
        plane.distance = -Dot(normal, point);
        NormalizePlane(plane);
    }
}

void CollisionModule::ReleaseUpdateData(ParticleSystemUpdateContext& context)
{
    if (context.collisionPlanes != nullptr)
        FreeWithLabel(context.collisionPlanes, kMemTempJobAlloc);
    // Clearing both fields makes a repeated call harmless and lets loops over the planes run zero
    // times.
    context.collisionPlanes = nullptr;
    context.collisionPlaneCount = 0;
}

void CollisionModule::Update(ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings, PlaybackState& state,
    ParticleStorage& p, size_t first, const float* steps)
{
    if (first >= p.Count())
        return;
    p.hasCollisionEvents = collisionMessages;
    if (!collisionMessages)
        p.collisionEvents.clear();
    const bool cached = type == kParticleCollisionWorld && quality >= 1;
    // The kill speeds are squared here so that ApplyCollisions can compare them without a square
    // root. A null cache also switches off its path-crossing test.
    const CollisionParameters parameters{ &m_Bounce, &m_EnergyLossOnCollision, &m_Dampen, minKillSpeed * minKillSpeed, maxKillSpeed * maxKillSpeed,
        radiusScale * 0.5f, cached ? m_Cache : nullptr, voxelSize };
    ParticleCollisionRecords records(kMemTempJobAlloc);
    records.reserve(std::min<size_t>(p.Count(), 32));
    if (type == kParticleCollisionPlanes)
        TestPlanes(records, context, p, parameters.radiusFactor, first);
    else if (type == kParticleCollisionWorld)
        QueryWorldCollisions(records, collisionMode, settings, state, p, parameters, first, collidesWith.m_Bits, quality == 0 && collidesWithDynamic,
            maxCollisionShapes, interiorCollisions, steps);
    if (records.empty())
        return;
    ApplyCollisions(records, context, settings, state, p, parameters, random, steps);
    // Groups the events by collider; the stable sort keeps the order in which events of one
    // collider were added.
    if (p.hasCollisionEvents)
        std::stable_sort(p.collisionEvents.begin(), p.collisionEvents.end(),
            [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.colliderInstanceID < b.colliderInstanceID; });
}

void CollisionModule::TestPlanes(ParticleCollisionRecords& records, const ParticleSystemUpdateContext& context, const ParticleStorage& p,
    float radiusFactor, size_t first)
{
    for (size_t i = first, count = p.Count(); i < count; ++i)
    {
        const Vector3f position = ParticlePosition(p, i);
        const Vector3f velocity = TotalVelocity(p, i);
        // A particle is tested as a sphere, sized by its largest axis when it has three sizes.
        const float size = p.has3DSize ? std::max(p.sizeX[i], std::max(p.sizeY[i], p.sizeZ[i])) : p.sizeX[i];
        const float radius = size * radiusFactor;
        for (size_t k = 0; k < context.collisionPlaneCount; ++k)
        {
            const CollisionPlane& plane = context.collisionPlanes[k];
            const float d = Dot(plane.normal, position) + plane.distance;
            // d is the centre's signed distance, so particles behind the plane, where d is
            // negative, pass this test as well.
            if (d > radius)
                continue;
            const float t = Dot(plane.normal, velocity);
            // Motion parallel to the plane has no crossing point and would divide by zero below;
            // the next plane is tried instead.
            if (t == 0.0f)
                continue;
            // The hit point is where the line of motion has the centre one radius off the plane.
            // For the plane y = 0, radius 0.1, position y = -0.2 and velocity y = -3, the time is
            // 0.3 / -3 = -0.1, which leads back to y = 0.1.
            records.push_back(ParticleCollisionRecord{ int32_t(i), position, velocity, plane.normal, position + velocity * ((radius - d) / t),
                plane.transformInstanceID, plane.transformInstanceID });
            break;
        }
    }
}

void CollisionModule::ApplyCollisions(const ParticleCollisionRecords& records, ParticleSystemUpdateContext& context, const ParticleSystemMainSettings& settings,
    const PlaybackState& state, ParticleStorage& p, const CollisionParameters& parameters, Rand4& random, const float* steps)
{
    const size_t n = records.size();
    dynamic_array<float> factors(kMemTempJobAlloc);
    // CurveFactors writes four values at a time, so each of the three blocks is rounded up to a
    // multiple of four: 5 records need 8 values per block, 24 in all.
    factors.resize_uninitialized((n + 3) / 4 * 4 * 3);
    float* const bounceLoss = factors.data();
    float* const energyLoss = bounceLoss + (n + 3) / 4 * 4;
    float* const keep = energyLoss + (n + 3) / 4 * 4;
    for (size_t g = 0; g < n; g += 4)
    {
        CurveFactors(*parameters.bounce, random, 0.0f, 2.0f, bounceLoss + g);
        CurveFactors(*parameters.energyLoss, random, 0.0f, 1.0f, energyLoss + g);
        CurveFactors(*parameters.dampen, random, 0.0f, 1.0f, keep + g);
        for (int k = 0; k < 4; ++k)
        {
            // Turns the settings into what Reflect expects: bounce 0.75 becomes a loss of 0.25,
            // and dampen 0.25 becomes a kept share of 0.75.
            bounceLoss[g + k] = 1.0f - bounceLoss[g + k];
            keep[g + k] = 1.0f - keep[g + k];
        }
    }
    const bool toWorld = settings.moveWithTransform != kParticleSimulationWorld;
    const size_t count = p.Count();
    // The factors were drawn by record index beforehand, so neither this order nor a skipped
    // record changes what another record gets.
    for (size_t r = n; r-- > 0;)
    {
        const ParticleCollisionRecord& record = records[r];
        if (record.particleIndex < 0 || size_t(record.particleIndex) >= count)
            continue;
        const size_t m = size_t(record.particleIndex);
        const Vector3f position = ParticlePosition(p, m);
        const Vector3f animated = AnimatedVelocity(p, m);
        const Vector3f velocity = TotalVelocity(p, m);
        const Vector3f& normal = record.normal;
        Vector3f hit = record.hitPoint;
        if (parameters.cache != nullptr)
        {
            // A cached surface counts only where this step's path crosses
            // it towards the surface.
            const Vector3f d = velocity * steps[0];
            const Vector3f start = position - d;
            const float k = Dot(normal, d);
            if (k >= 0.0f || std::fabs(k) < 1.1920929e-07f)
                continue;
            // The fraction of the step at which the path meets the surface. For the surface y = 0
            // with start y = 0.1 and d.y = -0.2, f is 0.5 and the hit lies at y = 0. The negated
            // range test below also rejects NaN.
            const float f = -(Dot(normal, start) - Dot(normal, hit)) / k;
            if (!(f >= 0.0f && f <= 1.0f))
                continue;
            hit = start + d * f;
        }
        float& age = p.agePercent[m];
        // Age is in percent of the lifetime, so an energy loss of 0.25 adds 25.
        age += energyLoss[r] * 100.0f;
        const float speedSquared = SqrMagnitude(velocity);
        // The kill speeds are compared with the speed before the bounce. A killed particle only
        // gets an age just above 100; it is still moved, can spawn sub-emitters and can report its
        // event below.
        if (age > 100.0f || speedSquared < parameters.minKillSpeedSquared || speedSquared > parameters.maxKillSpeedSquared)
            age = 100.00001f;
        // What the particle travelled past the hit point is reflected like the velocity: with a
        // lossless bounce, 0.1 below the surface becomes 0.1 above it.
        const Vector3f moved = hit + Reflect(position - hit, normal, keep[r], bounceLoss[r]);
        p.positionX[m] = moved.x, p.positionY[m] = moved.y, p.positionZ[m] = moved.z;
        const Vector3f bounced = Reflect(velocity, normal, keep[r], bounceLoss[r]) - animated;
        p.velocityX[m] = bounced.x, p.velocityY[m] = bounced.y, p.velocityZ[m] = bounced.z;
        // Runs after the new position and velocity are stored, so the storage already holds the
        // bounced state of this particle.
        if (context.collisionCount > 0 && context.system != nullptr)
            SpawnFromEvent(context, kSubEmitterCollision, m);
        if (p.hasCollisionEvents && record.colliderInstanceID != 0)
        {
            // The event carries the total velocity from before the bounce. Records with collider
            // ID 0 produce no event.
            ParticleCollisionEvent event{ hit, normal, velocity, record.colliderInstanceID, record.bodyInstanceID };
            // Events are kept in world space, while hit, normal and velocity are in simulation
            // space up to here.
            if (toWorld)
            {
                event.intersection = state.localToWorld.MultiplyPoint3(hit);
                event.normal = state.localToWorld.MultiplyVector3(normal);
                event.velocity = state.localToWorld.MultiplyVector3(velocity);
            }
            p.collisionEvents.push_back(event);
        }
    }
}

// The cache and the generator's state are not transferred. The calls' order and names define the
// stored layout, so a change to them needs a new version and a branch for the old one.
template<class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    static const char* const kPlaneNames[kCollisionPlaneCount] = { "plane0", "plane1", "plane2", "plane3", "plane4", "plane5" };
    for (int32_t k = 0; k < kCollisionPlaneCount; ++k)
        transfer.Transfer(planes[k], kPlaneNames[k]);
    // Up to version 1 the three factors were plain numbers.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // The locals start from the current scalars, so a value the transfer leaves untouched
        // stays as it was.
        float dampen = m_Dampen.scalar, bounce = m_Bounce.scalar, energyLoss = m_EnergyLossOnCollision.scalar;
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLoss, "energyLossOnCollision");
        for (auto [curve, value] : { std::pair{ &m_Dampen, dampen }, std::pair{ &m_Bounce, bounce }, std::pair{ &m_EnergyLossOnCollision, energyLoss } })
        {
            curve->scalar = value;
            // The scalar was set directly, so the segment forms are rebuilt to match.
            curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
        }
    }
    else
    {
        transfer.Transfer(m_Dampen, "m_Dampen");
        transfer.Transfer(m_Bounce, "m_Bounce");
        transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
    }
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(maxKillSpeed, "maxKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    // Older 3D world data is read with the smallest radius scale.
    if (transfer.IsVersionSmallerOrEqual(2) && type == kParticleCollisionWorld && collisionMode == kParticleCollision3D)
        radiusScale = 0.01f;
}

INSTANTIATE_TEMPLATE_TRANSFER(CollisionModule)
