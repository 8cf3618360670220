/*
 * Update turns each particle's last step into a swept path, asks 3D and 2D physics whether the
 * path touches one of the chosen colliders, and applies the inside, outside, enter and exit
 * actions to the answers. Enter and exit come from comparing an answer with the particle's bit in
 * the storage's triggerFlags, which holds the answer of the previous update. The order therefore
 * matters: whatever needs the old bits runs first, then the bits are rewritten, then the remaining
 * kills follow. Callback actions only collect particle indices in the storage's trigger lists.
 */
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"

#include <algorithm>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    constexpr float kMinRadiusScale = 0.01f;

    const char* const kCollisionShapeNames[TriggerModule::kMaxCollisionShapes] = {
        "collisionShape0", "collisionShape1", "collisionShape2", "collisionShape3", "collisionShape4", "collisionShape5",
    };

    // The first 3D collider on the game object of each reference that names
    // a live component (looked up, never loaded). Engine objects derive
    // along a single chain from Object, so the collider component is at the
    // collider's own address.
    size_t FindColliders3D(const PPtr<Tarvo::Component>* references, Collider** out)
    {
        // Counts the colliders found, which are packed at the front of out; out needs room for
        // kMaxCollisionShapes. Two references to the same game object enter its collider twice.
        size_t n = 0;
        for (int32_t k = 0; k < TriggerModule::kMaxCollisionShapes; ++k)
        {
            Object* object = Object::IDToPointerThreadSafe(references[k].GetInstanceID(), 1);
            if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Component))
                continue;
            const GameObject* gameObject = static_cast<Tarvo::Component*>(object)->GetGameObject();
            if (Tarvo::Component* collider = gameObject != nullptr ? gameObject->FindComponentOfType(&TypeRecords::Collider) : nullptr)
                out[n++] = reinterpret_cast<Collider*>(collider);
        }
        return n;
    }

    size_t FindColliders2D(IPhysics2D* physics, const PPtr<Tarvo::Component>* references, Collider2D** out)
    {
        // Without 2D physics there are no 2D colliders, and Update relies on this: a count above 0
        // means its physics2D pointer isn't null.
        if (physics == nullptr)
            return 0;
        int32_t ids[TriggerModule::kMaxCollisionShapes];
        for (int32_t k = 0; k < TriggerModule::kMaxCollisionShapes; ++k)
            ids[k] = references[k].GetInstanceID();
        Tarvo::Component* found[TriggerModule::kMaxCollisionShapes] = {};
        // The returned count is held to the size of the arrays, so the copy below stays in bounds;
        // a negative count becomes 0.
        const int32_t n = std::clamp(physics->GetCollidersFromComponents(ids, TriggerModule::kMaxCollisionShapes, found), 0, int32_t(TriggerModule::kMaxCollisionShapes));
        for (int32_t k = 0; k < n; ++k)
            out[k] = reinterpret_cast<Collider2D*>(found[k]);
        return size_t(n);
    }

    float ParticleRadius(const ParticleStorage& p, size_t i, float radiusScale)
    {
        const float size = p.has3DSize ? std::max({ p.sizeX[i], p.sizeY[i], p.sizeZ[i] }) : p.sizeX[i];
        // Size is a width, so half of it is the radius: size 2 at scale 1 gives 1.
        return 0.5f * radiusScale * size;
    }

    // Groups of four for particles [first, count); lanes past the last
    // particle repeat the group's first lane with the count as their index.
    void BuildGroups(const ParticleSystemMainSettings& settings, const PlaybackState& state, const ParticleStorage& p, size_t first, const float step[4],
        float radiusScale, TriggerQueryGroup* groups, size_t groupCount)
    {
        const size_t count = p.Count();
        const bool toWorld = settings.moveWithTransform != kParticleSimulationWorld;
        for (size_t g = 0; g < groupCount; ++g)
        {
            RayPacket& rays = groups[g].rays;
            for (int lane = 0; lane < 4; ++lane)
            {
                // For first 0 and 6 particles, the second group has at = 4, 5, 6, 7. Lanes 2 and 3
                // are past the end, so they repeat particle 4 and carry the index 6.
                const size_t at = first + g * 4 + size_t(lane);
                const size_t i = at < count ? at : first + g * 4;
                const float h = step[lane];
                Vector3f current(p.positionX[i], p.positionY[i], p.positionZ[i]);
                // The storage holds only the current position, so the start of the path is found
                // by going back along the velocity for this lane's step. The animated velocity
                // moves the particle too and has to be included.
                Vector3f previous = current - Vector3f(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i],
                                                  p.velocityZ[i] + p.animatedVelocityZ[i]) * h;
                // Both ends are transformed, because the colliders are tested in world space.
                if (toWorld)
                {
                    current = state.localToWorld.MultiplyPoint3(current);
                    previous = state.localToWorld.MultiplyPoint3(previous);
                }
                rays.laneIndex[lane] = int32_t(at < count ? at : count);
                rays.originX[lane] = previous.x, rays.originY[lane] = previous.y, rays.originZ[lane] = previous.z;
                rays.endX[lane] = current.x, rays.endY[lane] = current.y, rays.endZ[lane] = current.z;
                rays.radius[lane] = ParticleRadius(p, i, radiusScale);
                // The groups come uninitialized and the 3D query may be skipped, while the 2D test
                // ORs into this value, so it has to start at 0.
                groups[g].result[lane] = 0;
            }
        }
    }

    // The 2D test reads the paths in x and y only; its inside flags join
    // the groups' results.
    bool Test2D(IPhysics2D& physics, TriggerQueryGroup* groups, size_t groupCount, size_t particleCount, Collider2D* const* colliders, size_t colliderCount)
    {
        // False means there was no memory and no result was changed.
        dynamic_array<ParticleTriggerQueryGroup, 16> flat(kMemTempAlloc);
        if (!flat.reserve(groupCount))
            return false;
        flat.resize_uninitialized(groupCount);
        for (size_t g = 0; g < groupCount; ++g)
        {
            const RayPacket& rays = groups[g].rays;
            ParticleTriggerQueryGroup& q = flat[g];
            for (int lane = 0; lane < 4; ++lane)
            {
                q.previousX[lane] = rays.originX[lane], q.previousY[lane] = rays.originY[lane];
                q.currentX[lane] = rays.endX[lane], q.currentY[lane] = rays.endY[lane];
                q.inside[lane] = 0;
            }
        }
        // Gets the number of real particles, not of lanes, which may be up to three more.
        physics.ParticleTriggerQuery(flat.data(), int32_t(particleCount), colliders, int32_t(colliderCount));
        // Only bit 0 counts. The OR makes a particle inside when either the 3D or the 2D test says
        // so.
        for (size_t g = 0; g < groupCount; ++g)
            for (int lane = 0; lane < 4; ++lane)
                groups[g].result[lane] |= flat[g].inside[lane] & 1;
        return true;
    }

    // Sets the age to the end of life and leaves the particle in the storage, so the indices
    // already collected in this update stay right.
    void Kill(ParticleStorage& p, uint32_t i)
    {
        p.agePercent[i] = 100.0f;
    }

    // Without flags nothing counts as inside before, so a particle can then enter but not exit.
    bool WasInside(const ParticleStorage& p, uint32_t i)
    {
        return p.hasTriggerFlags && IsBitSet(p.triggerFlags.data(), i);
    }
}

// The collision shape references are left as they are.
void TriggerModule::Reset()
{
    m_Enabled = false;
    inside = kTriggerKill;
    outside = enter = exit = kTriggerIgnore;
    radiusScale = 1.0f;
}

void TriggerModule::CheckConsistency()
{
    // The negated test also turns NaN into the least scale.
    if (!(radiusScale >= kMinRadiusScale))
        radiusScale = kMinRadiusScale;
}

// Used when no collider is found: whatever was inside now counts as having left. It goes through
// the whole storage, not just the updated range, and clears the flags at the end so that an exit
// is handled once.
void TriggerModule::LeaveAll(ParticleStorage& p) const
{
    if (!p.hasTriggerFlags)
        return;
    const uint32_t count = uint32_t(p.Count());
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!IsBitSet(p.triggerFlags.data(), i))
            continue;
        if (exit == kTriggerCallback)
            p.triggerLists[kParticleTriggerExit].push_back(i);
        else if (exit == kTriggerKill)
            Kill(p, i);
    }
    std::fill(p.triggerFlags.begin(), p.triggerFlags.end(), 0u);
}

void TriggerModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, const float step[4])
{
    // Cleared ahead of the early returns, so the two lists don't keep an earlier update's indices.
    // The enter and exit lists are not cleared here.
    p.triggerLists[kParticleTriggerInside].clear();
    p.triggerLists[kParticleTriggerOutside].clear();
    const size_t count = p.Count();
    if (first >= count)
        return;
    if (inside == kTriggerIgnore && outside == kTriggerIgnore && enter == kTriggerIgnore && exit == kTriggerIgnore)
        return;
    // Has to come before LeaveAll and the WasInside tests, which both look at hasTriggerFlags.
    p.SetTriggerFlags(Tracking());

    Collider* colliders3D[kMaxCollisionShapes];
    Collider2D* colliders2D[kMaxCollisionShapes];
    IRaycast* raycast = GetIRaycast();
    IPhysics2D* physics2D = GetIPhysics2D();
    const size_t count3D = FindColliders3D(collisionShapes, colliders3D);
    const size_t count2D = FindColliders2D(physics2D, collisionShapes, colliders2D);
    if (count3D == 0 && count2D == 0)
    {
        LeaveAll(p);
        return;
    }

    const size_t n = count - first;
    // Rounded up: 6 particles need (6 + 3) / 4 = 2 groups.
    const size_t groupCount = (n + 3) / 4;
    dynamic_array<TriggerQueryGroup, 16> groups(kMemTempAlloc);
    dynamic_array<uint32_t> results(kMemTempAlloc);
    // Both reservations are made before any work. If one fails, the flags keep the last known
    // state for the next update to compare with.
    if (!groups.reserve(groupCount) || !results.reserve(groupCount * 4))
        return;
    groups.resize_uninitialized(groupCount);
    BuildGroups(settings, state, p, first, step, radiusScale, groups.data(), groupCount);
    // Without a 3D query the results stay 0, which reads as outside.
    if (count3D != 0 && raycast != nullptr)
        raycast->BatchSphereCastAny(groups.data(), groupCount, colliders3D, count3D);
    // Leaves before any action or flag change when the 2D test had no memory, so a partial answer
    // isn't taken for an exit.
    if (count2D != 0 && !Test2D(*physics2D, groups.data(), groupCount, n, colliders2D, count2D))
        return;
    // Packs index and answer into one number: particle 5 inside gives 5 * 2 + 1 = 11, and 11 >> 1
    // is 5 again.
    for (const TriggerQueryGroup& group : groups)
        for (int lane = 0; lane < 4; ++lane)
            results.push_back(uint32_t(group.rays.laneIndex[lane]) * 2u + uint32_t(group.result[lane] & 1));
    // Filler lanes occur only at the end of the last group, so cutting the list to n removes
    // exactly those: 8 entries become 6. Without the cut their index, equal to the particle count,
    // would reach past the particles.
    results.resize_uninitialized(n);

    // Calls the action with the index of each particle whose answer matches, in storage order.
    const auto each = [&results](bool wantInside, auto action) {
        for (uint32_t entry : results)
            if (((entry & 1u) != 0) == wantInside)
                action(entry >> 1);
    };
    if (inside == kTriggerCallback)
        each(true, [&p](uint32_t i) { p.triggerLists[kParticleTriggerInside].push_back(i); });
    if (outside == kTriggerCallback)
        each(false, [&p](uint32_t i) { p.triggerLists[kParticleTriggerOutside].push_back(i); });
    // Inside now and not before. The flags must still hold the previous answers here and in the
    // exit steps below.
    if (enter == kTriggerCallback)
        each(true, [&p](uint32_t i) {
            if (!WasInside(p, i))
                p.triggerLists[kParticleTriggerEnter].push_back(i);
        });
    if (exit == kTriggerCallback)
        each(false, [&p](uint32_t i) {
            if (WasInside(p, i))
                p.triggerLists[kParticleTriggerExit].push_back(i);
        });
    // Done ahead of the flag update, unlike the other kills, because it needs to know who was
    // inside.
    if (exit == kTriggerKill)
        each(false, [&p](uint32_t i) {
            if (WasInside(p, i))
                Kill(p, i);
        });
    // From here on the flags hold this update's answers, and the old ones are gone.
    if (Tracking() && p.hasTriggerFlags)
    {
        each(true, [&p](uint32_t i) { SetBit(p.triggerFlags.data(), i); });
        each(false, [&p](uint32_t i) { ClearBit(p.triggerFlags.data(), i); });
    }
    // These kills go by the current answer alone, so they can follow the flag update.
    if (inside == kTriggerKill || enter == kTriggerKill)
        each(true, [&p](uint32_t i) { Kill(p, i); });
    if (outside == kTriggerKill)
        each(false, [&p](uint32_t i) { Kill(p, i); });
}

template<class TransferFunction>
void TriggerModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    // The shapes are stored as separate named fields, not as an array, so kCollisionShapeNames
    // needs a name for each slot.
    for (int32_t k = 0; k < kMaxCollisionShapes; ++k)
        transfer.Transfer(collisionShapes[k], kCollisionShapeNames[k]);
    transfer.Transfer(inside, "inside");
    transfer.Transfer(outside, "outside");
    transfer.Transfer(enter, "enter");
    transfer.Transfer(exit, "exit");
    transfer.Transfer(radiusScale, "radiusScale");
}

INSTANTIATE_TEMPLATE_TRANSFER(TriggerModule)
