#pragma once
// The controllers' objects. Only the layer's own sources include this header.
#include "Runtime/Physics/Library/Controller.h"
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{

struct ControllerManagerImpl;

struct ControllerImpl final : Controller
{
    ControllerManagerImpl* manager = nullptr;
    CapsuleControllerDesc desc;
    ExtendedVec3 position;
    RigidDynamic* actor = nullptr;
    Shape* proxy = nullptr;

    // The capsule the moves sweep: grown by the contact offset.
    Geometry SweepGeometry() const { return Geometry::Capsule(desc.radius + desc.contactOffset, 0.5f * desc.height); }
    // The capsule other controllers meet.
    Geometry BodyGeometry() const { return Geometry::Capsule(desc.radius, 0.5f * desc.height); }
    Geometry ProxyGeometry() const { return Geometry::Capsule(desc.radius * desc.scaleCoeff, 0.5f * desc.height * desc.scaleCoeff); }
    Pose PoseAt(const ExtendedVec3& at) const;
};

struct ControllerManagerImpl final : ControllerManager
{
    Scene* scene = nullptr;
    btAlignedObjectArray<ControllerImpl*> controllers;

    bool IsProxy(const Shape* shape) const;
};

// Sends the proxy to the controller's position by kinematic target.
void FollowController(ControllerImpl& controller);

inline ControllerImpl& Impl(Controller& controller) { return static_cast<ControllerImpl&>(controller); }
inline const ControllerImpl& Impl(const Controller& controller) { return static_cast<const ControllerImpl&>(controller); }

}
