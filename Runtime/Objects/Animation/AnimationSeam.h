#pragma once
// The seam to the animation module. Classes with animatable values the
// generic property path cannot reach hand it a binding object under a
// custom binding number; the module calls the binding's operations when it
// binds and plays curves. Until the module installs itself there is no
// animation: GetIAnimation is null and classes register no binding.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class Object;
struct TypeRecord;

// A curve bound to an object.
struct BoundCurve
{
    Object* targetObject;
    // The entry of a custom binding the curve drives.
    uint32_t propertyIndex = 0;
};

// The identity of an animated value: its attribute hash, and whether the
// curve animates object references.
struct GenericBinding
{
    uint32_t attribute;
    bool isPPtrCurve = false;
};

// A custom binding's operations, in the module's call order.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;

    virtual float GetFloatValue(const BoundCurve& bind) const = 0;
    virtual void SetFloatValue(const BoundCurve& bind, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bind) const = 0;
    // True when the binding animates the attribute path; fills the binding.
    virtual bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const = 0;
    // The value type the binding animates, or null.
    virtual const TypeRecord* GetBindingType(const GenericBinding& binding) const = 0;
    virtual core::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const = 0;
    virtual core::string CurveAttributeToSerializedPath(const GenericBinding& binding) const = 0;
    // Bindings whose entries depend on the target object: the value type
    // bound on target and the index the bound curve keeps, or null. The
    // defaults bind nothing and name no path.
    virtual const TypeRecord* BindCurve(Object&, const GenericBinding&, uint32_t&) const { return nullptr; }
    virtual core::string BoundCurveToSerializedPath(const BoundCurve&) const { return core::string(); }
};

// What the animation module supplies to the object model.
class IAnimation
{
public:
    virtual ~IAnimation() = default;

    // Stores the binding at the number and records the type as bound to it.
    virtual void RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding) = 0;
};

// Null until the animation module installs itself.
IAnimation* GetIAnimation();
// Installs (or, with null, removes) the process-wide animation module; main
// thread, at start-up.
void SetIAnimation(IAnimation* animation);
