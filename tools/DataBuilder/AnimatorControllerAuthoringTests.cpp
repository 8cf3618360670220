// Controllers described in code: what they compile into, that the result
// round-trips through the asset's stored fields, and descriptions that do
// not resolve.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"

using namespace ControllerConstantTests;

namespace
{
// The defaults let one helper build every kind of leaf: a threshold for 1D trees, a position for
// 2D trees, a parameter name for direct ones. The duration, cycle offset and mirroring keep the
// defaults of AuthoredLeaf.
AuthoredLeaf LeafOf(uint32_t clip, float threshold = 0.0f, Vector2f position = Vector2f(0.0f, 0.0f), const char* direct = "")
{
    AuthoredLeaf leaf;
    leaf.clip = clip;
    leaf.threshold = threshold;
    leaf.position = position;
    leaf.directParameter = direct;
    return leaf;
}

// The clip is an index into the controller's clip list, not an instance id.
AuthoredMotion ClipMotion(uint32_t clip)
{
    AuthoredMotion motion;
    motion.kind = AuthoredMotion::kClip;
    motion.leaves = { LeafOf(clip) };
    return motion;
}

// Direct trees take their parameters from the leaves, so x and y matter to the 1D and 2D types.
// The order of the leaves becomes the child order that the pair data and neighbour lists are
// indexed by.
AuthoredMotion BlendMotion(BlendTreeType type, const char* x, const char* y, std::vector<AuthoredLeaf> leaves)
{
    AuthoredMotion motion;
    motion.kind = AuthoredMotion::kBlendTree;
    motion.blendType = type;
    motion.parameter = x;
    motion.parameterY = y;
    motion.leaves = leaves;
    return motion;
}

// The mode is the raw number listed at AuthoredCondition; the hero uses 1 (if), 3 (greater) and 6
// (equals).
AuthoredCondition When(uint32_t mode, const char* parameter, float threshold = 0.0f)
{
    AuthoredCondition condition;
    condition.mode = mode;
    condition.parameter = parameter;
    condition.threshold = threshold;
    return condition;
}

// The state name belongs to kState; the selector kinds are complete without one.
AuthoredDestination To(AuthoredDestination::Kind kind, const char* state = "")
{
    AuthoredDestination destination;
    destination.kind = kind;
    destination.state = state;
    return destination;
}

// Two layers over one machine of two motion sets; Idle plays a clip, then
// a 1D tree; Move a cartesian tree, then nothing; Attack a direct tree.
AuthoredController HeroController()
{
    // The tests below rely on the exact order of the parameters, states and leaves here, because
    // they look up compiled data by index.
    AuthoredController hero;
    hero.name = "Hero";
    // Aggregate initialisation follows the field order name, type, float, int, bool. Reaching a
    // later value means filling the earlier ones, as Grounded does with 0.0f and 0 before its
    // true.
    AuthoredParameter speed{ "Speed", kFloatType, 0.5f };
    AuthoredParameter jump{ "Jump", kTriggerType };
    AuthoredParameter grounded{ "Grounded", kBoolType, 0.0f, 0, true };
    AuthoredParameter combo{ "Combo", kIntType, 0.0f, 2 };
    AuthoredParameter dirX{ "DirX", kFloatType };
    AuthoredParameter dirY{ "DirY", kFloatType, -1.0f };
    // This order decides the index within each value array: the floats are Speed 0, DirX 1, DirY
    // 2, the bools Jump 0, Grounded 1, and Combo is int 0.
    hero.parameters = { speed, jump, grounded, combo, dirX, dirY };
    // The pointers carry ids 1 to 8 while leaves count from 0, so leaf clip 0 means id 1 and the
    // last valid index is 7.
    for (int32_t clip = 1; clip <= 8; ++clip)
        hero.clips.push_back(PPtr<AnimationClip>(clip));
    // Three entries make 0 to 2 the valid behaviour indices of a state.
    hero.behaviours = { PPtr<MonoBehaviour>(50), PPtr<MonoBehaviour>(51), PPtr<MonoBehaviour>(52) };

    AuthoredStateMachine machine;
    machine.name = "Base Layer";
    // The base layer reads motion set 0 and the upper layer set 1, so both run the same states
    // with different motions.
    machine.motionSetCount = 2;
    machine.defaultState = "Idle";
    AuthoredState idle;
    idle.name = "Idle";
    idle.loop = true;
    idle.motions = { ClipMotion(0), BlendMotion(kBlendSimple1D, "Speed", "", { LeafOf(1, 0.0f), LeafOf(2, 1.0f) }) };
    idle.behaviours = { 2 };
    AuthoredTransition toMove;
    toMove.destination = To(AuthoredDestination::kState, "Move");
    toMove.conditions = { When(3, "Speed", 0.1f) };
    // Braced lists copy their elements, so a transition has to be complete before it goes into its
    // state, and a state before it goes into the machine.
    idle.transitions = { toMove };
    AuthoredState move;
    move.name = "Move";
    move.tag = "Locomotion";
    move.speedParameter = "Speed";
    // One motion for a machine of two sets: the second set is left out and has to compile to index
    // -1.
    move.motions = { BlendMotion(kBlendFreeformCartesian2D, "DirX", "DirY",
        { LeafOf(3, 0.0f, Vector2f(0, 0)), LeafOf(4, 0.0f, Vector2f(2, 0)), LeafOf(5, 0.0f, Vector2f(0, 1)) }) };
    // Listed in descending order, which lets the test tell a kept order from a sorted one.
    move.behaviours = { 1, 0 };
    AuthoredTransition leave;
    leave.name = "Leave";
    leave.destination = To(AuthoredDestination::kExit);
    // No condition is added, so the exit time, 0.9 by default, is what triggers this transition.
    leave.hasExitTime = true;
    move.transitions = { leave };
    AuthoredState attack;
    attack.name = "Attack";
    AuthoredMotion direct = BlendMotion(kBlendDirect, "", "", { LeafOf(6, 0, Vector2f(0, 0), "DirX"), LeafOf(7, 0, Vector2f(0, 0), "DirY") });
    direct.normalizedBlendValues = true;
    // Both motion sets get their own copy of the same description, so the compiled state holds two
    // trees.
    attack.motions = { direct, direct };
    machine.states = { idle, move, attack };
    AuthoredTransition onJump;
    onJump.destination = To(AuthoredDestination::kState, "Attack");
    // The order counts: the test expects Combo as the second compiled condition.
    onJump.conditions = { When(1, "Jump"), When(6, "Combo", 2.0f) };
    machine.anyStateTransitions = { onJump };
    AuthoredSelectorTransition enterIdle;
    enterIdle.destination = To(AuthoredDestination::kState, "Idle");
    enterIdle.conditions = { When(1, "Grounded") };
    AuthoredSelectorTransition exitToMove;
    exitToMove.destination = To(AuthoredDestination::kState, "Move");
    machine.entryTransitions = { enterIdle };
    machine.exitTransitions = { exitToMove };
    hero.stateMachines = { machine };

    AuthoredLayer base;
    base.name = "Base Layer";
    base.defaultWeight = 1.0f;
    AuthoredLayer upper;
    upper.name = "Upper";
    // The state machine index stays at its default 0, which is the machine the base layer uses
    // too.
    upper.motionSet = 1;
    upper.blendingMode = 1;
    upper.syncedLayerAffectsTiming = true;
    upper.skeletonMask = { { "body/arm", 1.0f } };
    hero.layers = { base, upper };
    return hero;
}

// Expected ids come from the same public function that defines them, so the tests check where an
// id ends up and not the checksum itself.
uint32_t Id(const char* name)
{
    return AuthoredNameID(name);
}

// Walks the compiled blob from the layers down to the blend tree nodes. Counts are asserted before
// the elements behind them are read, since a wrong count would make the later reads run past an
// array.
TEST(AnimatorControllerAuthoring, ACompiledControllerResolvesItsNamesIndicesAndTables)
{
    FieldsHolder holder;
    ASSERT_TRUE(CompileController(HeroController(), holder.fields));
    const AnimatorControllerFields& fields = holder.fields;
    ASSERT_NE(nullptr, fields.m_Controller);
    EXPECT_NE(0u, fields.m_ControllerSize);
    const ControllerConstant& constant = *fields.m_Controller;
    ASSERT_EQ(2u, constant.m_LayerCount);
    const LayerConstant& upper = *ElementOf(constant.m_LayerArray, 2, 1);
    EXPECT_EQ(Id("Upper"), upper.m_Binding);
    EXPECT_EQ(1u, upper.m_StateMachineMotionSetIndex);
    ASSERT_EQ(1u, upper.m_SkeletonMask->m_Count);
    EXPECT_EQ(Id("body/arm"), upper.m_SkeletonMask->m_Data.Get()[0].m_PathHash);

    // Parameters: ids, each type's own index (triggers among the bools).
    const ValueArrayConstant& values = *constant.m_Values;
    ASSERT_EQ(6u, values.m_Count);
    // The index here is the position within the array of the parameter's type, not within the
    // parameter list: DirY is sixth in the list but float 2.
    struct ParameterCase
    {
        const char* name;
        uint32_t type;
        uint32_t index;
    };
    const ParameterCase parameters[] = { { "Speed", kFloatType, 0 }, { "Jump", kTriggerType, 0 }, { "Grounded", kBoolType, 1 },
        { "Combo", kIntType, 0 }, { "DirX", kFloatType, 1 }, { "DirY", kFloatType, 2 } };
    for (size_t i = 0; i < 6; ++i)
    {
        const ValueConstant& entry = values.m_ValueArray.Get()[i];
        EXPECT_EQ(Id(parameters[i].name), entry.m_ID) << parameters[i].name;
        EXPECT_EQ(parameters[i].type, entry.m_Type) << parameters[i].name;
        EXPECT_EQ(parameters[i].index, entry.m_Index) << parameters[i].name;
    }
    const ValueArray& defaults = *constant.m_DefaultValues;
    ASSERT_EQ(3u, defaults.m_FloatCount);
    // DirY is the third float, with the default -1; below, Grounded is the second bool because the
    // trigger Jump takes the first place.
    EXPECT_EQ(-1.0f, defaults.m_FloatValues.Get()[2]);
    ASSERT_EQ(2u, defaults.m_BoolCount);
    EXPECT_EQ(1, defaults.m_BoolValues.Get()[1]);
    EXPECT_EQ(2, defaults.m_IntValues.Get()[0]);

    const StateMachineConstant& machine = *ElementOf(constant.m_StateMachineArray, 1, 0);
    ASSERT_EQ(3u, machine.m_StateCount);
    const StateConstant& idle = *ElementOf(machine.m_StateConstantArray, 3, 0);
    const StateConstant& move = *ElementOf(machine.m_StateConstantArray, 3, 1);
    EXPECT_EQ(Id("Move"), move.m_NameID);
    EXPECT_EQ(Id("Base Layer.Move"), move.m_FullPathID);
    EXPECT_EQ(Id("Locomotion"), move.m_TagID);
    EXPECT_EQ(Id("Speed"), move.m_SpeedParamID);
    EXPECT_EQ(0u, idle.m_SpeedParamID);
    // Motion sets: Idle plays a clip, then a tree; Move nothing in set 1.
    ASSERT_EQ(2u, move.m_BlendTreeIndexCount);
    EXPECT_EQ(0, move.m_BlendTreeConstantIndexArray.Get()[0]);
    EXPECT_EQ(-1, move.m_BlendTreeConstantIndexArray.Get()[1]);
    // The single clip of set 0 also becomes a tree, one with a single node, so Idle has two trees.
    EXPECT_EQ(2u, idle.m_BlendTreeCount);
    EXPECT_EQ(0u, ElementOf(ElementOf(idle.m_BlendTreeConstantArray, 2, 0)->m_NodeArray, 1, 0)->m_ClipID);

    // Destinations: the exit selector is 30001; selectors lead to states.
    EXPECT_EQ(1u, ElementOf(idle.m_TransitionConstantArray, 1, 0)->m_DestinationState);
    const TransitionConstant& leave = *ElementOf(move.m_TransitionConstantArray, 1, 0);
    EXPECT_EQ(kSelectorStateBase + 1, leave.m_DestinationState);
    EXPECT_EQ(Id("Leave"), leave.m_ID);
    // A transition's path joins the full paths of its two ends with an arrow, and the exit
    // selector appears as "Exit" under the machine's name.
    EXPECT_EQ(Id("Base Layer.Move -> Base Layer.Exit"), leave.m_FullPathID);
    ASSERT_EQ(2u, machine.m_SelectorStateCount);
    const SelectorStateConstant& entry = *ElementOf(machine.m_SelectorStateConstantArray, 2, 0);
    EXPECT_TRUE(entry.m_IsEntry);
    // Entry leads to Idle, state 0, and the exit selector on the next line to Move, state 1.
    EXPECT_EQ(0u, ElementOf(entry.m_TransitionConstantArray, 1, 0)->m_Destination);
    EXPECT_EQ(1u, ElementOf(ElementOf(machine.m_SelectorStateConstantArray, 2, 1)->m_TransitionConstantArray, 1, 0)->m_Destination);
    const TransitionConstant& onJump = *ElementOf(machine.m_AnyStateTransitionConstantArray, 1, 0);
    EXPECT_EQ(2u, onJump.m_DestinationState);
    EXPECT_EQ(Id("Combo"), ElementOf(onJump.m_ConditionConstantArray, 2, 1)->m_EventID);

    // The cartesian tree: pair (i, j) at i * 3 + j holds pj - pi and
    // 1 / |pj - pi|^2; every child's neighbours are the others.
    const BlendTreeConstant& plane = *ElementOf(move.m_BlendTreeConstantArray, 1, 0);
    // One root and three leaves.
    ASSERT_EQ(4u, plane.m_NodeCount);
    const BlendTreeNodeConstant& root = *ElementOf(plane.m_NodeArray, 4, 0);
    EXPECT_EQ(Id("DirY"), root.m_BlendEventYID);
    const Blend2dDataConstant& twoD = *root.m_Blend2dData;
    ASSERT_EQ(9u, twoD.m_ChildPairVectorCount);
    // The positions are p0 (0, 0), p1 (2, 0) and p2 (0, 1). Entry 1 is pair (0, 1), p1 - p0 = (2,
    // 0); entry 3 is pair (1, 0), the same vector reversed.
    EXPECT_EQ(2.0f, twoD.m_ChildPairVectorArray.Get()[1].x);
    EXPECT_EQ(-2.0f, twoD.m_ChildPairVectorArray.Get()[3].x);
    // Pair (0, 1) has squared length 4, giving 0.25 exactly. Pair (1, 2) at entry 5 is (-2, 1)
    // with squared length 5, and 0.2 has no exact binary form, so that check allows rounding.
    EXPECT_EQ(0.25f, twoD.m_ChildPairAvgMagInvArray.Get()[1]);
    EXPECT_FLOAT_EQ(0.2f, twoD.m_ChildPairAvgMagInvArray.Get()[5]);
    const MotionNeighborList& third = twoD.m_ChildNeighborListArray.Get()[2];
    ASSERT_EQ(2u, third.m_NeighborCount);
    EXPECT_EQ(0u, third.m_NeighborArray.Get()[0]);
    EXPECT_EQ(1u, third.m_NeighborArray.Get()[1]);
    // State 2 is Attack; its tree has three nodes, the root and two leaves.
    const BlendTreeNodeConstant& direct = *ElementOf(ElementOf(ElementOf(machine.m_StateConstantArray, 3, 2)->m_BlendTreeConstantArray, 2, 0)->m_NodeArray, 3, 0);
    EXPECT_EQ(Id("DirY"), direct.m_BlendDirectData->m_ChildBlendEventIDArray.Get()[1]);
    EXPECT_TRUE(direct.m_BlendDirectData->m_NormalizedBlendValues);

    // Tables: every name, the clips, behaviour ranges in key order.
    EXPECT_EQ("Base Layer.Idle", std::string(StringFromID(fields.m_TOS, Id("Base Layer.Idle")).c_str()));
    EXPECT_EQ("Grounded", std::string(StringFromID(fields.m_TOS, Id("Grounded")).c_str()));
    ASSERT_EQ(8u, fields.m_AnimationClips.size());
    const dynamic_array<StateBehaviourRange>& ranges = fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges;
    // Idle and Move have behaviours and Attack has none, so two states on two layers give four
    // ranges.
    ASSERT_EQ(4u, ranges.size());
    // The comparison is strict, so it rejects a repeated (state, layer) key as well as a wrong
    // order.
    for (size_t i = 1; i < ranges.size(); ++i)
    {
        const StateKey& a = ranges[i - 1].first;
        const StateKey& b = ranges[i].first;
        EXPECT_TRUE(a.m_StateID < b.m_StateID || (a.m_StateID == b.m_StateID && a.m_LayerIndex < b.m_LayerIndex)) << i;
    }
    std::vector<uint32_t> moveBehaviours;
    ForEachStateBehaviour(fields.m_StateMachineBehaviourVectorDescription, Id("Base Layer.Move"), 1, 3,
        [&](uint32_t index) { moveBehaviours.push_back(index); });
    // Sorting applies to the ranges; within a range the state's own order, 1 then 0, stays.
    EXPECT_EQ((std::vector<uint32_t>{ 1, 0 }), moveBehaviours);
}

// Compares bytes instead of fields: whatever a reader dropped or changed would show when the value
// it read is written again.
TEST(AnimatorControllerAuthoring, ACompiledControllerRoundTripsThroughTheStreamedAndSafeReaders)
{
    FieldsHolder source;
    ASSERT_TRUE(CompileController(HeroController(), source.fields));
    const Bytes written = WriteValue(source);

    LogCapture log;
    FieldsHolder streamed;
    ReadValue<StreamedReader>(written, streamed);
    ASSERT_NE(nullptr, streamed.fields.m_Controller);
    EXPECT_EQ(written, WriteValue(streamed));

    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    // The tree describes the layout of the written bytes, and the safe reader follows it to find
    // the fields. The type name given here matches the one passed to the read.
    generator.TransferWithTypeName(source, "Base", "FieldsHolder");
    FieldsHolder safe;
    SafeReadObject(tree, written, safe, "FieldsHolder");
    ASSERT_NE(nullptr, safe.fields.m_Controller);
    EXPECT_EQ(written, WriteValue(safe));
}

// The asset the builder writes: the object's own serialization, read back
// through its type tree as a player loads it.
TEST(AnimatorControllerAuthoring, AnAuthoredControllerLoadsAsTheAssetAndAnswersItsNames)
{
    AnimatorController* written = ProduceForTest<AnimatorController>();
    ASSERT_TRUE(CompileController(HeroController(), written->GetFields()));
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { written->SerializeStreamedWrite(writer); });
    TypeTree tree;
    // The tree is generated from the live object, so this has to happen before the object is
    // destroyed. Afterwards the bytes and the tree are all that the load gets.
    GenerateTypeTree(*written, tree, 0);
    DestroySingleObject(written);

    AnimatorController* loaded = ProduceForTest<AnimatorController>();
    SafeReadWith(tree, bytes, [&](SafeReader& reader) { loaded->SerializeSafeRead(reader); });
    loaded->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(nullptr, loaded->GetAsset());
    EXPECT_EQ("Speed", std::string(loaded->StringFromID(AuthoredNameID("Speed")).c_str()));
    // Nothing in the hero is called "Walk", so its id has no entry in the table of strings.
    EXPECT_EQ("", std::string(loaded->StringFromID(AuthoredNameID("Walk")).c_str()));
    EXPECT_EQ(HeroController().clips.size(), loaded->GetAnimationClips().size());
    DestroySingleObject(loaded);
}

TEST(AnimatorControllerAuthoring, DescriptionsThatDoNotResolveLeaveNoConstant)
{
    struct Case
    {
        const char* message;
        // Takes a plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*spoil)(AuthoredController&);
    };
    // The index cases sit right at the limit: clip 8 with eight clips and behaviour 3 with three
    // behaviours, where 7 and 2 would still resolve.
    const Case cases[] = {
        { "Animator controller 'Hero': the transition from 'Base Layer.Idle' leads to the unknown state 'Run'",
            [](AuthoredController& c) { c.stateMachines[0].states[0].transitions[0].destination.state = "Run"; } },
        { "Animator controller 'Hero': the transition from 'Base Layer.AnyState' names the unknown parameter 'Fly'",
            [](AuthoredController& c) { c.stateMachines[0].anyStateTransitions[0].conditions[0].parameter = "Fly"; } },
        { "Animator controller 'Hero': state 0: tree 0: node 0: clip past the clip list",
            [](AuthoredController& c) { c.stateMachines[0].states[0].motions[0].leaves[0].clip = 8; } },
        { "Animator controller 'Hero': a state names the behaviour 3 past the behaviour list",
            [](AuthoredController& c) { c.stateMachines[0].states[1].behaviours.push_back(3); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A fresh description for each case keeps one spoiled entry from causing the error
        // expected of the next.
        AuthoredController hero = HeroController();
        c.spoil(hero);
        // The capture has to exist before the compile call, which is where the error is logged.
        LogCapture log;
        FieldsHolder holder;
        EXPECT_FALSE(CompileController(hero, holder.fields));
        EXPECT_TRUE(log.ExpectMessage(c.message, kLogTypeError));
        EXPECT_EQ(nullptr, holder.fields.m_Controller);
        // A failed compile leaves the table of strings empty too, not just the constant.
        EXPECT_TRUE(holder.fields.m_TOS.empty());
    }
}
}
