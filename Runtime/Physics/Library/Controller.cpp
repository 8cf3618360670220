// Controllers and their manager: descriptions, proxies and accessors.
#include <cmath>
#include "Runtime/Physics/Library/ControllerInternal.h"

namespace PhysicsLib
{
namespace
{
// Turns the layer's X-axis capsule upright.
const Quaternionf kUprightCapsule(0.0f, 0.0f, 0.70710678f, 0.70710678f);

bool IsControllerValueNonNegative(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

// The pose comes from the controller's stored position, so callers store the new one first.
// setPosition teleports; a move goes by kinematic target.
void PlaceProxy(ControllerImpl& controller, bool teleport)
{
    const Pose pose = controller.PoseAt(controller.position);
    if (teleport)
        controller.actor->setGlobalPose(pose);
    else
        controller.actor->setKinematicTarget(pose);
}

// Reads the description, so the setters store the new size first. With radius 0.5, height 2 and
// scale 0.8, the proxy gets radius 0.4 and half height 0.8.
void ResizeProxy(ControllerImpl& controller)
{
    controller.proxy->setGeometry(controller.ProxyGeometry());
}

// Leaves the manager's list alone: the caller must take the controller out or clear the list,
// which would otherwise keep a dangling pointer.
void DestroyController(ControllerImpl* controller)
{
    controller->actor->release();
    DeleteObject(controller);
}
}

Pose ControllerImpl::PoseAt(const ExtendedVec3& at) const
{
    // The rotation is a quarter turn about Z, carrying the capsule's X axis onto Y. The position
    // is narrowed to float, so far from the origin the pose is coarser than the stored position.
    return Pose{kUprightCapsule, Vector3f(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z))};
}

bool ControllerManagerImpl::IsProxy(const Shape* shape) const
{
    for (int i = 0; i < controllers.size(); ++i)
        if (controllers[i]->proxy == shape)
            return true;
    return false;
}

bool CapsuleControllerDesc::isValid() const
{
    // A default description fails, since its material is null and its size zero. The step may not
    // exceed the whole capsule: radius 0.1 and height 0.2 give 0.4, so the default step of 0.5 is
    // refused.
    return IsControllerValueNonNegative(scaleCoeff) && std::isfinite(volumeGrowth) && volumeGrowth >= 1.0f && IsControllerValueNonNegative(density)
        && IsControllerValueNonNegative(slopeLimit) && IsControllerValueNonNegative(stepOffset) && std::isfinite(contactOffset) && contactOffset > 0.0f
        && material != nullptr && std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height > 0.0f
        && stepOffset <= height + 2.0f * radius && std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

ControllerManager* CreateControllerManager(Scene& scene)
{
    ControllerManagerImpl* manager = NewObject<ControllerManagerImpl>("ControllerManager");
    if (manager != nullptr)
        manager->scene = &scene;
    return manager;
}

Controller* ControllerManager::createController(const CapsuleControllerDesc& desc)
{
    ControllerManagerImpl& self = static_cast<ControllerManagerImpl&>(*this);
    Physics* physics = GetPhysicsObject();
    if (!desc.isValid() || physics == nullptr)
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "ControllerManager::createController: invalid description.");
        return nullptr;
    }
    ControllerImpl* controller = NewObject<ControllerImpl>("Controller");
    if (controller == nullptr)
        return nullptr;
    controller->manager = &self;
    // Stored before the proxy is made, because ProxyGeometry reads the size and scale from it.
    controller->desc = desc;
    controller->position = desc.position;
    controller->actor = physics->createRigidDynamic(controller->PoseAt(desc.position));
    controller->proxy = controller->actor != nullptr ? controller->actor->createShape(controller->ProxyGeometry(), *desc.material) : nullptr;
    // Covers both failures, no actor and no shape. Neither the scene nor the list holds anything
    // yet, so releasing the actor and deleting the controller undoes it all.
    if (controller->proxy == nullptr)
    {
        if (controller->actor != nullptr)
            controller->actor->release();
        DeleteObject(controller);
        return nullptr;
    }
    // Set before the actor enters the scene, so the scene does not receive it as a freely moving
    // body.
    controller->actor->setRigidBodyFlag(kRigidBodyKinematic, true);
    self.scene->addActor(*controller->actor);
    self.controllers.push_back(controller);
    return controller;
}

uint32_t ControllerManager::getNbControllers() const
{
    return static_cast<uint32_t>(static_cast<const ControllerManagerImpl&>(*this).controllers.size());
}

Controller* ControllerManager::getController(uint32_t index) const
{
    const ControllerManagerImpl& self = static_cast<const ControllerManagerImpl&>(*this);
    // Indices follow creation order and shift down when an earlier controller is released. An
    // index past the end gives null.
    return index < static_cast<uint32_t>(self.controllers.size()) ? self.controllers[static_cast<int>(index)] : nullptr;
}

void ControllerManager::release()
{
    ControllerManagerImpl& self = static_cast<ControllerManagerImpl&>(*this);
    // DestroyController does not touch the list, so the index stays right. Controller::release
    // would shorten the list during the loop.
    for (int i = 0; i < self.controllers.size(); ++i)
        DestroyController(self.controllers[i]);
    self.controllers.clear();
    DeleteObject(&self);
}

ExtendedVec3 Controller::getPosition() const { return Impl(*this).position; }
void Controller::invalidateCache() {}
RigidDynamic* Controller::getActor() const { return Impl(*this).actor; }
float Controller::getRadius() const { return Impl(*this).desc.radius; }
float Controller::getHeight() const { return Impl(*this).desc.height; }
float Controller::getContactOffset() const { return Impl(*this).desc.contactOffset; }
float Controller::getStepOffset() const { return Impl(*this).desc.stepOffset; }
void* Controller::getUserData() const { return Impl(*this).desc.userData; }

bool Controller::setPosition(const ExtendedVec3& position)
{
    ControllerImpl& self = Impl(*this);
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Controller::setPosition: the position is not finite.");
        return false;
    }
    self.position = position;
    PlaceProxy(self, true);
    return true;
}

void Controller::setRadius(float radius)
{
    ControllerImpl& self = Impl(*this);
    if (!(std::isfinite(radius) && radius > 0.0f))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Controller::setRadius: invalid radius.");
        return;
    }
    self.desc.radius = radius;
    ResizeProxy(self);
}

void Controller::setHeight(float height)
{
    ControllerImpl& self = Impl(*this);
    if (!(std::isfinite(height) && height > 0.0f))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Controller::setHeight: invalid height.");
        return;
    }
    // The centre stays put, so the bottom moves: with centre y 1.5 and radius 0.5, going from
    // height 2 to 1 lifts it from 0 to 0.5.
    self.desc.height = height;
    ResizeProxy(self);
}

void Controller::release()
{
    ControllerImpl& self = Impl(*this);
    // Taken off the list while the object still exists. The others keep their order, and the
    // caller's pointer is invalid afterwards.
    RemoveKeepingOrder(self.manager->controllers, &self);
    DestroyController(&self);
}

// Used by moves: the proxy follows the controller by kinematic target.
void FollowController(ControllerImpl& controller)
{
    PlaceProxy(controller, false);
}

}
