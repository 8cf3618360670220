#pragma once
// The seam to the animation module. Classes with animatable values the
// generic property path cannot reach hand it a binding object under a
// custom binding number; the module calls the binding's operations when it
// binds and plays curves. Until the module installs itself there is no
// animation: GetIAnimation is null and classes register no binding.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Matrix4x4f;
class Object;
class SharedMeshData;
struct TypeRecord;

class IAnimationBinding;

// A curve bound to an object.
struct BoundCurve
{
    Object* targetObject;
    // The entry of a custom binding the curve drives.
    uint32_t propertyIndex = 0;
    // The value inside the target for fields bound by layout.
    void* targetPtr = nullptr;
    // 0 unbound, 5 float field, 6 bool field, 7 the game object's active
    // state, 9 object-reference field; any other value is the custom binding
    // number of customBinding.
    int32_t bindType = 0;
    const IAnimationBinding* customBinding = nullptr;
    // The class an object-reference field holds.
    const TypeRecord* referencedType = nullptr;
};

// The identity of an animated value: its attribute hash, and whether the
// curve animates object references; for a clip's compiled curves also the
// hash of the bound transform path, the script of a script value, the class
// ID of the bound component class (-1 for none) and a custom binding number.
struct GenericBinding
{
    uint32_t attribute;
    bool isPPtrCurve = false;
    uint32_t path = 0;
    PPtr<Object> script = PPtr<Object>();
    int32_t typeID = -1;
    uint8_t customType = 0;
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

// A request for the bone matrices of an animator's skeleton: one matrix per
// bone, of the skeleton entry each skeleton index names. With bind poses
// each is multiplied by its bind pose; unless in world space each is made
// relative to the root skeleton entry. Output is 16-byte aligned.
struct BoneMatrixJobData
{
    Object* animator;
    const int32_t* skeletonIndices;
    int32_t rootSkeletonIndex;
    int32_t boneCount;
    // A reference is held while the request lives; null for no bind poses.
    SharedMeshData* bindPoses;
    uint8_t worldSpace;
    // 1 for skinning requests, 0 for bounds.
    uint8_t skinning;
    Matrix4x4f* output;
};

// What the animation module supplies to the object model.
class IAnimation
{
public:
    virtual ~IAnimation() = default;

    // Stores the binding at the number and records the type as bound to it.
    virtual void RegisterIAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding) = 0;

    // Bone operations; the defaults know no skeleton. The skeleton index of
    // each bone-name hash in the animator's skeleton; false when one is not
    // found.
    virtual bool BoneHashesToSkeletonIndices(Object&, const uint32_t*, int32_t, int32_t*) { return false; }
    // The fence users of the animator's pose wait for; they may replace it
    // with a fence of their own that depends on it. Null without a pose.
    virtual JobFence* GetPoseFence(Object&) { return nullptr; }
    // Fills the request's output; any thread, once the pose fence is done.
    virtual void ComputeBoneMatrices(const BoneMatrixJobData&) {}
};

// Null until the animation module installs itself.
IAnimation* GetIAnimation();
// Installs (or, with null, removes) the process-wide animation module; main
// thread, at start-up.
void SetIAnimation(IAnimation* animation);
