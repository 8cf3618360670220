/*
 * Independent level components that act through the engine's callbacks and share only the small
 * helpers at the top. The two damagers look up the player once in Start, copy its position every
 * frame and pass contacts to HurtEnemy. The others act on what they touch or find: a motor
 * entering a zone, their own transform, or the main camera. Where a looked-up player, motor, enemy
 * or camera object is absent, they do nothing.
 */
#include "Scripts/Game/Actors/Props/CombatSupport.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Kits/Camera2D/Boundaries.h"
#include "Scripts/Kits/Camera2D/ConstraintComponents.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> SupportText(const char* text) { return String::NewFromUTF8(text); }

        Ref<GameObject> FindPlayerObject() { return GameObject::FindWithTag(SupportText(GameTexts::kPlayerTag)); }

        // Without a player object the follower stays where it is.
        void StayOn(MonoBehaviour& follower, const Ref<GameObject>& playerObject)
        {
            if (playerObject)
                follower.get_transform()->set_position(playerObject->get_transform()->get_position());
        }

        // An armed enemy touched takes the damage with the neutral tag,
        // credited to no one.
        void HurtEnemy(MonoBehaviour& damager, const Ref<Collision>& collision, int32_t damage)
        {
            if (Ref<Enemy> enemy = collision->get_gameObject()->GetComponent<Enemy>())
                enemy->TakeDamage(damage, SupportText(GameTexts::kNeutralAttackerTag), 0, damager.get_transform()->get_position(), collision->get_relativeVelocity());
        }
    }

    // The player is looked up only here, so one that appears later is not followed.
    void FollowDamager::Start() { playerObject = FindPlayerObject(); }

    // Late, so that it copies the position the player reached in this frame's Update and does not
    // trail by a frame.
    void FollowDamager::LateUpdate() { StayOn(*this, playerObject); }

    void FollowDamager::OnCollisionEnter(const Ref<Collision>& collision) { HurtEnemy(*this, collision, damage); }

    void BurstFollowDamager::Start()
    {
        playerObject = FindPlayerObject();
        StartCoroutine(Burst());
    }

    // The first shot leaves during Start, since a coroutine runs up to its first yield at once.
    // The other four follow 0.05 seconds apart, so the burst spans about 0.2 seconds.
    Ref<IEnumerator> BurstFollowDamager::Burst()
    {
        for (int32_t shot = 0; shot < kShotCount; ++shot)
        {
            // Turning comes before firing, so the shots leave at 72, 144, 216, 288 and 360 degrees
            // from the pivot's starting angle, and the pivot ends facing as it began.
            burstPivot->Rotate(0.0f, 0.0f, 360.0f / static_cast<float>(kShotCount));
            // The position is read anew for each shot, so the burst's origin moves along with the
            // player.
            Object::Instantiate(projectilePrefab, get_transform()->get_position(), burstPivot->get_rotation());
            co_yield New<WaitForSeconds>(kShotSeconds);
        }
    }

    void BurstFollowDamager::Update() { StayOn(*this, playerObject); }

    void BurstFollowDamager::OnCollisionEnter(const Ref<Collision>& collision)
    {
        // Logged before the enemy check, so contacts with other objects appear too.
        Debug::Log(Strings::Format(SupportText(GameTexts::kDestructibleCollisionLogFormat), get_gameObject()->get_name(), collision->get_gameObject()->get_name()));
        HurtEnemy(*this, collision, damage);
    }

    void InertiaZone::OnTriggerEnter(const Ref<Collider>& other)
    {
        // The motor must be on the collider's own object; one on a parent is not found.
        Ref<MovementMotor> motor = other->get_gameObject()->GetComponent<MovementMotor>();
        if (!motor)
            return;
        motor->useAcceleration = true;
        motor->useDeceleration = true;
        motor->acceleration = acceleration;
        motor->deceleration = deceleration;
    }

    void InertiaZone::OnTriggerExit(const Ref<Collider>& other)
    {
        Ref<MovementMotor> motor = other->get_gameObject()->GetComponent<MovementMotor>();
        if (!motor)
            return;
        motor->useAcceleration = false;
        motor->useDeceleration = false;
    }

    void ScaleGrower::Update()
    {
        Ref<Transform> own = get_transform();
        const Vector3 scale = own->get_localScale();
        // The factor compounds: at 1.1, ten frames give about 2.59 times the starting size.
        own->set_localScale(Vector3(scale.x * growthFactor, scale.y * growthFactor, scale.z * growthFactor));
    }

    void ShakeOnStart::Start()
    {
        Ref<GameObject> cameraObject = GameObject::FindWithTag(SupportText(GameTexts::kMainCameraTag));
        if (!cameraObject)
            return;
        Ref<GameCamera> follow = cameraObject->GetComponent<GameCamera>();
        // Shake is static and is given no camera, so whether this camera is enabled has to be
        // checked here.
        if (follow && follow->get_enabled())
            GameCamera::Shake(shakeMagnitude, shakeDuration);
    }

    // Sets the world rotation, so any turn passed on by a parent is undone each frame.
    void FixedRotation::Update() { get_transform()->set_rotation(Quaternion::get_identity()); }

    void CameraBoundsSetter::Start()
    {
        Ref<Camera2DKit::BoxBoundary> boundary = GetComponent<Camera2DKit::BoxBoundary>();
        if (!boundary)
        {
            Debug::LogWarning(SupportText(GameTexts::kNoBoxBoundaryLog));
            return;
        }
        Ref<Camera2DKit::PixelCamera> camera = Camera2DKit::PixelCamera::get_Main();
        Ref<Camera2DKit::BoundaryConstraint> constraint = camera->get_gameObject()->AddComponent<Camera2DKit::BoundaryConstraint>();
        // The constraint gets its boundary before the camera receives it, so the camera is never
        // handed one without limits.
        constraint->set_Boundary(boundary);
        camera->SetPositionConstraint(As<Camera2DKit::IPositionConstraint>(constraint));
        // Removes only this component, its work being done; the object stays, and with it the
        // boundary that the constraint now uses.
        Object::Destroy(RefTo(this));
    }
}
