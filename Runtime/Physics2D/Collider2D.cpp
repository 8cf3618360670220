/*
 * Keeps a collider's Box2D fixtures in step with its fields, its transform and the body it belongs
 * to. CreateShapes is the full rebuild: it wakes touching bodies, destroys the old fixtures and
 * calls BuildShapes, which picks a body and a matrix, asks the derived class for shapes through
 * GenerateShapes and makes one fixture per shape. Offset, trigger, transform and rigid body
 * changes lead there, while material and layer changes update live fixtures. m_ShapeMatrix and
 * m_BodyScale record the last build for OnTransformChanged to compare with. Fixtures are neither
 * made nor destroyed while the world is locked in a step.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
const float kColliderDensityLimit = 1000000.0f;
const float kColliderDefaultDensity = 1.0f;
const float kColliderDefaultFriction = 0.4f;
// Offsets, scales and matrix entries closer than this count as unchanged.
const float kColliderChangeTolerance = 0.00001f;
// The square of the tolerance above, for comparing squared distances without a root.
const float kColliderChangeToleranceSquared = 1e-10f;
// Bits of the mask that comes with a transform message; one message may carry several.
const uint32_t kColliderPositionChanged = 0x1;
const uint32_t kColliderRotationChanged = 0x2;
const uint32_t kColliderScaleChanged = 0x8;
const uint32_t kColliderHierarchyChanged = 0x80;
const uint32_t kMetaUsedByComposite = 0x800000;
const uint32_t kMetaColliderOffset = 0x200000;

// The inverse of a 2D pose (rotation about Z by the angle, then the
// position) as a matrix.
Matrix4x4f InversePose2D(const Vector3f& position, float angle)
{
    // The rotation is undone after the position: p becomes R(-angle) * (p - position), so the
    // translation column is -R(-angle) * position. For position (2, 0) and a quarter turn, c is 0
    // and s is -1, the translation is (0, 2), and the world point (2, 1) maps to (1, 0).
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    Matrix4x4f inverse;
    inverse.SetIdentity();
    inverse.Get(0, 0) = c;
    inverse.Get(0, 1) = -s;
    inverse.Get(1, 0) = s;
    inverse.Get(1, 1) = c;
    inverse.Get(0, 3) = -(c * position.x - s * position.y);
    inverse.Get(1, 3) = -(s * position.x + c * position.y);
    return inverse;
}

bool MatricesWithinTolerance(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) <= kColliderChangeTolerance))
            return false;
    return true;
}

// The rigid body with a body that a collider on the game object uses now.
Rigidbody2D* FindBodiedRigidbody2D(const Collider2D& collider, const Rigidbody2D* excluded, Transform*& owner)
{
    GameObject* gameObject = collider.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    // Walks up from the collider's own transform, so the nearest match wins. A rigid body that is
    // excluded, inactive or without a Box2D body does not end the search; one further up may still
    // serve.
    for (Transform* current = transform; current != nullptr; current = current->GetParent())
    {
        GameObject* holder = current->GetGameObject();
        Rigidbody2D* body = holder != nullptr ? static_cast<Rigidbody2D*>(holder->FindComponentOfType(&TypeRecords::Rigidbody2D)) : nullptr;
        if (body != nullptr && body != excluded && holder->IsActive() && body->GetBody() != nullptr)
        {
            owner = current;
            return body;
        }
    }
    owner = nullptr;
    return nullptr;
}

// The local scale of the rigid body's own transform, or 1 on each axis without a rigid body.
// BuildShapes stores it and OnTransformChanged compares it with the current one.
Vector3f BodyScaleOf(const Rigidbody2D* rigidbody)
{
    GameObject* gameObject = rigidbody != nullptr ? rigidbody->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

Rigidbody2D* RigidbodyOfBody(b2Body* body)
{
    // Colliders on the ground body rely on the null result: callers take it to mean that there is
    // no rigid body whose mass needs a reset.
    return body != nullptr ? reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer) : nullptr;
}

void WakeOrSettleContactBody(b2Body& body)
{
    if (body.GetType() != b2_staticBody)
    {
        WakeBody2D(body);
        return;
    }
    body.SetAwake(false);
}
}

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Offset(0.0f, 0.0f)
    , m_Density(kColliderDefaultDensity)
    , m_IsTrigger(false)
    , m_UsedByEffector(false)
    , m_UsedByComposite(false)
    , m_Fixtures(kMemPhysics2D)
    , m_BodyScale(1.0f, 1.0f, 1.0f)
{
    // Identity also stands for "nothing built"; DestroyShapes returns the matrix to it.
    m_ShapeMatrix.SetIdentity();
}

Collider2D::~Collider2D() = default;

const TypeRecord* Collider2D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Collider2D::GetStaticTypeRecord()
{
    return &TypeRecords::Collider2D;
}

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Density = kColliderDefaultDensity;
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f(0.0f, 0.0f);
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_UsedByComposite = false;
}

void Collider2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // A NaN density would pass a clamp and turn an auto-mass body's mass NaN.
    m_Density = ClampFinite2D(m_Density, 0.0f, kColliderDensityLimit, kColliderDefaultDensity);
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f(0.0f, 0.0f);
    // Virtual, so each kind of collider decides; a flag loaded for a kind that cannot join a
    // composite is cleared.
    if (!CanBeUsedByComposite())
        m_UsedByComposite = false;
}

void Collider2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    if (!IsActive())
        return;
    // Unlike CreateShapes, this path does not wake touching bodies. Old fixtures have to go first,
    // because BuildShapes overwrites m_Fixtures without destroying what it held.
    if ((mode & 0xF) != 0)
    {
        if (!m_Fixtures.empty())
            DestroyShapes(kColliderRebuildInPlace2D, true);
        BuildShapes(nullptr);
    }
    if (mode == kDefaultAwakeFromLoad || (mode & 0x10) != 0)
        CreateShapes(nullptr);
}

void Collider2D::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    // The flag has to change before the build, since BuildShapes refuses a collider that is not
    // enabled.
    Behaviour::SetEnabled(enabled);
    if (enabled)
    {
        if (IsActive())
            BuildShapes(nullptr);
    }
    else
        DestroyShapes(kColliderDisabled2D, true);
}

void Collider2D::Deactivate(DeactivateMode mode)
{
    // Runs before the base class deactivates. The second argument is false when the whole game
    // object is about to be destroyed, so contact reports are then not asked to go out at once.
    DestroyShapes(kColliderDeactivated2D, mode != kWillDestroyGameObjectDeactivate);
    Behaviour::Deactivate(mode);
}

b2Body* Collider2D::GetBody() const
{
    // BuildShapes puts the fixtures on one body, so the first one answers for them all.
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

void Collider2D::GetBodyAndShapeMatrix(const Rigidbody2D* excluded, b2Body*& body, Matrix4x4f& matrix) const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    matrix.SetIdentity();
    body = GetPhysics2DGroundBody();
    if (transform == nullptr)
        return;
    const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
    // Without a rigid body the shapes go on the ground body in world space, so the whole
    // local-to-world matrix is used.
    matrix = localToWorld;
    Transform* owner = nullptr;
    const Rigidbody2D* rigidbody = FindBodiedRigidbody2D(*this, excluded, owner);
    if (rigidbody == nullptr)
        return;
    body = rigidbody->GetBody();
    Vector3f position;
    Quaternionf rotation;
    owner->GetPositionAndRotation(position, rotation);
    // On its own body the collider moves with it: no translation.
    if (owner == transform)
        position = Vector3f(0.0f, 0.0f, 0.0f);
    // World to body, then collider to world: an unrotated child at (5, 0) under a body at (3, 0)
    // gets the translation (2, 0). Just the angle about Z is undone, as a 2D body has no other
    // rotation.
    matrix = InversePose2D(position, AngleAboutZ(rotation));
    matrix *= localToWorld;
    // Zeroing the position above leaves the transform's own world translation in the product, so
    // it is cleared here. What remains is mainly scale.
    if (owner == transform)
        matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.0f;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody(bool search) const
{
    // The body that holds the fixtures comes first, as it is the one in use.
    if (Rigidbody2D* attached = RigidbodyOfBody(GetBody()))
        return attached;
    if (!search)
        return nullptr;
    // Looser than FindBodiedRigidbody2D: the nearest rigid body is returned even if it is inactive
    // or has no Box2D body yet.
    GameObject* gameObject = GetGameObject();
    for (Transform* current = gameObject != nullptr ? gameObject->FindTransform() : nullptr; current != nullptr; current = current->GetParent())
        if (GameObject* holder = current->GetGameObject())
            if (Tarvo::Component* body = holder->FindComponentOfType(&TypeRecords::Rigidbody2D))
                return static_cast<Rigidbody2D*>(body);
    return nullptr;
}

void Collider2D::GetFrictionAndBounciness(float& friction, float& bounciness) const
{
    // The first material found decides both values: the collider's own, then the rigid body's,
    // then the default from the settings. With none, friction is 0.4 and bounciness 0.
    const PhysicsMaterial2D* material = m_Material;
    if (material == nullptr)
        if (const Rigidbody2D* rigidbody = GetAttachedRigidbody(true))
            material = rigidbody->GetMaterial();
    if (material == nullptr)
        if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->m_DefaultMaterial;
    friction = material != nullptr ? material->friction : kColliderDefaultFriction;
    bounciness = material != nullptr ? material->bounciness : 0.0f;
}

bool Collider2D::BuildShapes(const Rigidbody2D* excluded)
{
    // Expects m_Fixtures to be empty, as DestroyShapes leaves it. Each early return comes before
    // any fixture is made and leaves the collider's state untouched.
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return false;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    GetBodyAndShapeMatrix(excluded, body, matrix);
    // Box2D does not allow fixtures to be created while the world is stepping.
    if (body == nullptr || body->GetWorld()->IsLocked())
        return false;
    ColliderShapeList2D shapes;
    if (!GenerateShapes(shapes, matrix) || shapes.empty())
        return false;

    b2FixtureDef definition;
    GetFrictionAndBounciness(definition.friction, definition.restitution);
    Rigidbody2D* rigidbody = RigidbodyOfBody(body);
    const bool autoMass = rigidbody != nullptr && rigidbody->m_UseAutoMass && rigidbody->m_BodyType == kRigidbodyDynamic2D;
    // The collider's own density counts just for a dynamic body with auto mass; elsewhere the
    // fixtures get 1.
    const float density = autoMass ? m_Density : kColliderDefaultDensity;
    definition.restitutionThreshold = GetPhysics2DTuning().velocityThreshold;
    definition.isSensor = m_IsTrigger;
    // Leads from a fixture back to its collider, so the fixtures must not outlive this object.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Density 0 at creation keeps the library's own mass reset away (it
    // asserts for small fixtures far from the body origin); ours follows.
    definition.density = 0.0f;
    // The slots start uninitialized, which is fine because the loop below fills each one.
    m_Fixtures.resize_uninitialized(shapes.size(), true);
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        definition.shape = &shapes[i];
        // Box2D copies the shape into the fixture, so the local list may go when this method
        // returns.
        m_Fixtures[i] = body->CreateFixture(&definition);
        m_Fixtures[i]->SetDensity(density);
    }
    if (rigidbody != nullptr)
        rigidbody->ResetMassData();
    // Recorded after a successful build, so the values describe the fixtures that exist now.
    m_ShapeMatrix = matrix;
    m_BodyScale = BodyScaleOf(rigidbody);
    return true;
}

void Collider2D::DestroyShapes(ColliderDestroyMode2D mode, bool sendNow)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (!m_Fixtures.empty())
    {
        // Fetched before the loop, because GetBody reads the first fixture and that is destroyed
        // in the first pass. The early return below also skips the contact reports and the matrix
        // reset.
        b2Body* body = GetBody();
        // Inside the step the fixtures stay, still owned by this collider.
        if (body->GetWorld()->IsLocked())
            return;
        // Pairs that still touch after the rebuild send no exit and enter.
        if (mode == kColliderRebuildInPlace2D && manager != nullptr)
            manager->EndColliderContacts(*this);
        for (b2Fixture* fixture : m_Fixtures)
        {
            // Needs a live fixture, so it runs before DestroyFixture frees it.
            EndSweptFixturePairs2D(fixture);
            body->DestroyFixture(fixture);
        }
        if (Rigidbody2D* rigidbody = RigidbodyOfBody(body))
            rigidbody->ResetMassData();
        // The pointers dangle after the loop; an empty list is how the other methods see that
        // nothing is built.
        m_Fixtures.clear_dealloc();
    }
    if (mode != kColliderRebuildInPlace2D && manager != nullptr)
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // With callbacks on disable, contacts are reported. Without them, deactivation and a
        // rebuild away from a body drop them silently, and a plain disable does neither.
        if (settings != nullptr && settings->m_CallbacksOnDisable)
            manager->ReportColliderContacts(*this, sendNow);
        else if (mode == kColliderDeactivated2D || mode == kColliderRebuildExcluding2D)
            manager->DropColliderContacts(*this);
    }
    m_ShapeMatrix.SetIdentity();
}

void Collider2D::WakeContactBodies()
{
    b2Body* body = GetBody();
    if (body == nullptr)
        return;
    // The list belongs to the body, so it also holds contacts of other colliders on it. Both sides
    // are visited because this collider's body may be either one.
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        WakeOrSettleContactBody(*edge->contact->GetFixtureA()->GetBody());
        WakeOrSettleContactBody(*edge->contact->GetFixtureB()->GetBody());
    }
}

void Collider2D::CreateShapes(const Rigidbody2D* excluded)
{
    // Waking comes first: destroying the fixtures destroys their contacts, and the touching bodies
    // could then no longer be found.
    WakeContactBodies();
    DestroyShapes(excluded != nullptr ? kColliderRebuildExcluding2D : kColliderRebuildInPlace2D, true);
    GameObject* gameObject = GetGameObject();
    if (GetEnabled() && gameObject != nullptr && gameObject->IsActive())
        BuildShapes(excluded);
    // Asks again for the body, as the build may have moved the collider to another one. With no
    // fixtures or on the ground body there is nothing to wake.
    if (Rigidbody2D* rigidbody = RigidbodyOfBody(GetBody()))
        WakeBody2D(*rigidbody->GetBody());
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    const float dx = offset.x - m_Offset.x;
    const float dy = offset.y - m_Offset.y;
    if (dx * dx + dy * dy <= kColliderChangeToleranceSquared)
        return;
    m_Offset = offset;
    CreateShapes(nullptr);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    CreateShapes(nullptr);
}

void Collider2D::SetMaterial(PPtr<PhysicsMaterial2D> material)
{
    m_Material = material;
    RefreshFixtureMaterial();
}

void Collider2D::RefreshFixtureMaterial()
{
    // Friction and bounciness change in place, so existing contacts and mass data survive. Without
    // fixtures nothing is lost, as the next build looks the material up again.
    if (m_Fixtures.empty())
        return;
    float friction = 0.0f;
    float bounciness = 0.0f;
    GetFrictionAndBounciness(friction, bounciness);
    for (b2Fixture* fixture : m_Fixtures)
    {
        fixture->SetFriction(friction);
        fixture->SetRestitution(bounciness);
    }
}

// Does nothing unless a derived collider overrides it, as the box does to fit itself to the
// outline.
void Collider2D::ApplyPolygonOutline(const Polygon2D&)
{
}

// The argument is not needed: the rebuild searches for the current body itself.
void Collider2D::OnRigidbodyChanged(Rigidbody2D&)
{
    if (GetEnabled())
        CreateShapes(nullptr);
}

void Collider2D::OnTransformChanged(uint32_t mask)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (!IsAddedToManager() || (manager != nullptr && !manager->AreTransformNotificationsEnabled()))
        return;
    if ((mask & kColliderHierarchyChanged) != 0)
    {
        GameObject* gameObject = GetGameObject();
        Rigidbody2D* now = gameObject != nullptr ? FindAttachedRigidbody2D(*gameObject, nullptr) : nullptr;
        Rigidbody2D* attached = GetAttachedRigidbody(false);
        if (now != attached)
        {
            // The old body is passed as excluded, so the rebuild cannot land on it again while it
            // still has its Box2D body. Coming from the ground body, attached is null and this is
            // an ordinary rebuild in place.
            CreateShapes(attached);
            return;
        }
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    // Computes the matrix a build would use now. When a body and its child colliders move or turn
    // about Z together, the body's inverse pose cancels the motion, so the matrix stays within
    // tolerance and the fixtures are kept.
    GetBodyAndShapeMatrix(nullptr, body, matrix);
    const Vector3f scale = BodyScaleOf(RigidbodyOfBody(body));
    const Vector3f scaleChange = scale - m_BodyScale;
    const float scaleDistanceSquared = scaleChange.x * scaleChange.x + scaleChange.y * scaleChange.y + scaleChange.z * scaleChange.z;
    if (scaleDistanceSquared <= kColliderChangeToleranceSquared && MatricesWithinTolerance(matrix, m_ShapeMatrix))
        return;
    if ((mask & (kColliderScaleChanged | kColliderPositionChanged | kColliderRotationChanged)) != 0)
        CreateShapes(nullptr);
}

void Collider2D::OnLayersChanged()
{
    if (m_Fixtures.empty())
        return;
    // Refilter makes Box2D check the contacts against the new layers without a rebuild. The body
    // is woken afterwards, and the empty check above ensures there is one.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    WakeBody2D(*GetBody());
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    const b2Vec2 worldPoint(point.x, point.y);
    // The point is in world space; TestPoint applies the body's transform itself. A collider
    // without fixtures contains no point.
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(worldPoint))
            return true;
    return false;
}

bool Collider2D::PairCanCollide(const Collider2D& collider, const Collider2D& other)
{
    // Symmetric, so the order of the two does not matter; one disabled or effector-driven collider
    // is enough to refuse the pair.
    return collider.GetEnabled() && other.GetEnabled() && !collider.m_UsedByEffector && !other.m_UsedByEffector;
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    // The call order is the stored layout, and a derived class's fields come after it. Align pads
    // after the three flags, so that the offset's floats start on a boundary.
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    transfer.Transfer(m_UsedByComposite, "m_UsedByComposite", kMetaUsedByComposite);
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset", kMetaColliderOffset);
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

namespace
{
void HandleCollider2DTransformChanged(Object* receiver, int32_t, const MessageData& data)
{
    static_cast<Collider2D*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.value.intValue));
}

void HandleCollider2DLayersChanged(Object* receiver, int32_t, const MessageData&)
{
    static_cast<Collider2D*>(receiver)->OnLayersChanged();
}

void HandleCollider2DSetPolygon(Object* receiver, int32_t, const MessageData& data)
{
    // A message without a polygon is ignored. The call is virtual, so the derived class decides
    // how it fits the outline.
    if (data.value.pointerValue != nullptr)
        static_cast<Collider2D*>(receiver)->ApplyPolygonOutline(*static_cast<const Polygon2D*>(data.value.pointerValue));
}
}

void Collider2D::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The parameter types given here have to match what the handlers read from the payload: an
    // integer mask, nothing, and a polygon pointer.
    handler.RegisterMessageCallback(TypeRecords::Collider2D, EngineMessages::OnTransformChanged, &HandleCollider2DTransformChanged, &TypeRecords::Int);
    handler.RegisterMessageCallback(TypeRecords::Collider2D, EngineMessages::OnLayersChanged, &HandleCollider2DLayersChanged, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Collider2D, EngineMessages::OnSetPolygon2D, &HandleCollider2DSetPolygon, &TypeRecords::Polygon2D);
}

void RegisterCollider2DClass()
{
    // Sets hooks but no factory, unlike the box collider's registration, which supplies both.
    SetClassHooks(TypeRecords::Collider2D, nullptr, &Collider2D::InitializeClass, nullptr);
}
