#pragma once
// The animation set of an animator bound to its own transform hierarchy:
// per transform binding of the set the transform it drives, per float and
// object-reference binding the bound property (through the binding cache),
// the layout of the animator's values with their defaults read from the
// scene, and the writes of evaluated values back to the scene. Transform
// bindings whose clips only ever hold the value the scene already has can be
// dropped from the end. A bound object that is destroyed leaves the
// bindings; later writes skip it. Main thread.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"

class Transform;
struct AnimationSetBindings;
struct ExposedTransforms;

// The transform binding kinds, as a set's binding attribute.
enum AnimatorTransformKind : int32_t
{
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3,
    kBindEulerRotation = 4
};

struct AnimatorTransformBinding
{
    int32_t kind;
    // Null when no transform has the path, or it was destroyed.
    Transform* transform;
};

struct ControllerValueBinding
{
    // The set's layout without the dropped transform bindings.
    motus::ValueArrayConstant* valueConstant = nullptr;
    // The bound properties as the scene held them when bound.
    motus::ValueArray* defaultValues = nullptr;
    // Per avatar node the value slot of each kind that drives it (-1 none).
    uint32_t nodeCount = 0;
    motus::SkeletonValueBinding* nodeSlots = nullptr;
};

struct AnimatorBindings
{
    uint32_t transformBindingCount = 0;
    AnimatorTransformBinding* transformBindings = nullptr;
    uint32_t floatCurveCount = 0;
    BoundCurve* floatCurves = nullptr;
    uint32_t pptrCurveCount = 0;
    BoundCurve* pptrCurves = nullptr;
    // The transform change bits the writes cause: 3, or 11 with a scale.
    int32_t changeMask = 0;
    ControllerValueBinding* valueBinding = nullptr;
    // The constant transform bindings could be dropped and all were.
    bool allKept = false;
    // The per-kind slot of the binding that drives the animator's own
    // transform, -1 for none.
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    // Without a transform hierarchy: per exposed transform whether a scale
    // curve drives its node's chain, so its scale is written too.
    uint32_t exposedCount = 0;
    uint8_t* exposedScaleFlags = nullptr;
};

// Binds set to the transforms under root (paths from root) and to their
// components. With allowConstantOptimization the trailing constant
// transform bindings whose constants equal the scene are dropped. Transforms
// the avatar's human drives stay unbound. Null when the allocator fails.
AnimatorBindings* CreateAnimatorBindings(const AnimationSetBindings& set, Transform& root, const motus::AvatarConstant& avatar,
    bool allowConstantOptimization, motus::memory::Allocator& allocator);
// For an animator without a transform hierarchy: no transform is bound,
// the transform curves drive the avatar nodes of their paths, and the
// property curves bind on the objects under root that stand for those
// nodes. With allowConstantOptimization the trailing constant transform
// bindings that equal the avatar's default pose are dropped.
AnimatorBindings* CreateOptimizedAnimatorBindings(const AnimationSetBindings& set, Transform& root, const motus::AvatarConstant& avatar,
    const ExposedTransforms& exposed, bool allowConstantOptimization, motus::memory::Allocator& allocator);
// Removes the destroy handlers, then frees; null is ignored.
void DestroyAnimatorBindings(AnimatorBindings* bindings, motus::memory::Allocator& allocator);

// The number of the set's transform bindings to keep: the first constant
// one's index, raised past every constant one whose value differs from
// its transform's by more than 1e-5 in a component.
int32_t FindLastAnimatedBinding(const AnimationSetBindings& set, const AnimatorTransformBinding* transforms);
// The same against the avatar's default pose at each binding's node (-1
// none); Euler constants are compared in radians.
int32_t FindLastAnimatedBinding(const AnimationSetBindings& set, const motus::AvatarConstant& avatar, const int32_t* nodes);

// Every bound transform but skip takes its value, without notifications.
void WriteTransformBindings(const AnimatorBindings& bindings, const motus::ValueArray& values, const Transform* skip);
// The animator's own transform takes its bound values (position and
// rotation unless skipped), then hears the change, marked as animated when
// asked.
void WriteRootTransform(const AnimatorBindings& bindings, const motus::ValueArray& values, Transform& root, bool skipPositionRotation,
    bool markAnimated);
// The bound properties take their values; each target whose value changed
// then hears one after-load notification (mode 16).
void WriteFloatCurves(const AnimatorBindings& bindings, const motus::ValueArray& values);
void WritePPtrCurves(const AnimatorBindings& bindings, const motus::ValueArray& values);
// Whether a binding drives the animator's own transform (its scale only).
bool HasRootBindings(const AnimatorBindings& bindings, bool scaleOnly);
