/*
 * Turns an authored animator controller, described with names and plain lists, into one packed
 * constant blob plus the tables that go with it: the names behind the ids, the clips and the
 * behaviour ranges. CompileController runs a ControllerCompiler once, which walks layers, then
 * state machines with their states, transitions and blend trees, then parameters and behaviours.
 * Blob memory comes from a ControllerBlobCarver, which takes a parent before its children and sums
 * the size. Faults do not stop the walk: the first one is kept, and at the end Compile either
 * leaves the filled fields or logs it and empties them. References by name become indices or CRC
 * ids on the way, so states and parameters have to be declared in the same authored controller.
 */
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include "Runtime/Animation/Controller/Constant/ControllerConstantValidation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"

using namespace motus;

// Hashes the bytes of the name as they stand, without the terminator. Ids compare equal only when
// built from the same full text, so code that looks up a state must join machine and state with
// "." just as State and BehaviourRanges do.
uint32_t AuthoredNameID(const core::string& name)
{
    return CRCDone(CRCFeed(CRCBegin(), name.c_str(), name.size()));
}

// Builds a state with a motion for motion set 0 only. In a machine with two motion sets, State
// finds nothing at index 1 and records -1 there, so the state plays nothing in that set.
AuthoredState AuthoredClipState(const char* name, uint32_t clip, bool loop)
{
    AuthoredState state;
    state.name = name;
    AuthoredMotion motion;
    motion.kind = AuthoredMotion::kClip;
    // A clip motion must have exactly one leaf; Tree reports a fault for any other number.
    motion.leaves.resize(1);
    motion.leaves[0].clip = clip;
    state.motions = { motion };
    state.loop = loop;
    return state;
}

namespace
{
// Carves the blob's records from its allocator in the order a reader would
// (each record before what it points at) and counts the bytes taken,
// alignment included. A refused request is noted and served from scratch
// memory, so the compile can finish and then report it.
class ControllerBlobCarver
{
public:
    explicit ControllerBlobCarver(memory::Allocator& allocator) : m_Allocator(allocator) {}

    // The parentheses value-initialise the record, and a field the compiler does not set keeps
    // what that gives it. LeafNode and the blend data records rely on this.
    template<class T>
    T* Record()
    {
        return new (Take(sizeof(T), alignof(T))) T();
    }

    // count elements of T, default-constructed, behind data.
    template<class T>
    T* Elements(uint32_t& count, OffsetPtr<T>& data, size_t elementCount)
    {
        // Written before the empty case is handled, so an empty array ends up with count 0 and a
        // null pointer. Callers may then loop over the null result, as their loops run zero times.
        count = uint32_t(elementCount);
        if (elementCount == 0)
        {
            data.Reset(nullptr);
            return nullptr;
        }
        // The elements are constructed one by one in raw memory, because array placement new may
        // ask for extra room for a count, which would upset the packed size.
        T* elements = static_cast<T*>(Take(elementCount * sizeof(T), alignof(T)));
        for (size_t i = 0; i < elementCount; ++i)
            new (&elements[i]) T();
        data.Reset(elements);
        return elements;
    }

    // For lists that are gathered first and carved once their length is known, such as the tree
    // indices and the parameter defaults.
    template<class T>
    void Copy(uint32_t& count, OffsetPtr<T>& data, const std::vector<T>& values)
    {
        T* elements = Elements(count, data, values.size());
        for (size_t i = 0; i < values.size(); ++i)
            elements[i] = values[i];
    }

    size_t Size() const { return m_Size; }
    bool Refused() const { return !m_Scratch.empty(); }

private:
    // Callers keep pointers to earlier records while they take more, so memory once handed out
    // must stay where it is until the compile ends.
    void* Take(size_t size, size_t alignment)
    {
        // Rounds the running size up to the alignment, then adds the request: at 13 bytes, a
        // request of 4 aligned to 8 starts at 16 and leaves the size at 20. This runs before the
        // allocator is asked, so refused requests count as well.
        m_Size = (m_Size + alignment - 1) / alignment * alignment + size;
        if (void* memory = m_Allocator.Allocate(size, alignment))
            return memory;
        // Every blob alignment is at most that of max_align_t.
        m_Scratch.emplace_back(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]);
        // Scratch records live only as long as the carver, so a blob holding one must not be
        // handed out. Compile turns a refusal into a failure for that reason.
        return m_Scratch.back().get();
    }

    memory::Allocator& m_Allocator;
    size_t m_Size = 0;
    // Doubles as the refusal flag: it is filled only when the allocator returns null, and Refused
    // tests whether it is empty.
    std::vector<std::unique_ptr<std::max_align_t[]> > m_Scratch;
};

// The angle in radians from one vector to the other, counter-clockwise positive, by atan2 of the
// cross and dot products. From (1, 0) to (0, 1) the cross is 1 and the dot 0, which gives +pi/2;
// swapped, -pi/2. A zero vector has no direction and gives 0.
float SignedAngle(const Vector2f& from, const Vector2f& to)
{
    if ((from.x == 0.0f && from.y == 0.0f) || (to.x == 0.0f && to.y == 0.0f))
        return 0.0f;
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Holds the state of one compile: both references, the carver with its running size, and the first
// fault. Lists in the fields are appended to and the carver is not rewound, so an instance serves
// a single call of Compile.
class ControllerCompiler
{
public:
    ControllerCompiler(const AuthoredController& authored, AnimatorControllerFields& fields)
        : m_Authored(authored), m_Fields(fields), m_Carver(fields.m_Allocator)
    {
    }

    bool Compile()
    {
        // The root is the first record taken, so it sits at the start of the blob.
        ControllerConstant* constant = m_Carver.Record<ControllerConstant>();
        // The pointer array is carved before the layers it will point at, which keeps the
        // parent-first order. The same pattern recurs for machines, states, transitions,
        // conditions and tree nodes.
        OffsetPtr<LayerConstant>* layers = m_Carver.Elements(constant->m_LayerCount, constant->m_LayerArray, m_Authored.layers.size());
        for (size_t i = 0; i < m_Authored.layers.size(); ++i)
            layers[i].Reset(Layer(m_Authored.layers[i]));
        OffsetPtr<StateMachineConstant>* machines =
            m_Carver.Elements(constant->m_StateMachineCount, constant->m_StateMachineArray, m_Authored.stateMachines.size());
        for (size_t i = 0; i < m_Authored.stateMachines.size(); ++i)
            machines[i].Reset(Machine(m_Authored.stateMachines[i]));
        Parameters(*constant);
        BehaviourRanges();
        // Leaves carry clip indices into the authored list, and these are copied unchanged. The
        // clips therefore keep their order, and the list in the fields has to be empty beforehand
        // for the indices to match.
        for (const PPtr<AnimationClip>& clip : m_Authored.clips)
            m_Fields.m_AnimationClips.push_back(clip);
        for (const PPtr<MonoBehaviour>& behaviour : m_Authored.behaviours)
            m_Fields.m_StateMachineBehaviours.push_back(behaviour);
        m_Fields.m_Controller = constant;
        // Read only after the last record has been carved; anything taken later would not be
        // counted.
        m_Fields.m_ControllerSize = uint32_t(m_Carver.Size());

        core::string fault;
        // Refusal is tested first, and validation is skipped once there is a fault, since a faulty
        // blob may hold kNoIndex destinations or trees without nodes. Fail keeps an earlier fault,
        // so an unknown state name is still what gets reported when memory was refused too.
        if (m_Carver.Refused())
            Fail("its memory could not be had");
        else if (m_Fault.empty() && !ValidateControllerConstant(*constant, uint32_t(m_Authored.clips.size()), fault))
            Fail(fault);
        if (m_Fault.empty())
            return true;
        ErrorString(FormatString("Animator controller '%s': %s", m_Authored.name.c_str(), m_Fault.c_str()).c_str());
        // The pointer and size are cleared before the allocator is reset, so the fields do not
        // refer to released memory. The tables are emptied whole, including anything they held
        // before the compile.
        m_Fields.m_Controller = nullptr;
        m_Fields.m_ControllerSize = 0;
        m_Fields.m_Allocator.Reset();
        m_Fields.m_TOS.clear();
        m_Fields.m_AnimationClips.clear();
        m_Fields.m_StateMachineBehaviours.clear();
        m_Fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear();
        m_Fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.clear();
        return false;
    }

private:
    // Records a fault and returns, so callers must go on with a harmless value: Parameter gives
    // back its none value, Destination kNoIndex, and Tree a record without nodes. Later faults are
    // often consequences of the first, which is why that one is kept.
    void Fail(const core::string& fault)
    {
        if (m_Fault.empty())
            m_Fault = fault;
    }

    // The id of a name, entered in the table of strings (the first name of
    // an id stays).
    uint32_t Name(const core::string& name)
    {
        const uint32_t id = AuthoredNameID(name);
        // emplace leaves an existing entry alone, so entering the same name repeatedly is
        // harmless.
        m_Fields.m_TOS.emplace(id, name);
        return id;
    }

    // The id of a parameter the controller declares; none (the given
    // value) for an empty name.
    uint32_t Parameter(const core::string& name, uint32_t none, const core::string& user)
    {
        // The meaning of "no parameter" depends on the field: conditions and state speed pass 0,
        // while blend parameters and direct blend weights pass kNoIndex.
        if (name.empty())
            return none;
        // Compares the text rather than the ids, so an undeclared name is caught even if its CRC
        // happens to equal that of a declared one.
        for (const AuthoredParameter& parameter : m_Authored.parameters)
        {
            if (parameter.name == name)
                return Name(name);
        }
        Fail(FormatString("%s names the unknown parameter '%s'", user.c_str(), name.c_str()));
        return none;
    }

    LayerConstant* Layer(const AuthoredLayer& authored)
    {
        LayerConstant* layer = m_Carver.Record<LayerConstant>();
        layer->m_StateMachineIndex = authored.stateMachine;
        layer->m_StateMachineMotionSetIndex = authored.motionSet;
        layer->m_BodyMask = authored.bodyMask;
        SkeletonMask* mask = m_Carver.Record<SkeletonMask>();
        SkeletonMaskElement* elements = m_Carver.Elements(mask->m_Count, mask->m_Data, authored.skeletonMask.size());
        // Mask paths are hashed with AuthoredNameID and not Name, so they do not enter the table
        // of strings, unlike the layer's own name below.
        for (size_t i = 0; i < authored.skeletonMask.size(); ++i)
            elements[i] = SkeletonMaskElement{ AuthoredNameID(authored.skeletonMask[i].first), authored.skeletonMask[i].second };
        layer->m_SkeletonMask.Reset(mask);
        layer->m_Binding = Name(authored.name);
        layer->m_LayerBlendingMode = authored.blendingMode;
        layer->m_DefaultWeight = authored.defaultWeight;
        layer->m_IKPass = authored.ikPass;
        layer->m_SyncedLayerAffectsTiming = authored.syncedLayerAffectsTiming;
        return layer;
    }

    // Tells whether the machine needs its Entry and Exit selectors: when either has transitions of
    // its own, or when a transition from a state or from AnyState leads to one. It must cover
    // whatever can make Destination return a selector index, or that index would point at a
    // selector that was not carved.
    static bool UsesSelectors(const AuthoredStateMachine& machine)
    {
        if (!machine.entryTransitions.empty() || !machine.exitTransitions.empty())
            return true;
        auto toSelector = [](const AuthoredTransition& t) { return t.destination.kind != AuthoredDestination::kState; };
        if (std::any_of(machine.anyStateTransitions.begin(), machine.anyStateTransitions.end(), toSelector))
            return true;
        return std::any_of(machine.states.begin(), machine.states.end(),
            [&](const AuthoredState& s) { return std::any_of(s.transitions.begin(), s.transitions.end(), toSelector); });
    }

    // A state index, or 30000 + the selector's index.
    uint32_t Destination(const AuthoredStateMachine& machine, const AuthoredDestination& destination, const core::string& user)
    {
        // Entry is selector 0 and Exit selector 1, so they become 30000 and 30001. Machine fills
        // its selector array in this same order, and the two must change together.
        if (destination.kind == AuthoredDestination::kEntry)
            return kSelectorStateBase;
        if (destination.kind == AuthoredDestination::kExit)
            return kSelectorStateBase + 1;
        // The position in the authored list is the index in the blob, as Machine carves the states
        // in that order. If two states share a name, the first is found.
        for (size_t i = 0; i < machine.states.size(); ++i)
        {
            if (machine.states[i].name == destination.state)
                return uint32_t(i);
        }
        Fail(FormatString("%s leads to the unknown state '%s'", user.c_str(), destination.state.c_str()));
        return kNoIndex;
    }

    // Text for the transition's path only. It does not check that the state exists; Destination
    // does that.
    static core::string DestinationName(const AuthoredStateMachine& machine, const AuthoredDestination& destination)
    {
        if (destination.kind == AuthoredDestination::kState)
            return machine.name + "." + destination.state;
        return machine.name + (destination.kind == AuthoredDestination::kEntry ? ".Entry" : ".Exit");
    }

    void Conditions(uint32_t& count, OffsetPtr<OffsetPtr<ConditionConstant> >& array, const std::vector<AuthoredCondition>& authored,
        const core::string& user)
    {
        OffsetPtr<ConditionConstant>* conditions = m_Carver.Elements(count, array, authored.size());
        for (size_t i = 0; i < authored.size(); ++i)
        {
            ConditionConstant* condition = m_Carver.Record<ConditionConstant>();
            condition->m_ConditionMode = authored[i].mode;
            // A condition without a parameter gets event id 0 and is no fault.
            condition->m_EventID = Parameter(authored[i].parameter, 0, user);
            condition->m_EventThreshold = authored[i].threshold;
            conditions[i].Reset(condition);
        }
    }

    TransitionConstant* Transition(const AuthoredStateMachine& machine, const core::string& source, const AuthoredTransition& authored)
    {
        const core::string user = FormatString("the transition from '%s'", source.c_str());
        TransitionConstant* transition = m_Carver.Record<TransitionConstant>();
        Conditions(transition->m_ConditionCount, transition->m_ConditionConstantArray, authored.conditions, user);
        transition->m_DestinationState = Destination(machine, authored.destination, user);
        // The path joins both ends, for example "Base.Idle -> Base.Run" or "Base.AnyState ->
        // Base.Exit". Two transitions between the same pair of states therefore share this id; the
        // optional name below can tell them apart.
        transition->m_FullPathID = Name(source + " -> " + DestinationName(machine, authored.destination));
        // An unnamed transition gets 0 directly, which also keeps an empty string out of the table
        // of strings.
        transition->m_ID = authored.name.empty() ? 0 : Name(authored.name);
        transition->m_UserID = transition->m_ID;
        transition->m_TransitionDuration = authored.duration;
        transition->m_TransitionOffset = authored.offset;
        transition->m_ExitTime = authored.exitTime;
        transition->m_HasExitTime = authored.hasExitTime;
        transition->m_HasFixedDuration = authored.hasFixedDuration;
        transition->m_InterruptionSource = authored.interruptionSource;
        transition->m_OrderedInterruption = authored.orderedInterruption;
        transition->m_CanTransitionToSelf = authored.canTransitionToSelf;
        return transition;
    }

    void Transitions(uint32_t& count, OffsetPtr<OffsetPtr<TransitionConstant> >& array, const AuthoredStateMachine& machine,
        const core::string& source, const std::vector<AuthoredTransition>& authored)
    {
        OffsetPtr<TransitionConstant>* transitions = m_Carver.Elements(count, array, authored.size());
        for (size_t i = 0; i < authored.size(); ++i)
            transitions[i].Reset(Transition(machine, source, authored[i]));
    }

    // Builds one end of the machine. Both selectors carry the machine's name as their path and are
    // told apart by m_IsEntry; the ".Entry" and ".Exit" text serves fault messages only.
    SelectorStateConstant* Selector(const AuthoredStateMachine& machine, bool isEntry, const std::vector<AuthoredSelectorTransition>& authored)
    {
        const core::string user = machine.name + (isEntry ? ".Entry" : ".Exit");
        SelectorStateConstant* selector = m_Carver.Record<SelectorStateConstant>();
        OffsetPtr<SelectorTransitionConstant>* transitions = m_Carver.Elements(selector->m_TransitionCount, selector->m_TransitionConstantArray, authored.size());
        for (size_t i = 0; i < authored.size(); ++i)
        {
            SelectorTransitionConstant* transition = m_Carver.Record<SelectorTransitionConstant>();
            transition->m_Destination = Destination(machine, authored[i].destination, user);
            Conditions(transition->m_ConditionCount, transition->m_ConditionConstantArray, authored[i].conditions, user);
            transitions[i].Reset(transition);
        }
        selector->m_FullPathID = Name(machine.name);
        selector->m_IsEntry = isEntry;
        return selector;
    }

    StateMachineConstant* Machine(const AuthoredStateMachine& authored)
    {
        StateMachineConstant* machine = m_Carver.Record<StateMachineConstant>();
        OffsetPtr<StateConstant>* states = m_Carver.Elements(machine->m_StateCount, machine->m_StateConstantArray, authored.states.size());
        for (size_t i = 0; i < authored.states.size(); ++i)
            states[i].Reset(State(authored, authored.states[i]));
        Transitions(machine->m_AnyStateTransitionCount, machine->m_AnyStateTransitionConstantArray, authored, authored.name + ".AnyState",
            authored.anyStateTransitions);
        // Either both selectors exist or neither does. If only Exit is used, Entry is still carved
        // without transitions, because Exit has to stay at index 1.
        OffsetPtr<SelectorStateConstant>* selectors =
            m_Carver.Elements(machine->m_SelectorStateCount, machine->m_SelectorStateConstantArray, UsesSelectors(authored) ? 2 : 0);
        if (selectors != nullptr)
        {
            selectors[0].Reset(Selector(authored, true, authored.entryTransitions));
            selectors[1].Reset(Selector(authored, false, authored.exitTransitions));
        }
        // Without a named default, the machine starts in its first authored state.
        machine->m_DefaultState = 0;
        if (!authored.defaultState.empty())
        {
            // The kind is left at its default, which has to be kState for the search by name to
            // take place.
            AuthoredDestination destination;
            destination.state = authored.defaultState;
            machine->m_DefaultState = Destination(authored, destination, "the machine '" + authored.name + "'");
        }
        machine->m_MotionSetCount = authored.motionSetCount;
        return machine;
    }

    // The state's transitions are carved first, then the motion set indices, then the trees. The
    // tree array holds only motions that play, and the index array maps each motion set to one of
    // them.
    StateConstant* State(const AuthoredStateMachine& machine, const AuthoredState& authored)
    {
        const core::string path = machine.name + "." + authored.name;
        StateConstant* state = m_Carver.Record<StateConstant>();
        Transitions(state->m_TransitionCount, state->m_TransitionConstantArray, machine, path, authored.transitions);
        std::vector<int32_t> treeIndices;
        std::vector<const AuthoredMotion*> played;
        for (uint32_t set = 0; set < machine.motionSetCount; ++set)
        {
            // Sets past the authored motions play nothing, and motions past the machine's set
            // count are ignored. With three sets and the motions none, clip, blend tree, the
            // indices become -1, 0, 1 and two trees are carved.
            const AuthoredMotion* motion = set < authored.motions.size() ? &authored.motions[set] : nullptr;
            const bool plays = motion != nullptr && motion->kind != AuthoredMotion::kNone;
            treeIndices.push_back(plays ? int32_t(played.size()) : -1);
            if (plays)
                played.push_back(motion);
        }
        m_Carver.Copy(state->m_BlendTreeIndexCount, state->m_BlendTreeConstantIndexArray, treeIndices);
        OffsetPtr<BlendTreeConstant>* trees = m_Carver.Elements(state->m_BlendTreeCount, state->m_BlendTreeConstantArray, played.size());
        for (size_t i = 0; i < played.size(); ++i)
            trees[i].Reset(Tree(*played[i], "the state '" + path + "'"));
        state->m_NameID = Name(authored.name);
        // BehaviourRanges hashes the same "machine.state" text for its keys, so a change to the
        // path here must be made there too, or a state's behaviours would no longer be found by
        // this id.
        state->m_PathID = Name(path);
        state->m_FullPathID = state->m_PathID;
        state->m_TagID = authored.tag.empty() ? 0 : Name(authored.tag);
        state->m_SpeedParamID = Parameter(authored.speedParameter, 0, "the state '" + path + "'");
        state->m_Speed = authored.speed;
        state->m_CycleOffset = authored.cycleOffset;
        state->m_IKOnFeet = authored.ikOnFeet;
        state->m_WriteDefaultValues = authored.writeDefaultValues;
        state->m_Loop = authored.loop;
        state->m_Mirror = authored.mirror;
        return state;
    }

    // A node with its three data records, the per-child data its blend
    // type reads filled from the leaves.
    BlendTreeNodeConstant* Node(const AuthoredMotion* blend, uint32_t childCount, const core::string& user)
    {
        BlendTreeNodeConstant* node = m_Carver.Record<BlendTreeNodeConstant>();
        uint32_t* children = m_Carver.Elements(node->m_ChildCount, node->m_ChildIndices, childCount);
        // Children are numbered from 1 because Tree puts the blend node at 0 and the leaves after
        // it in authored order: three leaves become nodes 1, 2 and 3.
        for (uint32_t i = 0; i < childCount; ++i)
            children[i] = i + 1;
        const uint32_t type = blend != nullptr ? uint32_t(blend->blendType) : kBlendSimple1D;
        // The range test depends on the 2D blend types having consecutive values, from simple
        // directional to freeform cartesian.
        const bool is2D = blend != nullptr && type >= kBlendSimpleDirectional2D && type <= kBlendFreeformCartesian2D;
        // The three data records are carved for leaves and for other blend types as well, so their
        // pointers in a node are set whatever its type.
        Blend1dDataConstant* oneD = m_Carver.Record<Blend1dDataConstant>();
        if (blend != nullptr && type == kBlendSimple1D)
        {
            float* thresholds = m_Carver.Elements(oneD->m_ChildThresholdCount, oneD->m_ChildThresholdArray, childCount);
            for (uint32_t i = 0; i < childCount; ++i)
                thresholds[i] = blend->leaves[i].threshold;
        }
        node->m_Blend1dData.Reset(oneD);
        Blend2dDataConstant* twoD = m_Carver.Record<Blend2dDataConstant>();
        if (is2D)
            Plane(*twoD, *blend);
        node->m_Blend2dData.Reset(twoD);
        BlendDirectDataConstant* direct = m_Carver.Record<BlendDirectDataConstant>();
        if (blend != nullptr && type == kBlendDirect)
        {
            uint32_t* ids = m_Carver.Elements(direct->m_ChildBlendEventIDCount, direct->m_ChildBlendEventIDArray, childCount);
            for (uint32_t i = 0; i < childCount; ++i)
                ids[i] = Parameter(blend->leaves[i].directParameter, kNoIndex, user);
            direct->m_NormalizedBlendValues = blend->normalizedBlendValues;
        }
        node->m_BlendDirectData.Reset(direct);
        if (blend != nullptr)
        {
            node->m_BlendType = type;
            // A direct blend has no shared parameter, as each child names its own above. Other
            // types with an empty parameter name get kNoIndex, and only the 2D types look up a
            // second one.
            if (type != kBlendDirect)
                node->m_BlendEventID = Parameter(blend->parameter, kNoIndex, user);
            if (is2D)
                node->m_BlendEventYID = Parameter(blend->parameterY, kNoIndex, user);
        }
        return node;
    }

    // Positions, and for the freeform blends the pair data and neighbour
    // lists (every other child): cartesian pairs hold pj - pi and
    // 1 / |pj - pi|^2, directional pairs the signed angle from pi to pj and
    // the magnitude step over the pair's mean magnitude, whose inverse is
    // the pair factor. Pair (i, j) sits at i * count + j.
    void Plane(Blend2dDataConstant& plane, const AuthoredMotion& blend)
    {
        const uint32_t n = uint32_t(blend.leaves.size());
        Vector2f* positions = m_Carver.Elements(plane.m_ChildPositionCount, plane.m_ChildPositionArray, n);
        for (uint32_t i = 0; i < n; ++i)
            positions[i] = blend.leaves[i].position;
        // Magnitudes are stored for the freeform directional type only, while the simple
        // directional type stops after the positions and leaves the pair data and neighbour lists
        // as Record made them.
        const bool directional = blend.blendType == kBlendFreeformDirectional2D;
        if (directional)
        {
            float* magnitudes = m_Carver.Elements(plane.m_ChildMagnitudeCount, plane.m_ChildMagnitudeArray, n);
            for (uint32_t i = 0; i < n; ++i)
                magnitudes[i] = Length(positions[i]);
        }
        if (blend.blendType == kBlendSimpleDirectional2D)
            return;
        // The product is widened to size_t before multiplying, so the element count is not cut to
        // 32 bits. The table holds both orders of a pair and the diagonal: with 3 children, pair
        // (2, 1) sits at 7.
        Vector2f* pairs = m_Carver.Elements(plane.m_ChildPairVectorCount, plane.m_ChildPairVectorArray, size_t(n) * n);
        float* factors = m_Carver.Elements(plane.m_ChildPairAvgMagInvCount, plane.m_ChildPairAvgMagInvArray, size_t(n) * n);
        for (uint32_t i = 0; i < n; ++i)
        {
            for (uint32_t j = 0; j < n; ++j)
            {
                const Vector2f& a = positions[i];
                const Vector2f& b = positions[j];
                float factor = 0.0f;
                Vector2f pair(0.0f, 0.0f);
                if (directional)
                {
                    // For a = (1, 0) and b = (0, 3) the mean is 2 and the factor 0.5, so the pair
                    // is (pi/2, 1). If both lie at the origin, the factor is 0 rather than a
                    // division by zero.
                    const float mean = (Length(a) + Length(b)) * 0.5f;
                    factor = mean > 0.0f ? 1.0f / mean : 0.0f;
                    pair = Vector2f(SignedAngle(a, b), (Length(b) - Length(a)) * factor);
                }
                else
                {
                    pair = Vector2f(b.x - a.x, b.y - a.y);
                    const float square = pair.x * pair.x + pair.y * pair.y;
                    // From (0, 0) to (3, 4) the square is 25 and the factor 0.04. A child paired
                    // with itself, or with one at the same position, gets 0.
                    factor = square > 0.0f ? 1.0f / square : 0.0f;
                }
                pairs[i * n + j] = pair;
                factors[i * n + j] = factor;
            }
        }
        MotionNeighborList* lists = m_Carver.Elements(plane.m_ChildNeighborListCount, plane.m_ChildNeighborListArray, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            // n is at least 1, since Tree refuses a motion without leaves, so n - 1 cannot wrap. A
            // single child gets an empty list; with three, child 1 gets 0 and 2.
            uint32_t* neighbours = m_Carver.Elements(lists[i].m_NeighborCount, lists[i].m_NeighborArray, n - 1);
            for (uint32_t j = 0, k = 0; j < n; ++j)
            {
                if (j != i)
                    neighbours[k++] = j;
            }
        }
    }

    // A leaf is a node without children or blend data. Passing a null blend makes Node skip the
    // parameter lookups and keep the blend fields at their initial values.
    BlendTreeNodeConstant* LeafNode(const AuthoredLeaf& leaf, const core::string& user)
    {
        BlendTreeNodeConstant* node = Node(nullptr, 0, user);
        node->m_ClipID = leaf.clip;
        node->m_Duration = leaf.duration;
        node->m_CycleOffset = leaf.cycleOffset;
        node->m_Mirror = leaf.mirror;
        return node;
    }

    BlendTreeConstant* Tree(const AuthoredMotion& motion, const core::string& user)
    {
        BlendTreeConstant* tree = m_Carver.Record<BlendTreeConstant>();
        // Checked before any node is carved, because Node and Plane count on at least one leaf.
        // The empty tree returned here does not reach the caller of Compile, as the fault makes it
        // fail.
        if (motion.leaves.empty() || (motion.kind == AuthoredMotion::kClip && motion.leaves.size() != 1))
        {
            Fail(user + " has a motion without its leaves");
            return tree;
        }
        const bool blends = motion.kind == AuthoredMotion::kBlendTree;
        // A clip has its leaf at node 0. A blend tree has one node more, for the blend itself at
        // 0, and its leaves move up by one to match the child indices.
        OffsetPtr<BlendTreeNodeConstant>* nodes = m_Carver.Elements(tree->m_NodeCount, tree->m_NodeArray, motion.leaves.size() + (blends ? 1 : 0));
        if (blends)
            nodes[0].Reset(Node(&motion, uint32_t(motion.leaves.size()), user));
        for (size_t i = 0; i < motion.leaves.size(); ++i)
            nodes[i + (blends ? 1 : 0)].Reset(LeafNode(motion.leaves[i], user));
        return tree;
    }

    // Entries by type, at their index in their value array; triggers share
    // the bools.
    void Parameters(ControllerConstant& constant)
    {
        ValueArrayConstant* values = m_Carver.Record<ValueArrayConstant>();
        ValueConstant* entries = m_Carver.Elements(values->m_Count, values->m_ValueArray, m_Authored.parameters.size());
        // Defaults are gathered by type first, because their arrays can be sized only after the
        // last parameter. For a float, a trigger, a bool and an int in that order, the indices are
        // 0, 0, 1 and 0.
        std::vector<float> floats;
        std::vector<int32_t> ints;
        std::vector<uint8_t> bools;
        for (size_t i = 0; i < m_Authored.parameters.size(); ++i)
        {
            const AuthoredParameter& parameter = m_Authored.parameters[i];
            uint32_t index = 0;
            if (parameter.type == kFloatType)
            {
                index = uint32_t(floats.size());
                floats.push_back(parameter.floatValue);
            }
            else if (parameter.type == kIntType)
            {
                index = uint32_t(ints.size());
                ints.push_back(parameter.intValue);
            }
            else if (parameter.type == kBoolType || parameter.type == kTriggerType)
            {
                index = uint32_t(bools.size());
                bools.push_back(parameter.boolValue ? 1 : 0);
            }
            else
                Fail(FormatString("the parameter '%s' has the type %u, which is not a parameter type", parameter.name.c_str(), parameter.type));
            entries[i] = ValueConstant{ Name(parameter.name), parameter.type, index };
        }
        constant.m_Values.Reset(values);
        ValueArray* defaults = m_Carver.Record<ValueArray>();
        m_Carver.Copy(defaults->m_FloatCount, defaults->m_FloatValues, floats);
        m_Carver.Copy(defaults->m_IntCount, defaults->m_IntValues, ints);
        m_Carver.Copy(defaults->m_BoolCount, defaults->m_BoolValues, bools);
        constant.m_DefaultValues.Reset(defaults);
    }

    // One range per (state full path, layer) of a state with behaviours, in
    // key order: state id unsigned, then layer signed.
    void BehaviourRanges()
    {
        struct Run
        {
            StateKey key;
            const std::vector<uint32_t>* behaviours;
        };
        // Runs point at the authored behaviour lists instead of copying them; the authored
        // controller does not change during the compile.
        std::vector<Run> runs;
        for (size_t layer = 0; layer < m_Authored.layers.size(); ++layer)
        {
            const uint32_t machineIndex = m_Authored.layers[layer].stateMachine;
            // A layer with a machine index past the list has no states to walk, and indexing with
            // it would read out of bounds.
            if (machineIndex >= m_Authored.stateMachines.size())
                continue;
            const AuthoredStateMachine& machine = m_Authored.stateMachines[machineIndex];
            for (const AuthoredState& state : machine.states)
            {
                // The key holds the layer's index, so a machine used by two layers gives two runs
                // for the same state, and its behaviour indices are written out once for each
                // layer.
                if (!state.behaviours.empty())
                    runs.push_back(Run{ StateKey{ AuthoredNameID(machine.name + "." + state.name), int32_t(layer) }, &state.behaviours });
            }
        }
        // Sorting comes before the indices are laid out, so ranges and indices follow the same
        // order.
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            return a.key.m_StateID != b.key.m_StateID ? a.key.m_StateID < b.key.m_StateID : a.key.m_LayerIndex < b.key.m_LayerIndex;
        });
        StateMachineBehaviourVectorDescription& description = m_Fields.m_StateMachineBehaviourVectorDescription;
        for (const Run& run : runs)
        {
            // A range is the start and length of its slice in the flat index list. Two runs of 2
            // and 1 behaviours give (0, 2) and (2, 1); the start must be read before the run's own
            // indices are added.
            description.m_StateMachineBehaviourRanges.push_back(
                StateBehaviourRange{ run.key, StateRange{ uint32_t(description.m_StateMachineBehaviourIndices.size()), uint32_t(run.behaviours->size()) } });
            for (uint32_t behaviour : *run.behaviours)
            {
                if (behaviour >= m_Authored.behaviours.size())
                    Fail(FormatString("a state names the behaviour %u past the behaviour list", behaviour));
                description.m_StateMachineBehaviourIndices.push_back(behaviour);
            }
        }
    }

    const AuthoredController& m_Authored;
    AnimatorControllerFields& m_Fields;
    ControllerBlobCarver m_Carver;
    core::string m_Fault;
};
}

// Returns true with the fields filled, or false with the fault logged under the controller's name
// and the fields emptied. The fields' allocator owns the blob, so the controller pointer is good
// only until that allocator is reset.
bool CompileController(const AuthoredController& authored, AnimatorControllerFields& fields)
{
    ControllerCompiler compiler(authored, fields);
    return compiler.Compile();
}
