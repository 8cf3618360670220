/*
 * Turns saved skill levels into health, armour and bonuses when the character loads, then splits
 * the work between the physics step, which moves it, and the frame, which fires, ages the
 * power-ups and aims. Both read the input afresh through PlayerControls::Read. Lost health goes
 * through SetHealth, which starts the hurt effects and calls Die at zero. Die breaks up the
 * sprites, destroys the object and ends the level. Several values live in the class-wide record,
 * so a new character inherits what the last one left there.
 */
#include "Scripts/Game/Actors/Player.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/DeadPieces.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/HurtFlash.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/PlayerControls.h"
#include "Scripts/Game/Actors/PowerUpSlots.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PlayerText(const char* text) { return String::NewFromUTF8(text); }

        // Multiplies the base health, skill bonus included, so a base of 100 becomes 160 with the
        // first factor and 60 with the last.
        float HealthFactor(int32_t difficulty) { return DifficultyLevels::Pick(difficulty, 1.6f, 1.3f, 0.9f, 0.6f); }
    }

    void Player::Awake()
    {
        instance = RefTo(this);
        motor = GetComponent<MovementMotor>();
        // Must come before the starting health is worked out, because it raises baseHealth by the
        // health bonus.
        LoadSkillPoints();
        difficulty = PlayerPrefs::GetInt(PlayerText(GameTexts::kDifficultyKey));
        const int32_t startHealth = ScriptArithmetic::FloatToInteger<int32_t>(static_cast<float>(baseHealth) * HealthFactor(difficulty));
        // The health is still 0 here, so a positive start is no drop and sets off no flash or
        // sound. A start of 0 would lead straight to Die.
        SetHealth(startHealth);
        statics.maxHealth = startHealth;
        Debug::Log(Strings::Format(PlayerText(GameTexts::kPlayerHealthLogFormat), health));
        // Die leaves the fire-rate slot switched on in the record, with a multiplier that all but
        // stops firing. A new character has to switch it off.
        statics.fireRateActive = false;
    }

    void Player::LoadSkillPoints()
    {
        selectedCharacter = PlayerPrefs::GetInt(PlayerText(GameTexts::kSelectedCharacterKey));
        int32_t* const levels[kSkillCount] = { &skillLevel1, &skillLevel2, &skillLevel3, &skillLevel4, &skillLevel5 };
        // The saved keys count skills from 1 and the table from 0, so index 0 reads skill 1 into
        // skillLevel1.
        for (int32_t skill = 0; skill < kSkillCount; ++skill)
            *levels[skill] = PlayerPrefs::GetInt(LevelProgress::SkillKey(selectedCharacter, skill + 1));
        healthBonus = skillLevel1 * healthPerPoint;
        armour = ScriptArithmetic::FloatToInteger<int32_t>(static_cast<float>(skillLevel2) * armourPerPoint);
        // A share of the fire interval, not seconds: 3 points at 0.05 each give 0.15, which
        // ApplyFireRateSkill takes off as 15 percent.
        fireRateReduction = static_cast<float>(skillLevel3) * fireRatePerPoint;
        damageBonus = ScriptArithmetic::FloatToInteger<int32_t>(static_cast<float>(skillLevel4) * damagePerPoint);
        sidekickHealthBonus = static_cast<float>(skillLevel5) * sidekickHealthPerPoint;
        // Added in place, so each call raises the base again: with a bonus of 30, a base of 100
        // becomes 130, and a second call would make it 160.
        baseHealth += healthBonus;
        statics.damageBonus = damageBonus;
        statics.sidekickHealthFactor = sidekickHealthBonus;
        statics.skillsLoaded = true;
        Debug::Log(Strings::Format(PlayerText(GameTexts::kSidekickSkillLogFormat), skillLevel5));
        Debug::Log(Strings::Format(PlayerText(GameTexts::kSidekickFactorLogFormat), sidekickHealthBonus));
    }

    void Player::Start()
    {
        animator = GetComponent<Animator>();
        // Without a parent the reticle does not inherit the character's movement or turning;
        // UpdateReticle places it in world coordinates.
        reticle->set_parent(Ref<Transform>());
        ResetWeapon();
    }

    void Player::FixedUpdate()
    {
        const PlayerControls controls = PlayerControls::Read();
        const Vector2 stick = controls.leftStick;
        // Above the threshold the stick value is used as it is, not rescaled: a push of 0.5 at a
        // moveSpeed of 8 asks for 4, and no push gives a speed between 0 and 0.4 of moveSpeed.
        if (stick.get_magnitude() > kMoveStickThreshold)
            motor->Move(Vector3(stick.x * moveSpeed, stick.y * moveSpeed, 0.0f));
        else
            motor->SetSpeed(0.0f);
        // Scales the speed the motor reports once the branch above has set it, so it has to follow
        // that branch.
        if (statics.speedActive)
            motor->SetSpeed(motor->get_Speed() * statics.speedMultiplier);
        const bool moving = motor->IsMoving();
        if (animator)
            animator->SetBool(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving), moving);
        // The facing is set by UpdateReticle alone, so spin that a 3D body picks up from
        // collisions is cancelled at each physics step.
        if (motor->is3D)
            motor->body->set_angularVelocity(Vector3::get_zero());
        PlayLegacyClip(moving, controls.fireHeld);
    }

    void Player::PlayLegacyClip(bool moving, bool fireHeld)
    {
        if (!legacyAnimationObject)
            return;
        Ref<Animation> animation = legacyAnimationObject->GetComponent<Animation>();
        if (!animation)
            return;
        // Movement is decided first, so firing on the run still shows a run clip. fireHeld covers
        // buttons and triggers, not firing by the right stick.
        const char* clip = moving ? (statics.speedActive ? GameTexts::kFastRunClipName : GameTexts::kRunClipName)
                                  : (fireHeld ? GameTexts::kStandingFireClipName : GameTexts::kIdleClipName);
        animation->CrossFade(PlayerText(clip), kCrossFadeSeconds, PlayMode::StopSameLayer);
    }

    void Player::Update()
    {
        const Vector3 lineStart = aimLine->get_transform()->get_position();
        aimLine->SetPosition(0, lineStart);
        // The character faces along its up axis, which UpdateReticle turns toward the reticle, so
        // the line points where it aims.
        aimLine->SetPosition(1, lineStart + get_transform()->get_up() * aimLineLength);

        const PlayerControls controls = PlayerControls::Read();
        // Pushing the right stick past the threshold fires by itself, with no button held.
        const bool fire = controls.fireHeld || controls.rightStick.get_magnitude() > fireStickThreshold;
        if (fire && Time::get_time() > nextFireTime)
        {
            ApplyWeaponSettings();
            float interval = currentFireInterval;
            // The multiplier divides the wait between shots: 2 turns 0.5 s into 0.25 s, and a
            // value below 1 lengthens it.
            if (statics.fireRateActive)
                interval /= statics.fireRateMultiplier;
            nextFireTime = Time::get_time() + interval;
            Fire();
        }

        const float frameTime = Time::get_deltaTime();
        // With no touch damage the timer stays at 0, so TouchContact has nothing to do.
        if (touchDamage >= 1)
            touchTimer += frameTime;
        StepPowerUpSlots(frameTime);
        UpdateReticle();
    }

    void Player::StepPowerUpSlots(float frameTime)
    {
        PowerUpSlots::Step(statics, PowerUpSlots::Timers{ statics.speedElapsed, statics.fireRateElapsed, statics.damagerElapsed }, get_transform(), statics.currentWeapon, defaultWeapon, frameTime);
    }

    void Player::UpdateReticle()
    {
        const Vector2 stick = PlayerControls::Read().rightStick;
        // Mode 1 is stick aiming. Nothing here sets it back, so after one push past the threshold
        // the mouse no longer moves this character's reticle.
        if (Input::GetAxis(PlayerText(GameTexts::kAimAxisXName)) > kAimModeThreshold || Input::GetAxis(PlayerText(GameTexts::kAimAxisYName)) > kAimModeThreshold
            || stick.get_magnitude() > kAimModeThreshold)
            aimMode = 1;

        Ref<Camera2DKit::PixelCamera> pixelCamera = Camera2DKit::PixelCamera::get_Main();
        if (!pixelCamera)
            return;
        const Vector2 viewSize = pixelCamera->get_WorldViewSize();
        const float reach = std::min(viewSize.x, viewSize.y);
        Ref<Transform> transform = get_transform();
        const Vector3 position = transform->get_position();

        if (aimMode == 1)
        {
            // Below the threshold the offset keeps its last value, so letting go of the stick
            // leaves the character facing the same way.
            if (stick.get_magnitude() > fireStickThreshold)
            {
                // The stick pushes the offset along instead of setting it: a full push at 100
                // units a second moves it 2 units in a 0.02 s frame, so from the centre it meets
                // the radius of 4 in two frames.
                reticleOffset = reticleOffset + stick * stickAimSpeed * Time::get_deltaTime();
                if (reticleOffset.get_magnitude() >= stickRadius)
                    reticleOffset = reticleOffset.get_normalized() * stickRadius;
            }
        }
        else
        {
            Ref<Camera> main = Camera::get_main();
            const Vector3 viewport = main->ScreenToViewportPoint(Input::get_mousePosition()) * mouseViewportFactor;
            const Vector3 point = main->ViewportToWorldPoint(viewport) * mouseWorldFactor;
            reticleOffset = Vector2(point.x - position.x, point.y - position.y);
            // The smaller side of the view sets the limit: a view of 16 by 9 with the factor 1.4
            // allows 12.6 units.
            const float limit = reach * mouseRadiusFactor;
            if (reticleOffset.get_magnitude() >= limit)
                reticleOffset = reticleOffset.get_normalized() * limit;
        }

        reticle->set_position(Vector3(position.x + reticleOffset.x, position.y + reticleOffset.y, reticleZ));
        const Vector3 toReticle = reticle->get_position() - position;
        // Atan2 measures from the x axis, while the character faces along its up axis, hence the
        // 90 degrees taken off. A reticle straight above gives 90 - 90 = 0, one to the right 0 -
        // 90 = -90.
        transform->set_rotation(Quaternion::Euler(0.0f, 0.0f, Mathf::Atan2(toReticle.y, toReticle.x) * kRadiansToDegrees - 90.0f));
    }

    void Player::SetHealth(int32_t value)
    {
        // Compares with the old health, so it must run before the new value is stored. Healing or
        // an unchanged value sets off no effects.
        if (value < health)
        {
            // An empty clip list plays nothing; the health still drops.
            const int32_t clipCount = hurtClips ? hurtClips->GetLength() : 0;
            if (clipCount > 0)
            {
                Ref<AudioClip> clip = hurtClips->Get(Random::Range(0, clipCount));
                if (hurtSource)
                    hurtSource->PlayOneShot(clip);
            }
            StartCoroutine(DamageFlash());
        }
        // Values below 0 are stored as 0, so they too reach Die.
        health = std::max(0, value);
        if (health == 0)
            Die();
    }

    Ref<IEnumerator> Player::DamageFlash() { return HurtFlash::Run(GetComponentsInChildren<SpriteRenderer>(), hitFlashDuration); }

    void Player::Die()
    {
        statics.weaponDuration = 0.0f;
        statics.fireRateDuration = 0.0f;
        statics.damagerDuration = 0.0f;
        statics.speedDuration = 0.0f;
        CollectedItems::Reset();
        // Destroy takes effect later, not at once, so Die can be called again on the same
        // character. The flag keeps the pieces, the shake and the level's end to one time.
        if (dead)
            return;
        dead = true;

        Debug::Log(PlayerText(GameTexts::kPlayerDiedLog));
        Object::Instantiate(deathEffectPrefab, get_transform()->get_position() - Vector3(0.0f, 0.0f, 1.0f), Quaternion::get_identity());
        GameCamera::Shake(kDeathShakeMagnitude, kDeathShakeSeconds);
        BreakIntoPieces();
        Object::Destroy(get_gameObject());
        // Set after the durations are zeroed above, or the new one would be wiped. Dividing a 0.5
        // s interval by 0.000666 gives a wait of about 750 s.
        statics.fireRateActive = true;
        statics.fireRateMultiplier = kDeadFireRateMultiplier;
        statics.fireRateDuration = kDeadFireRateDuration;
        LevelManager::EndLevel();
    }

    // Sprites with a KeepAttached stay on the character and go when it is destroyed. TakeDamage
    // stores lastHitForce before it lowers the health, so the pieces get the force of the fatal
    // hit.
    void Player::BreakIntoPieces()
    {
        const int32_t layer = DeadPieces::Layer();
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
            if (!sprite->GetComponent<KeepAttached>())
                DeadPieces::BreakOff(sprite, layer, lastHitForce);
    }

    void Player::HideCursor() { Cursor::set_visible(false); }
    void Player::ShowCursor() { Cursor::set_visible(true); }
    // Shortens the interval in place: 0.5 with a reduction of 0.2 becomes 0.4, and a second call
    // would make it 0.32. The interval has to be set afresh before each call.
    void Player::ApplyFireRateSkill() { currentFireInterval -= currentFireInterval * fireRateReduction; }

    void Player::OnCollisionEnter(const Ref<Collision>& collision) { TouchContact(collision); }
    // Lasting contact counts as well, so an enemy that keeps touching is hurt again whenever the
    // timer is ready.
    void Player::OnCollisionStay(const Ref<Collision>& collision) { TouchContact(collision); }

    void Player::TouchContact(const Ref<Collision>& collision)
    {
        if (!(touchTimer > touchInterval))
            return;
        // Any other contact restarts a ready timer too. Touch kills are
        // nobody's.
        Ref<GameObject> touched = collision->get_gameObject();
        if (touchDamage > 0)
        {
            Ref<String> attacker = PlayerText(GameTexts::kNeutralAttackerTag);
            const Vector3 position = get_transform()->get_position();
            // The tag chooses the component, so an object with either tag must carry the matching
            // component itself, not on a child.
            if (touched->CompareTag(PlayerText(GameTexts::kArmedEnemyTag)))
                touched->GetComponent<Enemy>()->TakeDamage(touchDamage, attacker, 0, position, collision->get_relativeVelocity());
            else if (touched->CompareTag(PlayerText(GameTexts::kUnarmedEnemyTag)))
                touched->GetComponent<UnarmedEnemy>()->TakeDamage(touchDamage, attacker, 0, position, collision->get_relativeVelocity());
        }
        // One timer serves all contacts: of two enemies touched in the same step, the first
        // reported takes the damage and the second has to wait.
        touchTimer = 0.0f;
    }
}
