// The armed enemy's sight of the player, its turn towards the player, and
// its path movement: following a jump-point path, or roaming and asking for
// a path once the player is far enough.
#include "Scripts/Game/Actors/Enemy.h"

#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/Facing2D.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // Casts a ray from the enemy that is just long enough to reach the player's position, so
    // nothing behind the player can block it. A first hit on something else hides the player
    // unless seesThroughObstacles is set. The range limit is strict: at exactly sightRange the
    // player is not seen.
    bool Enemy::CanSeePlayer()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return false;
        const Vector3 position = get_transform()->get_position();
        Ref<Transform> playerTransform = player->get_transform();
        const Vector3 d = playerTransform->get_position() - position;
        RaycastHit hit;
        if (!Physics::Raycast(position, d, hit, d.get_magnitude(), Physics::kDefaultRaycastLayers))
            return true;
        if (!Object::op_Equality(hit.get_transform(), playerTransform) && !seesThroughObstacles)
            return false;
        return !limitSightRange || d.get_magnitude() < sightRange;
    }

    void Enemy::FaceTarget()
    {
        Ref<Transform> transform = get_transform();
        const Quaternion current = transform->get_rotation();
        Ref<Player> player = Player::get_Instance();
        // Without a player the target is the current rotation, so the angle is 0, the moving flag
        // goes off and the enemy keeps its heading.
        const Quaternion target = player ? Facing2D::LookRotation(transform, player->get_transform()->get_position()) : current;
        if (animator)
            animator->SetBool(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving), Quaternion::Angle(current, target) > 0.0f);
        // turnSpeed is in degrees per second: 90 over a frame of 0.1 s turns at most 9 degrees,
        // and the turn stops at the target without overshooting.
        transform->set_rotation(Quaternion::RotateTowards(current, target, turnSpeed * Time::get_deltaTime()));
    }

    void Enemy::UpdateMovement()
    {
        if (!usePathMovement || !(alerted || moveWhenNotAlerted))
            return;
        if (followingPath)
            FollowPath();
        else
            Roam();
    }

    void Enemy::FollowPath()
    {
        if (!Player::get_Instance())
            return;
        const Vector3 position = get_transform()->get_position();
        // The count is tested first because an empty list has no item 0. At most one waypoint is
        // dropped per frame.
        if (waypoints->get_Count() > 0 && Vector3::Distance(waypoints->get_Item(0), position) < kWaypointReach)
            waypoints->RemoveAt(0);
        if (waypoints->get_Count() == 0)
        {
            // The path is used up, so the next UpdateMovement roams again and may ask for a new
            // one.
            followingPath = false;
            return;
        }
        const Vector3 direction = (waypoints->get_Item(0) - position).get_normalized();
        body->set_angularVelocity(Vector3::get_zero());
        motor->Move(direction * pathSpeed);
    }

    void Enemy::Roam()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return;
        Ref<Transform> transform = get_transform();
        const Vector3 position = transform->get_position();
        const Vector3 goal = player->get_transform()->get_position();
        const Vector3 d = goal - position;
        const Vector2 circle = Random::get_unitCirclePoint();
        const Vector3 r(circle.x, circle.y, 0.0f);
        // Aggressive takes precedence over flees. With d = (0, 4, 0) and r = (1, 0, 0), the first
        // gives (1, 4, 0) and the second (1, -8, 0) before normalizing; an enemy that is neither
        // drifts along its own up axis. The random point is drawn anew each frame, so the heading
        // wavers, while normalizing leaves the speed to moveSpeed.
        const Vector3 heading = (aggressive ? r + d : flees ? r - 2.0f * d : r + transform->get_up()).get_normalized();
        motor->Move(heading * moveSpeed);
        if (animator)
            animator->SetBool(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving), true);
        if (d.get_magnitude() > pathDistance)
        {
            // When no path is found the flag stays false, so the enemy goes on roaming and asks
            // again next frame if still far enough away.
            followingPath = TilePathService::FindPathStatic(waypoints, position, goal);
            // The path starts with the enemy's own cell.
            if (followingPath)
                waypoints->RemoveAt(0);
        }
    }

    void Enemy::TeleportToPlayer()
    {
        get_transform()->set_position(Player::get_Instance()->get_transform()->get_position());
        // The old path started from the place just left, so following it ends here.
        followingPath = false;
    }
}
