// A controller's move: three passes of sweeps of its capsule grown by the
// contact offset.
//  - Up: any upward part of the move, plus the step offset while moving
//    sideways (flag 2 when the upward part is blocked).
//  - Side: collide and slide, at most 10 iterations (flag 1 on a hit). A
//    surface is walkable when its normal's up part reaches the slope
//    limit's cosine and, when climbing is constrained, the contact lies no
//    higher than the step offset above the lifted capsule's bottom; sliding
//    along a surface that is not walkable never rises.
//  - Down: the step offset back plus any downward part (flag 4 on a hit).
// A stepped move that lands on ground that is not walkable, or rises more
// than the step offset beyond its own upward part, is done again without the
// step. Triggers and the controllers' proxies never block; other
// controllers block with their capsules when the controller filter lets
// them. A sweep that starts in contact ignores what it moves away from. A
// pass (or iteration) with less than the minimum distance left stops.
#include <cmath>
#include "Runtime/Physics/Library/ControllerInternal.h"
#include "Runtime/Physics/Library/SceneQuery.h"

namespace PhysicsLib
{
namespace
{
const int kMostSlideIterations = 10;
const Vector3f kControllerUp(0.0f, 1.0f, 0.0f);
// Rises within this of the allowed one count as allowed.
const float kStepTolerance = 1e-4f;

ExtendedVec3 OffsetPosition(const ExtendedVec3& at, const Vector3f& direction, float distance)
{
    return ExtendedVec3{at.x + double(direction.x) * distance, at.y + double(direction.y) * distance, at.z + double(direction.z) * distance};
}

// Skips triggers and proxies, lets a starting contact go when the sweep
// moves away from it, and asks the caller's filter.
struct ControllerQueryFilter final : QueryFilterCallback
{
    ControllerQueryFilter(const ControllerManagerImpl& inManager, const ControllerFilters& inFilters) : manager(inManager), filters(inFilters) {}

    QueryHitType preFilter(const FilterData& data, const Shape* shape, const RigidActor* actor, uint32_t& hitFlags) override
    {
        if ((shape->getFlags() & kShapeTrigger) != 0 || manager.IsProxy(shape))
            return kQueryHitNone;
        if (filters.filterCallback != nullptr && (filters.filterFlags & kQueryPreFilter) != 0)
            return filters.filterCallback->preFilter(data, shape, actor, hitFlags);
        return kQueryHitBlock;
    }

    QueryHitType postFilter(const FilterData& data, const QueryHit& hit) override
    {
        const SweepHit& sweep = static_cast<const SweepHit&>(hit);
        if (sweep.distance <= 0.0f && Dot(sweep.normal, direction) >= 0.0f)
            return kQueryHitNone;
        if (filters.filterCallback != nullptr && (filters.filterFlags & kQueryPostFilter) != 0)
            return filters.filterCallback->postFilter(data, hit);
        return kQueryHitBlock;
    }

    const ControllerManagerImpl& manager;
    const ControllerFilters& filters;
    Vector3f direction;
};

struct ControllerMoveHit
{
    SweepHit hit;
    Controller* other = nullptr;
    Vector3f direction;
    float length = 0.0f;
};

class ControllerMover
{
public:
    ControllerMover(ControllerImpl& controller, const ControllerFilters& filters)
        : m_Controller(controller), m_Filters(filters), m_Filter(*controller.manager, filters)
    {
    }

    // One try of the move from start; true when it must be done again
    // without the step.
    bool Run(const ExtendedVec3& start, const Vector3f& displacement, float minDistance, bool withStep)
    {
        const CapsuleControllerDesc& desc = m_Controller.desc;
        m_Position = start;
        m_Flags = 0;
        m_Hits.resize(0);
        const float vertical = Dot(displacement, kControllerUp);
        Vector3f remaining = displacement - kControllerUp * vertical;
        const bool sideways = Magnitude(remaining) >= minDistance && Magnitude(remaining) > 0.0f;
        const float step = withStep && sideways ? desc.stepOffset : 0.0f;

        // Up.
        const float upward = std::max(vertical, 0.0f);
        float lifted = 0.0f;
        if (upward + step >= minDistance && upward + step > 0.0f)
        {
            ControllerMoveHit hit;
            const float moved = MoveAlong(kControllerUp, upward + step, hit);
            if (hit.length > 0.0f && upward > 0.0f)
                m_Flags |= kControllerCollisionUp;
            lifted = std::max(0.0f, moved - upward);
        }

        // Side.
        const float liftedBottom = float(start.y) - 0.5f * desc.height - desc.radius - desc.contactOffset + lifted;
        for (int iteration = 0; iteration < kMostSlideIterations; ++iteration)
        {
            const float length = Magnitude(remaining);
            if (length < minDistance || length == 0.0f)
                break;
            const Vector3f direction = remaining / length;
            ControllerMoveHit hit;
            const float moved = MoveAlong(direction, length, hit);
            if (hit.length == 0.0f)
                break;
            m_Flags |= kControllerCollisionSides;
            remaining = direction * (length - moved);
            Vector3f normal = hit.hit.normal;
            bool walkable = Dot(normal, kControllerUp) >= desc.slopeLimit;
            if (desc.climbingMode == kClimbingConstrained && hit.hit.position.y - liftedBottom > desc.stepOffset)
                walkable = false;
            if (!walkable)
            {
                // A wall: slide along its horizontal trace, never up it.
                const Vector3f across = normal - kControllerUp * Dot(normal, kControllerUp);
                if (Magnitude(across) > 0.0f)
                    normal = across / Magnitude(across);
            }
            remaining -= normal * Dot(remaining, normal);
            if (!walkable && Dot(remaining, kControllerUp) > 0.0f)
                remaining -= kControllerUp * Dot(remaining, kControllerUp);
        }

        // Down.
        const float downward = lifted + std::max(-vertical, 0.0f);
        bool steepLanding = false;
        if (downward >= minDistance && downward > 0.0f)
        {
            ControllerMoveHit hit;
            MoveAlong(kControllerUp * -1.0f, downward, hit);
            if (hit.length > 0.0f)
            {
                m_Flags |= kControllerCollisionDown;
                steepLanding = Dot(hit.hit.normal, kControllerUp) < desc.slopeLimit;
            }
        }
        const float rise = float(m_Position.y - start.y);
        return step > 0.0f && (steepLanding || rise > upward + desc.stepOffset + kStepTolerance);
    }

    void Report()
    {
        UserControllerHitReport* report = m_Controller.desc.reportCallback;
        if (report == nullptr)
            return;
        for (int i = 0; i < m_Hits.size(); ++i)
        {
            const ControllerMoveHit& moveHit = m_Hits[i];
            const ExtendedVec3 point{moveHit.hit.position.x, moveHit.hit.position.y, moveHit.hit.position.z};
            if (moveHit.other != nullptr)
            {
                ControllersHit hit;
                hit.controller = &m_Controller;
                hit.worldPos = point;
                hit.worldNormal = moveHit.hit.normal;
                hit.dir = moveHit.direction;
                hit.length = moveHit.length;
                hit.other = moveHit.other;
                report->onControllerHit(hit);
                continue;
            }
            ControllerShapeHit hit;
            hit.controller = &m_Controller;
            hit.worldPos = point;
            hit.worldNormal = moveHit.hit.normal;
            hit.dir = moveHit.direction;
            hit.length = moveHit.length;
            hit.shape = moveHit.hit.shape;
            hit.actor = moveHit.hit.actor;
            hit.triangleIndex = moveHit.hit.faceIndex;
            report->onShapeHit(hit);
        }
    }

    const ExtendedVec3& Position() const { return m_Position; }
    uint8_t Flags() const { return m_Flags; }

private:
    // Moves up to distance along direction; a blocking hit fills hit (its
    // length then the distance asked) and is kept for the report.
    float MoveAlong(const Vector3f& direction, float distance, ControllerMoveHit& hit)
    {
        const Pose pose = m_Controller.PoseAt(m_Position);
        const Geometry capsule = m_Controller.SweepGeometry();
        const uint32_t hitFlags = kHitDefault | kHitMinimumTranslation;
        m_Filter.direction = direction;
        SweepBuffer nearest;
        const FilterData noData;
        const QueryFilterData query(m_Filters.filterData != nullptr ? *m_Filters.filterData : noData,
            (m_Filters.filterFlags & (kQueryStatic | kQueryDynamic)) | kQueryPreFilter | kQueryPostFilter);
        bool found = m_Controller.manager->scene->sweep(capsule, pose, direction, distance, nearest, hitFlags, query, &m_Filter) && nearest.hasBlock;
        SweepHit best = nearest.block;
        Controller* other = nullptr;
        const btAlignedObjectArray<ControllerImpl*>& controllers = m_Controller.manager->controllers;
        for (int i = 0; i < controllers.size(); ++i)
        {
            ControllerImpl& candidate = *controllers[i];
            if (&candidate == &m_Controller
                || (m_Filters.cctFilterCallback != nullptr && !m_Filters.cctFilterCallback->filter(m_Controller, candidate)))
                continue;
            SweepHit hitOfController;
            if (!GeometryQuery::sweep(direction, distance, capsule, pose, candidate.BodyGeometry(), candidate.PoseAt(candidate.position),
                    hitOfController, hitFlags)
                || (hitOfController.distance <= 0.0f && Dot(hitOfController.normal, direction) >= 0.0f))
                continue;
            if (!found || hitOfController.distance < best.distance)
            {
                best = hitOfController;
                other = &candidate;
                found = true;
            }
        }
        if (!found)
        {
            m_Position = OffsetPosition(m_Position, direction, distance);
            return distance;
        }
        const float moved = std::max(best.distance, 0.0f);
        m_Position = OffsetPosition(m_Position, direction, moved);
        hit.hit = best;
        hit.other = other;
        hit.direction = direction;
        hit.length = distance;
        m_Hits.push_back(hit);
        return moved;
    }

    ControllerImpl& m_Controller;
    const ControllerFilters& m_Filters;
    ControllerQueryFilter m_Filter;
    ExtendedVec3 m_Position;
    uint8_t m_Flags = 0;
    btAlignedObjectArray<ControllerMoveHit> m_Hits;
};
}

uint8_t Controller::move(const Vector3f& displacement, float minDistance, float, const ControllerFilters& filters)
{
    ControllerImpl& self = Impl(*this);
    if (!IsFinite(displacement) || !std::isfinite(minDistance))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Controller::move: the displacement is not finite.");
        return 0;
    }
    ControllerMover mover(self, filters);
    if (mover.Run(self.position, displacement, minDistance, true))
        mover.Run(self.position, displacement, minDistance, false);
    self.position = mover.Position();
    FollowController(self);
    mover.Report();
    return mover.Flags();
}

}
