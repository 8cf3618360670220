/*
 * Turns the library's callbacks during a controller move into engine terms: contacts become
 * records of the component that was hit, and the two filters decide what a controller may pass
 * through. Every path back to a component goes through the user data of a library controller or
 * shape. The filters share one test of layers and ignored pairs, so controllers and ordinary
 * colliders follow the same matrix. The file also holds the single controller manager, which needs
 * a physics scene to be created.
 */
#include "Runtime/Physics/Controller/ControllerCallbacks.h"

#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Controller/CharacterController.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"

namespace
{
// The layer is read from the low byte of a filter word, giving 0 to 255.
const uint32_t kControllerLayerByte = 0xFF;

PhysicsLib::ControllerManager* s_ControllerManager = nullptr;

CharacterController* ComponentOf(const PhysicsLib::Controller& controller)
{
    return static_cast<CharacterController*>(controller.getUserData());
}

// Without a physics manager nothing counts as ignored, so collisions stay on.
bool LayersOrPairIgnored(const PhysicsLib::FilterData& a, const PhysicsLib::FilterData& b)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return false;
    return manager->GetIgnoreLayerCollision(int32_t(a.word0 & kControllerLayerByte), int32_t(b.word0 & kControllerLayerByte))
        || manager->IsPairIgnored(a, b);
}

// Gives null when the controller has no actor or the actor has no shape; callers have to check.
PhysicsLib::Shape* FirstShapeOf(const PhysicsLib::Controller& controller)
{
    PhysicsLib::Shape* shape = nullptr;
    if (PhysicsLib::RigidDynamic* actor = controller.getActor())
        actor->getShapes(&shape, 1, 0);
    return shape;
}
}

// The receiver test runs before a record is built, so moves of GameObjects that nobody listens to
// add nothing to the list.
void ControllerHitReport::Append(const PhysicsLib::Controller& controller, Collider* collider, const PhysicsLib::ExtendedVec3& point,
    const Vector3f& normal, const Vector3f& direction, float length)
{
    CharacterController* moving = ComponentOf(controller);
    GameObject* gameObject = moving != nullptr ? moving->GetGameObject() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(EngineMessages::OnControllerColliderHit))
        return;
    ControllerHitRecord record;
    record.collider = collider;
    // The library reports the point in double precision; the record narrows it to float.
    record.point = Vector3f(float(point.x), float(point.y), float(point.z));
    record.normal = normal;
    record.moveDirection = direction;
    record.moveLength = length;
    m_Records.push_back(record);
}

void ControllerHitReport::onShapeHit(const PhysicsLib::ControllerShapeHit& hit)
{
    // A shape without user data still yields a record, with a null collider, so readers of the
    // records must allow for that.
    Collider* collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->getUserData()) : nullptr;
    Append(*hit.controller, collider, hit.worldPos, hit.worldNormal, hit.dir, hit.length);
}

void ControllerHitReport::onControllerHit(const PhysicsLib::ControllersHit& hit)
{
    // The other controller's component is itself a Collider, so it is recorded like any other hit.
    Append(*hit.controller, ComponentOf(*hit.other), hit.worldPos, hit.worldNormal, hit.dir, hit.length);
}

// False lets the two pass through each other. The GameObjects' layers are asked first, which works
// even when a controller has no shape; the shapes' filter data then adds the ignored pairs.
bool ControllerFilterCallback::filter(const PhysicsLib::Controller& a, const PhysicsLib::Controller& b)
{
    const CharacterController* first = ComponentOf(a);
    const CharacterController* second = ComponentOf(b);
    const GameObject* firstObject = first != nullptr ? first->GetGameObject() : nullptr;
    const GameObject* secondObject = second != nullptr ? second->GetGameObject() : nullptr;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && firstObject != nullptr && secondObject != nullptr
        && manager->GetIgnoreLayerCollision(firstObject->GetLayer(), secondObject->GetLayer()))
        return false;
    const PhysicsLib::Shape* firstShape = FirstShapeOf(a);
    const PhysicsLib::Shape* secondShape = FirstShapeOf(b);
    // With no filter data to compare, the pair collides.
    if (firstShape == nullptr || secondShape == nullptr)
        return true;
    return !LayersOrPairIgnored(firstShape->getQueryFilterData(), secondShape->getQueryFilterData());
}

PhysicsLib::QueryHitType ControllerContactFilter::preFilter(const PhysicsLib::FilterData& queryData, const PhysicsLib::Shape* shape,
    const PhysicsLib::RigidActor*, uint32_t&)
{
    // The controller's own capsule surrounds the start of every sweep and would block it at once.
    if (shape == ownShape)
        return PhysicsLib::kQueryHitNone;
    if (shape == nullptr)
        return PhysicsLib::kQueryHitBlock;
    if (LayersOrPairIgnored(queryData, shape->getQueryFilterData()))
        return PhysicsLib::kQueryHitNone;
    const Collider* hit = static_cast<const Collider*>(shape->getUserData());
    const Collider* own = ownShape != nullptr ? static_cast<const Collider*>(ownShape->getUserData()) : nullptr;
    const Transform* ownTransform = own != nullptr ? GetTransformOf(const_cast<Collider*>(own)) : nullptr;
    // Climbs from the hit collider's Transform to the root and skips the hit if it meets the
    // controller's. For a hand below an arm below the walker it visits hand, arm, walker and then
    // gives up the hit. Other colliders on the same GameObject match at the first step, while a
    // collider on the controller's parent still blocks.
    for (const Transform* at = hit != nullptr ? GetTransformOf(const_cast<Collider*>(hit)) : nullptr; at != nullptr && ownTransform != nullptr;
         at = at->GetParent())
        if (at == ownTransform)
            return PhysicsLib::kQueryHitNone;
    return PhysicsLib::kQueryHitBlock;
}

ControllerHitReport& GetControllerHitReport()
{
    static ControllerHitReport s_Report;
    return s_Report;
}

ControllerFilterCallback& GetControllerFilterCallback()
{
    static ControllerFilterCallback s_Filter;
    return s_Filter;
}

void CreateControllerManager()
{
    // Repeated calls keep the existing manager, and a call without a scene does nothing, so it can
    // be made again once there is one.
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (s_ControllerManager == nullptr && scene != nullptr)
        s_ControllerManager = PhysicsLib::CreateControllerManager(*scene);
}

void ReleaseControllerManager()
{
    if (s_ControllerManager == nullptr)
        return;
    // Components drop their pointers before the release, or they would keep pointing at freed
    // controllers. The loop runs by index over the live list, so ForgetController must not remove
    // entries from it.
    for (uint32_t i = 0; i < s_ControllerManager->getNbControllers(); ++i)
        if (CharacterController* component = ComponentOf(*s_ControllerManager->getController(i)))
            component->ForgetController();
    s_ControllerManager->release();
    s_ControllerManager = nullptr;
}

PhysicsLib::ControllerManager* GetControllerManager()
{
    return s_ControllerManager;
}
