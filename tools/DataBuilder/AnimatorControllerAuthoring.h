#pragma once
// Animator controllers described in code: parameters, layers over state
// machines (several layers may share one through motion sets), states that
// play a clip or a one-level blend tree per motion set, transitions with
// conditions, any-state transitions, the entry and exit selectors of a
// machine and the behaviours of each state. A description compiles into
// the asset's stored fields: the controller constant blob, the table of
// strings, the clip and behaviour lists and the sorted behaviour ranges.
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Animation/Controller/Constant/AnimatorControllerFields.h"

struct AuthoredParameter
{
    core::string name;
    // motus::kFloatType, kIntType, kBoolType or kTriggerType.
    uint32_t type = motus::kFloatType;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;
};

struct AuthoredCondition
{
    // 1 if, 2 if not, 3 greater, 4 less, 5 exit time, 6 equals, 7 not equal.
    uint32_t mode = 1;
    core::string parameter;
    float threshold = 0.0f;
};

// Where a transition leads: a state of the same machine by name, or one of
// the machine's two selectors (selector 0 the entry, 1 the exit).
struct AuthoredDestination
{
    enum Kind
    {
        kState,
        kEntry,
        kExit
    };
    Kind kind = kState;
    core::string state;
};

struct AuthoredTransition
{
    core::string name;
    AuthoredDestination destination;
    std::vector<AuthoredCondition> conditions;
    float duration = 0.0f;
    float offset = 0.0f;
    float exitTime = 0.9f;
    bool hasExitTime = false;
    bool hasFixedDuration = false;
    int32_t interruptionSource = 0;
    bool orderedInterruption = true;
    bool canTransitionToSelf = false;
};

struct AuthoredSelectorTransition
{
    AuthoredDestination destination;
    std::vector<AuthoredCondition> conditions;
};

// A leaf of a blend tree, or a state's single clip.
struct AuthoredLeaf
{
    // Index into the controller's clip list.
    uint32_t clip = 0;
    // The clip plays at 1 / duration of its speed and lasts duration times
    // its length (1 normal speed).
    float duration = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    // Where the leaf sits for its parent's blend: the 1D threshold, the 2D
    // position, or the parameter of a direct blend.
    float threshold = 0.0f;
    Vector2f position = Vector2f(0.0f, 0.0f);
    core::string directParameter;
};

// What a state plays for one motion set: nothing, one clip, or a tree
// blending its leaves.
struct AuthoredMotion
{
    enum Kind
    {
        kNone,
        kClip,
        kBlendTree
    };
    Kind kind = kNone;
    // kClip: leaves[0]; kBlendTree: the children in blend order.
    std::vector<AuthoredLeaf> leaves;
    motus::BlendTreeType blendType = motus::kBlendSimple1D;
    core::string parameter;
    core::string parameterY;
    bool normalizedBlendValues = false;
};

struct AuthoredState
{
    core::string name;
    core::string tag;
    // One per motion set of the machine; missing sets play nothing.
    std::vector<AuthoredMotion> motions;
    std::vector<AuthoredTransition> transitions;
    float speed = 1.0f;
    core::string speedParameter;
    float cycleOffset = 0.0f;
    bool loop = false;
    bool mirror = false;
    bool ikOnFeet = true;
    bool writeDefaultValues = true;
    // Indices into the controller's behaviour list.
    std::vector<uint32_t> behaviours;
};

struct AuthoredStateMachine
{
    // The root machine of a layer is named after the layer; state full
    // paths are "<machine>.<state>".
    core::string name;
    std::vector<AuthoredState> states;
    std::vector<AuthoredTransition> anyStateTransitions;
    std::vector<AuthoredSelectorTransition> entryTransitions;
    std::vector<AuthoredSelectorTransition> exitTransitions;
    core::string defaultState;
    uint32_t motionSetCount = 1;
};

struct AuthoredLayer
{
    core::string name;
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    // 1 additive, 0 override.
    int32_t blendingMode = 0;
    float defaultWeight = 0.0f;
    bool ikPass = true;
    bool syncedLayerAffectsTiming = false;
    motus::HumanPoseMask bodyMask{ ~0u, ~0u, ~0u };
    // Transform path and its weight.
    std::vector<std::pair<core::string, float> > skeletonMask;
};

struct AuthoredController
{
    core::string name;
    std::vector<AuthoredParameter> parameters;
    std::vector<AuthoredLayer> layers;
    std::vector<AuthoredStateMachine> stateMachines;
    std::vector<PPtr<AnimationClip> > clips;
    std::vector<PPtr<MonoBehaviour> > behaviours;
};

// The identifier of a name: its CRC-32.
uint32_t AuthoredNameID(const core::string& name);

// A state of the name that plays the controller's clip of that index, in
// its first motion set.
AuthoredState AuthoredClipState(const char* name, uint32_t clip, bool loop);

// Fills fresh fields with the compiled controller: names as CRC-32 ids
// (each in m_TOS), selector destinations 30000 + k, parameter indices per
// value array (triggers in the bools), 2D pair data and neighbour lists
// from the positions, behaviour ranges per (state full path, layer) in key
// order, m_ControllerSize the bytes the blob takes. False, logged with the
// controller's name, when a name, clip, behaviour or index does not
// resolve, when the compiled constant fails its checks, or when the
// allocator cannot hold it; the fields then keep no constant.
bool CompileController(const AuthoredController& authored, motus::AnimatorControllerFields& fields);
