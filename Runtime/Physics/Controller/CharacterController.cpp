/*
 * Drives a capsule-shaped character through the physics library's controller instead of a rigid
 * body. Create builds the controller from the serialized settings and takes its shape as the
 * collider's own; size, scale and position changes are then passed on to the live controller. Move
 * sweeps the capsule, reports the hits to the GameObject's handlers and writes the resulting
 * position back to the transform. Root motion adds gravity through a fall speed kept between calls
 * and then goes through Move. Handlers may remove the controller in the middle of a move, so
 * m_Controller is tested again after each one.
 */
#include "Runtime/Physics/Controller/CharacterController.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/ScriptCollision.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
const float kControllerSmallestExtent = 1e-5f;
const float kControllerPi = 3.14159265358979f;
const uint32_t kControllerMaskPosition = 0x1;
const uint32_t kControllerMaskScale = 0x8;

// The cast relies on the registration in InitializeClass, which ties this callback to
// CharacterController receivers and RootMotionData payloads. A message without a payload is
// ignored.
void HandleControllerRootMotion(Object* receiver, int32_t, const MessageData& data)
{
    if (data.value.pointerValue != nullptr)
        static_cast<CharacterController*>(receiver)->ApplyBuiltinRootMotion(*static_cast<RootMotionData*>(data.value.pointerValue));
}

PhysicsLib::ExtendedVec3 ToExtended(const Vector3f& v)
{
    return PhysicsLib::ExtendedVec3{v.x, v.y, v.z};
}
}

// A last move time of 0 stands for no move yet. Reset restores only the serialized settings and
// leaves the fall speed, velocity and move time as they are.
CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode)
    , m_MinMoveDistance(0.001f)
    , m_SkinWidth(0.08f)
    , m_SlopeLimit(45.0f)
    , m_StepOffset(0.3f)
    , m_Height(2.0f)
    , m_Radius(0.3f)
    , m_Center(0.0f, 0.0f, 0.0f)
    , m_DetectCollisions(true)
    , m_Controller(nullptr)
    , m_FallSpeed(0.0f)
    , m_Velocity(0.0f, 0.0f, 0.0f)
    , m_CollisionFlags(0)
    , m_LastMoveTime(0.0)
{
}

CharacterController::~CharacterController() = default;

const TypeRecord* CharacterController::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* CharacterController::GetStaticTypeRecord()
{
    return &TypeRecords::CharacterController;
}

void CharacterController::Reset()
{
    Collider::Reset();
    m_MinMoveDistance = 0.001f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CharacterController::ContextualReset()
{
    Collider::ContextualReset();
    GameObject* gameObject = GetGameObject();
    RendererBoundsModule* renderers = GetRendererBoundsModule();
    Tarvo::Component* renderer = gameObject != nullptr ? gameObject->FindComponentOfType(&TypeRecords::Renderer) : nullptr;
    if (renderers == nullptr || renderer == nullptr)
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
        return;
    }
    const AABB bounds = renderers->GetLocalBounds(*renderer);
    // The reach is measured from the local origin and not from the bounds' centre, which is not
    // copied to m_Center here. Bounds centred at (0, 1, 0) with extents (0.5, 1, 0.25) give radius
    // 0.5 and height 2 * (1 + 1) = 4.
    SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
    SetHeight(2.0f * (bounds.m_Center.y + bounds.m_Extent.y));
}

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    const GameObject* gameObject = GetGameObject();
    // Built before the base's awake, so the shape already has the loaded values when the base
    // runs.
    if (gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
    Collider::AwakeAfterLoad(mode);
}

// The flag ends up false whatever is passed; asking for true also logs an error.
void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorString("A Character Controller cannot be a trigger.", GetInstanceID());
    m_IsTrigger = false;
}

Vector3f CharacterController::GetWorldCenter() const
{
    const Transform* transform = GetTransformOf(const_cast<CharacterController*>(this));
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

// Returns the library's measures: height is the cylinder between the two caps, not the full
// height. The defaults at scale 1 give radius 0.3 and height 2 - 2 * 0.3 = 1.4. The radius follows
// the larger of the x and z scales, the height the y scale. When the caps alone use up the full
// height, the cylinder stays at the smallest extent, so both results are always positive.
void CharacterController::GetGlobalExtents(float& radius, float& height) const
{
    const Transform* transform = GetTransformOf(const_cast<CharacterController*>(this));
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kControllerSmallestExtent);
    height = std::max(std::fabs(m_Height * scale.y), kControllerSmallestExtent) - 2.0f * radius;
    if (height < kControllerSmallestExtent)
        height = kControllerSmallestExtent;
}

AABB CharacterController::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius, height;
    GetGlobalExtents(radius, height);
    // Half the cylinder plus one cap: 0.3 + 0.5 * 1.4 = 1 for the defaults, half the full height
    // of 2. The capsule stays upright, so the transform's rotation does not enter the extents.
    return AABB(GetWorldCenter(), Vector3f(radius, radius + 0.5f * height, radius));
}

void CharacterController::Create(const Rigidbody*)
{
    PhysicsLib::CapsuleControllerDesc desc;
    desc.position = ToExtended(GetWorldCenter());
    desc.upDirection = Vector3f(0.0f, 1.0f, 0.0f);
    // The library wants the cosine of the limit: 45 degrees become about 0.707. Above 90 degrees
    // the cosine would be negative and is held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit * 2.0f * kControllerPi / 360.0f));
    desc.invisibleWallHeight = 0.0f;
    desc.maxJumpHeight = 0.0f;
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = 10.0f;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.reportCallback = &GetControllerHitReport();
    desc.nonWalkableMode = PhysicsLib::kNonWalkablePreventClimbing;
    desc.material = GetDefaultPhysicsMaterial();
    desc.userData = this;
    GetGlobalExtents(desc.radius, desc.height);
    desc.climbingMode = PhysicsLib::kClimbingConstrained;

    // Also sets m_Controller to null, so the null test further down catches both a refused
    // description and a failed creation.
    ReleaseShape();
    // Without physics there is nothing to build and nothing to explain.
    PhysicsLib::ControllerManager* manager = GetControllerManager();
    if (manager == nullptr)
        return;
    if (desc.isValid())
        m_Controller = manager->createController(desc);
    if (m_Controller == nullptr)
    {
        // CheckParameters logs what is wrong with the settings. Only when it finds nothing is the
        // failure reported as unexplained.
        if (CheckParameters())
            ErrorString("Uncaught error", GetInstanceID());
        return;
    }
    PhysicsLib::Shape* shape = nullptr;
    m_Controller->getActor()->getShapes(&shape, 1, 0);
    m_Shape = shape;
    // Leads from the library's shape back to this collider.
    m_Shape->setUserData(this);
    UpdateLayerFilterData();
    SetCollisionsDisabled(!m_DetectCollisions);
    // Move passes m_ContactFilter to the library's queries, so the filter must know the
    // controller's own shape. ForgetController clears it together with the shape.
    m_ContactFilter.ownShape = m_Shape;
}

// Logs every broken rule instead of stopping at the first, and returns true only if none was
// found. It changes no setting.
bool CharacterController::CheckParameters()
{
    bool result = true;
    if (m_SlopeLimit > 90.0f)
    {
        ErrorString("Slope Limit must be smaller than 90 degrees.", GetInstanceID());
        result = false;
    }
    if (m_SlopeLimit < 0.0f)
    {
        WarningString("Slope Limit should be positive or zero, clamping to zero.", GetInstanceID());
        result = false;
    }
    if (m_SkinWidth <= 0.0f)
    {
        ErrorString("Skin Width must be positive.", GetInstanceID());
        result = false;
    }
    if (m_StepOffset <= 0.0f)
    {
        ErrorString("Step Offset must be positive.", GetInstanceID());
        result = false;
    }
    float radius, height;
    GetGlobalExtents(radius, height);
    // The step is compared with the full height of the capsule, cylinder plus two caps: 1.4 + 2 *
    // 0.3 = 2 for the defaults.
    if (m_StepOffset > height + 2.0f * radius)
    {
        ErrorString(Format("Step Offset must be less or equal to %g + %g * 2", double(height), double(radius)).c_str(), GetInstanceID());
        return false;
    }
    return result;
}

void CharacterController::ReleaseShape()
{
    if (m_Controller != nullptr)
        m_Controller->release();
    ForgetController();
}

// Drops the pointers without releasing anything, so the controller must already have been released
// or be owned by someone else. The three go together: m_Shape belongs to the controller and the
// filter refers to that shape.
void CharacterController::ForgetController()
{
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_ContactFilter.ownShape = nullptr;
}

// Without a controller the stored sizes simply wait, and Create reads them through the same
// GetGlobalExtents. Both values are set each time because a new radius changes the cylinder's
// height too.
void CharacterController::ResizeController()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetGlobalExtents(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ResizeController();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ResizeController();
}

void CharacterController::ScaleChanged()
{
    ResizeController();
}

void CharacterController::TransformChanged(uint32_t mask)
{
    if (m_Controller == nullptr)
        return;
    // The size is brought up to date before the position, so a change of both places the capsule
    // with its new extents.
    if ((mask & kControllerMaskScale) != 0)
        ResizeController();
    if ((mask & kControllerMaskPosition) != 0)
    {
        m_Controller->setPosition(ToExtended(GetWorldCenter()));
        // Being placed somewhere else ends a fall; the next root motion starts again from speed 0.
        m_FallSpeed = 0.0f;
    }
}

// Returns false when a handler took the controller away, and the caller must then leave its
// remaining state alone.
bool CharacterController::SendControllerColliderHits()
{
    // Taken whole: a handler's own move records into the emptied list.
    dynamic_array<ControllerHitRecord> records(kMemTempAlloc);
    records = GetControllerHitReport().Records();
    GetControllerHitReport().Records().clear();
    DisallowImmediateDestroyScope disallow;
    for (const ControllerHitRecord& record : records)
    {
        MessageData data = {};
        data.type = EngineMessages::OnControllerColliderHit.parameterType;
        data.scriptObject = BuildScriptControllerColliderHit(*this, record);
        if (GameObject* gameObject = GetGameObject())
            gameObject->SendComponentMessage(EngineMessages::OnControllerColliderHit, data);
        // A handler disabled or destroyed the controller: the rest is dropped.
        if (m_Controller == nullptr)
            return false;
    }
    return true;
}

// Returns the library's collision flags, or 0 without a controller. The position before the sweep
// is kept because the velocity comes from the distance actually covered, not from the one asked
// for.
uint8_t CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    const PhysicsLib::ExtendedVec3 before = m_Controller->getPosition();
    m_Controller->invalidateCache();
    const PhysicsLib::FilterData filterData = m_Shape->getQueryFilterData();
    PhysicsLib::ControllerFilters filters;
    filters.filterData = &filterData;
    filters.filterCallback = &m_ContactFilter;
    filters.filterFlags = PhysicsLib::kQueryStatic | PhysicsLib::kQueryDynamic | PhysicsLib::kQueryPreFilter;
    filters.cctFilterCallback = &GetControllerFilterCallback();
    const TimeManager* time = GetTimeManager();
    const double now = time != nullptr ? time->GetFixedTime() : 0.0;
    // Fixed time since the last move: moves at 1.00 and 1.02 pass 0.02, and a second move within
    // the same fixed step passes 0. The first move has nothing to measure from and passes 0 as
    // well.
    const float elapsed = m_LastMoveTime > 0.0 ? float(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;
    const uint8_t flags = m_Controller->move(displacement, m_MinMoveDistance, elapsed, filters);

    // The controller may be gone now, so the flags are returned without touching m_Controller
    // again, and neither the stored state nor the transform is updated.
    if (!SendControllerColliderHits())
        return flags;

    m_CollisionFlags = flags;
    // Landing ends the fall. Otherwise gravity would keep adding up while the character stands,
    // and stepping off an edge would start at that speed.
    if ((flags & PhysicsLib::kControllerCollisionDown) != 0 && m_FallSpeed < 0.0f)
        m_FallSpeed = 0.0f;
    const PhysicsLib::ExtendedVec3 after = m_Controller->getPosition();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    // Moving 0.1 with an inverse delta of 50 gives a speed of 5. Without a time manager the
    // velocity is zero.
    m_Velocity = Vector3f(float(after.x - before.x), float(after.y - before.y), float(after.z - before.z)) * inverseDelta;

    Transform* transform = GetTransformOf(this);
    if (transform == nullptr)
        return flags;
    // Not moved back by its own transform message.
    MessageHandler& handler = GetMessageHandler();
    const uint32_t typeIndex = TypeRecords::CharacterController.runtimeTypeIndex;
    // The fall speed is at stake too, since TransformChanged sets it to 0 on a position change.
    // The callback is switched off for the whole class, so it has to be switched on again right
    // after SetPosition, with no return in between.
    handler.SetMessageCallbackEnabled(typeIndex, EngineMessages::OnTransformChanged, false);
    const Vector3f position = transform->GetPosition();
    const Vector3f target(float(after.x), float(after.y), float(after.z));
    // The controller's position is that of the capsule's centre, so the centre's offset from the
    // transform is taken off. With m_Center (0, 1, 0), no rotation and scale 1, a target of (0, 1,
    // 2) puts the transform at (0, 0, 2).
    transform->SetPosition(target - (GetWorldCenter() - position));
    handler.SetMessageCallbackEnabled(typeIndex, EngineMessages::OnTransformChanged, true);
    return flags;
}

void CharacterController::ApplyBuiltinRootMotion(RootMotionData& motion)
{
    // A disabled controller leaves didApply untouched and gathers no fall speed.
    if (!m_Enabled)
        return;
    const TimeManager* time = GetTimeManager();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Gathered even at weight 0, until a landing or a placement clears it.
    m_FallSpeed += deltaTime * (manager != nullptr ? manager->m_Gravity.y : 0.0f);
    const float weight = std::clamp(motion.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = motion.deltaPosition;
    // Blends falling with the animation's own vertical motion. With a fall speed of -2, a delta of
    // 0.02, weight 0.5 and an animated rise of 0.1 the result is -0.02 + 0.05 = 0.03.
    displacement.y = deltaTime * m_FallSpeed * weight + motion.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    if (Transform* transform = GetTransformOf(this))
        transform->SetRotation(motion.targetRotation);
    motion.didApply = true;
}

// The calls follow the stored order, base fields first. The fall speed, velocity and collision
// flags are not stored.
template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    transfer.Transfer(m_StepOffset, "m_StepOffset");
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
    if constexpr (TransferFunction::kIsReading)
    {
        // Data of version 1 may hold larger limits: 60 loads as 45, while 30 stays. The clamp
        // exists only in the reading instantiations, so writing never alters the field.
        if (transfer.IsVersionSmallerOrEqual(1))
            m_SlopeLimit = std::min(m_SlopeLimit, 45.0f);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

void CharacterController::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(
        TypeRecords::CharacterController, EngineMessages::OnAnimatorMoveBuiltin, &HandleControllerRootMotion, &TypeRecords::RootMotionData);
}

void RegisterCharacterControllerClass()
{
    SetClassFactory(TypeRecords::CharacterController, &ObjectFactoryOf<CharacterController>, sizeof(CharacterController));
    // InitializeClass is handed over as a hook, and the root motion callback is registered only
    // once that hook runs.
    SetClassHooks(TypeRecords::CharacterController, nullptr, &CharacterController::InitializeClass, nullptr);
}
