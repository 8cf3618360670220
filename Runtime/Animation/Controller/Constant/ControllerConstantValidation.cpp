/*
 * Walks a controller constant and checks that its stored indices and counts agree with the arrays
 * they refer to, so that code using the constant can follow them. ValidateControllerConstant runs
 * one Validation object over the parameters, then the state machines, then the layers. Each check
 * returns false on a fault and its caller passes that straight up, so the walk ends at the first
 * one. The order matters: the layer checks read states that the machine checks have already found
 * present.
 */
#include "Runtime/Animation/Controller/Constant/ControllerConstantValidation.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace motus
{
namespace
{
// One walk; the first fault found is kept.
class Validation
{
public:
    // The constant and the fault string are held by reference and must outlive the object, which
    // here lives for a single expression.
    Validation(const ControllerConstant& constant, uint32_t clipCount, core::string& fault)
        : m_Constant(constant), m_ClipCount(clipCount), m_Fault(fault) {}

    bool Run()
    {
        // Both tables may be missing. Without m_Values there are no parameters to check; without
        // defaults only parameters of type kNoneType pass.
        const ValueArray* defaults = m_Constant.m_DefaultValues.Get();
        if (const ValueArrayConstant* values = m_Constant.m_Values.Get())
        {
            for (uint32_t i = 0; i < values->m_Count; ++i)
                if (!ValueIndexFits(values->m_ValueArray.Get()[i], defaults))
                    return Fail(FormatString("parameter %u: index %u past its default values", i, values->m_ValueArray.Get()[i].m_Index));
        }
        for (uint32_t m = 0; m < m_Constant.m_StateMachineCount; ++m)
        {
            const StateMachineConstant* machine = ElementOf(m_Constant.m_StateMachineArray, m_Constant.m_StateMachineCount, m);
            if (machine == nullptr)
                return Fail(FormatString("state machine %u missing", m));
            if (!StateMachineFits(*machine, m))
                return false;
        }
        for (uint32_t l = 0; l < m_Constant.m_LayerCount; ++l)
        {
            const LayerConstant* layer = ElementOf(m_Constant.m_LayerArray, m_Constant.m_LayerCount, l);
            if (layer == nullptr)
                return Fail(FormatString("layer %u missing", l));
            if (!LayerFits(*layer, l))
                return false;
        }
        return true;
    }

private:
    // Returns false in every case so that a check can end with it in one statement. It overwrites
    // the text, so a caller has to return at once or a later fault would replace the first.
    bool Fail(const core::string& fault)
    {
        m_Fault = fault;
        return false;
    }

    static bool ValueIndexFits(const ValueConstant& value, const ValueArray* defaults)
    {
        if (defaults == nullptr)
            return value.m_Type == kNoneType;
        // An index counts within the array of its own type, not over all defaults. With two floats
        // and one bool, a bool parameter may only have index 0, although there are three defaults
        // in all.
        switch (value.m_Type)
        {
            case kFloatType: return value.m_Index < defaults->m_FloatCount;
            case kIntType: return value.m_Index < defaults->m_IntCount;
            // Triggers have no array of their own and share the bools' one.
            case kBoolType:
            case kTriggerType: return value.m_Index < defaults->m_BoolCount;
            case kPositionType: return value.m_Index < defaults->m_PositionCount;
            case kQuaternionType: return value.m_Index < defaults->m_QuaternionCount;
            case kScaleType: return value.m_Index < defaults->m_ScaleCount;
            // Other types have no array to compare with, so their index is not looked at.
            default: return true;
        }
    }

    // A state index, 30000 + a selector index, or none.
    static bool DestinationFits(uint32_t destination, const StateMachineConstant& machine)
    {
        // This comes first because the mark for none would otherwise be judged as an index and
        // refused.
        if (destination == kNoIndex)
            return true;
        if (destination < kSelectorStateBase)
            return destination < machine.m_StateCount;
        // The line above has returned for smaller values, so the subtraction cannot wrap. With 3
        // states and 2 selectors, 2 and 30001 fit while 3 and 30002 do not.
        return destination - kSelectorStateBase < machine.m_SelectorStateCount;
    }

    // Checks only that each condition is there, not what it holds. The owner and index serve the
    // message alone.
    bool ConditionsFit(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, const char* owner, uint32_t index)
    {
        for (uint32_t c = 0; c < count; ++c)
            if (ElementOf(conditions, count, c) == nullptr)
                return Fail(FormatString("%s %u: condition %u missing", owner, index, c));
        return true;
    }

    // The index goes with the owner's text: the state's number for a state, but the machine's
    // number for the any-state transitions.
    bool TransitionsFit(uint32_t count, const OffsetPtr<OffsetPtr<TransitionConstant> >& transitions, const StateMachineConstant& machine,
        const char* owner, uint32_t index)
    {
        for (uint32_t t = 0; t < count; ++t)
        {
            const TransitionConstant* transition = ElementOf(transitions, count, t);
            if (transition == nullptr)
                return Fail(FormatString("%s %u: transition %u missing", owner, index, t));
            if (!DestinationFits(transition->m_DestinationState, machine))
                return Fail(FormatString("%s %u: transition %u leads to %u", owner, index, t, transition->m_DestinationState));
            if (!ConditionsFit(transition->m_ConditionCount, transition->m_ConditionConstantArray, "transition", t))
                return false;
        }
        return true;
    }

    bool StateMachineFits(const StateMachineConstant& machine, uint32_t m)
    {
        // The default may also be a selector or none. In a machine without states or selectors
        // none is the only value that passes, as even 0 is not below a count of 0.
        if (!DestinationFits(machine.m_DefaultState, machine))
            return Fail(FormatString("state machine %u: default state %u", m, machine.m_DefaultState));
        if (!TransitionsFit(machine.m_AnyStateTransitionCount, machine.m_AnyStateTransitionConstantArray, machine, "any state of machine", m))
            return false;
        for (uint32_t s = 0; s < machine.m_SelectorStateCount; ++s)
        {
            const SelectorStateConstant* selector = ElementOf(machine.m_SelectorStateConstantArray, machine.m_SelectorStateCount, s);
            if (selector == nullptr)
                return Fail(FormatString("state machine %u: selector %u missing", m, s));
            // Selector transitions are a type of their own with a differently named destination,
            // so TransitionsFit cannot take them. The same three checks are made here.
            for (uint32_t t = 0; t < selector->m_TransitionCount; ++t)
            {
                const SelectorTransitionConstant* transition = ElementOf(selector->m_TransitionConstantArray, selector->m_TransitionCount, t);
                if (transition == nullptr)
                    return Fail(FormatString("selector %u: transition %u missing", s, t));
                if (!DestinationFits(transition->m_Destination, machine))
                    return Fail(FormatString("selector %u: transition %u leads to %u", s, t, transition->m_Destination));
                if (!ConditionsFit(transition->m_ConditionCount, transition->m_ConditionConstantArray, "selector transition", t))
                    return false;
            }
        }
        for (uint32_t s = 0; s < machine.m_StateCount; ++s)
        {
            const StateConstant* state = ElementOf(machine.m_StateConstantArray, machine.m_StateCount, s);
            if (state == nullptr)
                return Fail(FormatString("state machine %u: state %u missing", m, s));
            if (!TransitionsFit(state->m_TransitionCount, state->m_TransitionConstantArray, machine, "state", s) || !StateFits(*state, s))
                return false;
        }
        return true;
    }

    bool StateFits(const StateConstant& state, uint32_t s)
    {
        for (uint32_t i = 0; i < state.m_BlendTreeIndexCount; ++i)
        {
            const int32_t tree = state.m_BlendTreeConstantIndexArray.Get()[i];
            // -1 means the motion set has no tree. Other negative values are refused before the
            // cast to unsigned, and with 2 trees only 0 and 1 remain.
            if (tree != -1 && (tree < 0 || uint32_t(tree) >= state.m_BlendTreeCount))
                return Fail(FormatString("state %u: motion set %u names tree %d of %u", s, i, tree, state.m_BlendTreeCount));
        }
        for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
        {
            const BlendTreeConstant* tree = ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, t);
            if (tree == nullptr)
                return Fail(FormatString("state %u: tree %u missing", s, t));
            for (uint32_t n = 0; n < tree->m_NodeCount; ++n)
            {
                const BlendTreeNodeConstant* node = ElementOf(tree->m_NodeArray, tree->m_NodeCount, n);
                if (node == nullptr)
                    return Fail(FormatString("state %u: tree %u: node %u missing", s, t, n));
                // NodeFits has returned before the message is built, so m_NodeFault already holds
                // this node's reason. The state, tree and node numbers are added here because
                // NodeFits does not know them all.
                if (!NodeFits(*node, n, tree->m_NodeCount))
                    return Fail(FormatString("state %u: tree %u: node %u: %s", s, t, n, m_NodeFault));
            }
        }
        return true;
    }

    bool NodeFits(const BlendTreeNodeConstant& node, uint32_t n, uint32_t nodeCount)
    {
        // A node without a clip stores kNoIndex. With a clip count of 0 that is the only value
        // that passes.
        if (node.m_ClipID != kNoIndex && node.m_ClipID >= m_ClipCount)
            return NodeFault("clip past the clip list");
        for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        {
            const uint32_t child = node.m_ChildIndices.Get()[c];
            // Children must come after their parent: in a tree of 4 nodes, node 1 may have only 2
            // and 3. This rules out loops and self-reference, so going down from child to child
            // must come to an end.
            if (child <= n || child >= nodeCount)
                return NodeFault("child not a later node of its tree");
        }
        const uint32_t children = node.m_ChildCount;
        // A node without children blends nothing, so its blend data may be missing whatever its
        // type says.
        if (children == 0)
            return true;
        // Multiplied in 64 bits because 65536 children would give 2^32, which wraps to 0 in 32
        // bits and would then match empty pair arrays.
        const uint64_t pairs = uint64_t(children) * children;
        switch (node.m_BlendType)
        {
            case kBlendSimple1D:
                return node.m_Blend1dData.IsNull() || node.m_Blend1dData->m_ChildThresholdCount != children ? NodeFault("thresholds not one per child") : true;
            case kBlendSimpleDirectional2D:
            case kBlendFreeformDirectional2D:
            case kBlendFreeformCartesian2D:
            {
                const Blend2dDataConstant* plane = node.m_Blend2dData.Get();
                if (plane == nullptr || plane->m_ChildPositionCount != children)
                    return NodeFault("positions not one per child");
                // This type needs nothing but the positions. The two freeform types go on to the
                // pair arrays and neighbour lists.
                if (node.m_BlendType == kBlendSimpleDirectional2D)
                    return true;
                if (node.m_BlendType == kBlendFreeformDirectional2D && plane->m_ChildMagnitudeCount != children)
                    return NodeFault("magnitudes not one per child");
                // Pairs are ordered and include a child with itself, so 3 children need 9 entries
                // in each array.
                if (plane->m_ChildPairVectorCount != pairs || plane->m_ChildPairAvgMagInvCount != pairs)
                    return NodeFault("pair arrays not one per pair of children");
                if (plane->m_ChildNeighborListCount != children)
                    return NodeFault("neighbour lists not one per child");
                for (uint32_t c = 0; c < children; ++c)
                {
                    // Neighbours are numbers among this node's children, not node indices, hence
                    // the comparison with children and not with nodeCount. The lists are read only
                    // once their count is known to match.
                    const MotionNeighborList& list = plane->m_ChildNeighborListArray.Get()[c];
                    for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
                        if (list.m_NeighborArray.Get()[k] >= children)
                            return NodeFault("neighbour past the children");
                }
                return true;
            }
            case kBlendDirect:
                return node.m_BlendDirectData.IsNull() || node.m_BlendDirectData->m_ChildBlendEventIDCount != children
                    ? NodeFault("direct parameters not one per child") : true;
            default:
                return true;
        }
    }

    // Keeps the pointer and not a copy, so the text must outlive the walk; the callers pass string
    // literals.
    bool NodeFault(const char* fault)
    {
        m_NodeFault = fault;
        return false;
    }

    bool LayerFits(const LayerConstant& layer, uint32_t l)
    {
        // The index comes straight from the data and has no range check of its own: a null from
        // ElementOf is what shows that it names no machine.
        const StateMachineConstant* machine = ElementOf(m_Constant.m_StateMachineArray, m_Constant.m_StateMachineCount, layer.m_StateMachineIndex);
        if (machine == nullptr)
            return Fail(FormatString("layer %u: state machine %u of %u", l, layer.m_StateMachineIndex, m_Constant.m_StateMachineCount));
        if (layer.m_StateMachineMotionSetIndex >= machine->m_MotionSetCount)
            return Fail(FormatString("layer %u: motion set %u of %u", l, layer.m_StateMachineMotionSetIndex, machine->m_MotionSetCount));
        for (uint32_t s = 0; s < machine->m_StateCount; ++s)
        {
            // Read without a null check, because Run has been through every machine before the
            // layers and stops at a missing state.
            const StateConstant* state = ElementOf(machine->m_StateConstantArray, machine->m_StateCount, s);
            // A state has its own count, which can be lower than the machine's. With 2 motion sets
            // in the machine and a state holding 1, a layer using set 1 passes the check above and
            // fails here.
            if (layer.m_StateMachineMotionSetIndex >= state->m_BlendTreeIndexCount)
                return Fail(FormatString("layer %u: state %u has no motion set %u", l, s, layer.m_StateMachineMotionSetIndex));
        }
        return true;
    }

    const ControllerConstant& m_Constant;
    uint32_t m_ClipCount;
    core::string& m_Fault;
    const char* m_NodeFault = "";
};
}

// The clip count is the bound for the clip indices stored in blend tree nodes. The fault string is
// written only when the result is false and keeps its earlier content otherwise.
bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount, core::string& fault)
{
    return Validation(constant, clipCount, fault).Run();
}
}
