// Target matching of a generic actor's root in the real player loop of the
// test build: the scene's Animator applies its clip's root motion, and the
// probe starts three matches of the root natively (TargetMatchingProbe.h).
// Outside a match's window the root moves by its clip alone; in the window
// it closes the gap a share a frame and stands at the match place by the
// window's end on the axes the weights pick; a transition on layer 0, or a
// current state that is not the match's, ends the match in that frame at
// the full correction.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/PlayerTestBuild/TargetMatchingProbe.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
// A float curve on the Animator's motion channel moving linearly at speed.
AuthoredCurve MotionCurve(const char* channel, float speed)
{
    AuthoredCurve curve;
    curve.attribute = channel;
    curve.classID = &TypeRecords::Animator;
    curve.keys = { AuthoredKey{ 0.0f, { 0.0f }, { speed }, { speed } }, AuthoredKey{ kMatchClipSeconds, { speed * kMatchClipSeconds }, { speed }, { speed } } };
    return curve;
}

AuthoredController MatchController(const AnimationClip& clip)
{
    AuthoredController controller;
    controller.name = "MatchController";
    AuthoredParameter leave;
    leave.name = kMatchLeaveTrigger;
    leave.type = motus::kTriggerType;
    controller.parameters = { leave };
    controller.clips = { PPtr<AnimationClip>(clip.GetInstanceID()) };
    AuthoredLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    controller.layers = { base };
    AuthoredState walk = AuthoredClipState(kMatchWalkState, 0, true);
    AuthoredTransition toRest;
    toRest.name = "WalkToRest";
    toRest.destination.state = kMatchRestState;
    toRest.duration = 0.2f;
    toRest.hasFixedDuration = true;
    AuthoredCondition onLeave;
    onLeave.parameter = kMatchLeaveTrigger;
    toRest.conditions = { onLeave };
    walk.transitions = { toRest };
    AuthoredStateMachine machine;
    machine.name = "Base";
    machine.states = { walk, AuthoredClipState(kMatchRestState, 0, true) };
    machine.defaultState = kMatchWalkState;
    controller.stateMachines = { machine };
    return controller;
}

// The probe's scene: the actor at the origin, scaled, its Animator applying
// the root motion of the controller's clip.
bool MatchScene(SampleObjects& objects, ScriptedLevel& level)
{
    AnimationClip* clip = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
    AnimatorController* controller = objects.Make<AnimatorController>(TypeRecords::AnimatorController);
    if (clip == nullptr || controller == nullptr)
        return false;
    AuthoredClip authored;
    authored.name = "MatchWalk";
    authored.wrapMode = 2;
    authored.curves = { MotionCurve("MotionT.x", kMatchClipVelocity.x), MotionCurve("MotionT.z", kMatchClipVelocity.z) };
    if (!CompileClip(authored, *clip) || !CompileController(MatchController(*clip), controller->GetFields()))
        return false;
    controller->SetName("MatchController");
    level.objects = { { kMatchActorName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
    const int32_t controllerID = controller->GetInstanceID();
    level.components = { { kMatchActorName, &TypeRecords::Animator, [controllerID](Object& component) {
                              Animator& animator = static_cast<Animator&>(component);
                              animator.m_Controller = PPtr<RuntimeAnimatorController>(controllerID);
                              animator.m_ApplyRootMotion = true;
                              return true;
                          } } };
    level.fill = [](const ScriptedLevelContents& contents) {
        GameObject* actor = contents.FindGameObject(kMatchActorName);
        if (actor == nullptr)
            return false;
        actor->FindTransform()->SetLocalScale(Vector3f(kMatchActorScale, kMatchActorScale, kMatchActorScale));
        return true;
    };
    level.assets = { clip, controller };
    return true;
}

struct MatchLine
{
    int frame = 0;
    std::string state;
    float time = 0.0f;
    int transition = 0;
    Vector3f position;
    Quaternionf rotation;
    float start = 0.0f;
};

// The root's turn about y; the clip and every match turn it about y only.
float Yaw(const Quaternionf& q)
{
    return 2.0f * std::atan2(q.y, q.w);
}

// How far the clip carries the root of the rotation over a span of the
// state's normalized time: its velocity over that time, stretched by the
// actor's scale and turned by the rotation.
Vector3f ClipMotion(const Quaternionf& rotation, float normalizedSpan)
{
    const float yaw = Yaw(rotation);
    const Vector3f local = kMatchClipVelocity * (normalizedSpan * kMatchClipSeconds * kMatchActorScale);
    return Vector3f(local.x * std::cos(yaw) + local.z * std::sin(yaw), local.y, -local.x * std::sin(yaw) + local.z * std::cos(yaw));
}

void ExpectRotation(const Quaternionf& expected, const Quaternionf& actual)
{
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), 1e-5f) << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

// A rotation by yaw about y.
Quaternionf YawRotation(float yaw)
{
    return Quaternionf(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
}

constexpr float kMatchTolerance = 2e-3f;

TEST(TargetMatchingProcess, TheRootMatchesItsTargetOverTheWindowAndATransitionOrAnotherStateEndsTheMatchAtOnce)
{
    PlayerBundle bundle;
    SampleObjects objects;
    ScriptedLevel level;
    ASSERT_TRUE(MatchScene(objects, level));
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), level));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 150, { "-target-matching-probe" });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ(0u, LinesStartingWith(run.output, "match probe found no actor").size()) << run.output;

    std::vector<MatchLine> lines;
    for (const std::string& text : LinesStartingWith(run.output, "match frame "))
    {
        MatchLine l;
        char state[32] = {};
        Vector3f& p = l.position;
        Quaternionf& q = l.rotation;
        ASSERT_EQ(12, sscanf(text.c_str(), "%d state %31s time %f transition %d position %f %f %f rotation %f %f %f %f start %f", &l.frame, state, &l.time,
                          &l.transition, &p.x, &p.y, &p.z, &q.x, &q.y, &q.z, &q.w, &l.start))
            << text;
        l.state = state;
        // A line every frame from 1: lines[f - 1] is frame f's.
        ASSERT_EQ(int(lines.size()) + 1, l.frame) << text;
        lines.push_back(l);
    }
    // The frame after which each match started, and the trigger was set.
    std::map<std::string, int> started;
    for (const std::string& text : LinesStartingWith(run.output, "match start "))
    {
        char label[4] = {};
        int frame = 0;
        ASSERT_EQ(2, sscanf(text.c_str(), "%3s frame %d", label, &frame)) << text;
        started[label] = frame;
    }
    const std::vector<std::string> leave = LinesStartingWith(run.output, "match leave frame ");
    ASSERT_EQ(1u, leave.size()) << run.output;
    const int leaveFrame = std::stoi(leave[0]);
    ASSERT_EQ(3u, started.size()) << run.output;
    ASSERT_GT(lines.size(), size_t(started["C"] + 1)) << run.output;

    const std::map<std::string, const MatchProbeTarget*> targets = { { "A", &kMatchA }, { "B", &kMatchB }, { "C", &kMatchC } };
    // Each match's frames: from the one after its start to the one that
    // ends it (start back to -1).
    std::map<std::string, int> ended;
    for (const auto& [label, from] : started)
    {
        for (size_t i = size_t(from); i < lines.size() && ended.count(label) == 0; ++i)
            if (lines[i].start < 0.0f)
                ended[label] = lines[i].frame;
        ASSERT_EQ(1u, ended.count(label)) << label << run.output;
    }
    // The frames' order: A, then B started in the frame A ended, the
    // trigger set in B's window, C once Rest runs alone.
    EXPECT_EQ(ended["A"], started["B"]);
    EXPECT_GT(leaveFrame, started["B"]);
    EXPECT_GT(started["C"], ended["B"]);

    for (size_t i = 1; i < lines.size(); ++i)
    {
        const MatchLine& before = lines[i - 1];
        const MatchLine& now = lines[i];
        SCOPED_TRACE(now.frame);
        const char* active = nullptr;
        for (const auto& [label, from] : started)
            if (now.frame > from && now.frame <= ended[label])
                active = label.c_str();
        const bool pulled = active != nullptr && (now.frame == ended[active] || now.time >= targets.at(active)->start);
        if (now.state != before.state)
            continue;
        const Vector3f clip = before.position + ClipMotion(before.rotation, now.time - before.time);
        if (!pulled)
        {
            // Only the clip moves the root, and it does not turn it.
            EXPECT_NEAR(clip.x, now.position.x, kMatchTolerance);
            EXPECT_NEAR(clip.y, now.position.y, kMatchTolerance);
            EXPECT_NEAR(clip.z, now.position.z, kMatchTolerance);
            ExpectRotation(before.rotation, now.rotation);
            continue;
        }
        const MatchProbeTarget& target = *targets.at(active);
        // An axis of weight 0 keeps the clip's motion.
        for (int axis = 0; axis < 3; ++axis)
        {
            if (target.positionWeight[axis] == 0.0f)
            {
                EXPECT_NEAR(clip[axis], now.position[axis], kMatchTolerance) << active << " axis " << axis;
            }
        }
        if (now.frame != ended[active])
            continue;
        SCOPED_TRACE(active);
        // The frame that ends a match takes the whole correction: weight 1
        // to the place, 0.5 halfway from where the clip put it. A match
        // that runs to its window's end placed the root there at the end
        // time, and the clip carried it on to the frame's time.
        Vector3f place = target.position;
        if (now.state == kMatchWalkState && now.transition == 0 && now.time > target.end)
            place = place + ClipMotion(before.rotation, now.time - target.end);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(clip[axis] + (place[axis] - clip[axis]) * target.positionWeight[axis], now.position[axis], kMatchTolerance) << "axis " << axis;
        // The turn left, the short way round, weighted as the animation
        // runtime weights a rotation: its axis part scaled by the weight.
        const float turn = std::remainder(Yaw(target.rotation) - Yaw(before.rotation), 2.0f * float(M_PI));
        const float weighted = 2.0f * std::atan2(target.rotationWeight * std::sin(turn * 0.5f), std::cos(turn * 0.5f));
        ExpectRotation(YawRotation(Yaw(before.rotation) + weighted), now.rotation);
    }

    // A ends in the first frame at its window's end; B in the frame the
    // transition starts, well inside its window; C in its first frame,
    // Walk not current.
    const MatchLine& endA = lines[size_t(ended["A"] - 1)];
    EXPECT_GE(endA.time, kMatchA.end);
    EXPECT_LT(lines[size_t(ended["A"] - 2)].time, kMatchA.end);
    EXPECT_EQ(kMatchWalkState, endA.state);
    const MatchLine& endB = lines[size_t(ended["B"] - 1)];
    EXPECT_EQ(leaveFrame + 1, ended["B"]);
    EXPECT_EQ(1, endB.transition);
    EXPECT_LT(endB.time, kMatchB.end);
    EXPECT_EQ(started["C"] + 1, ended["C"]);
    EXPECT_EQ(kMatchRestState, lines[size_t(ended["C"] - 1)].state);
    // The window pulls A's root a share a frame, closer each frame.
    float gap = INFINITY;
    int pulling = 0;
    for (int frame = started["A"] + 1; frame < ended["A"]; ++frame)
    {
        const MatchLine& l = lines[size_t(frame - 1)];
        if (l.time < kMatchA.start)
            continue;
        const float now = std::hypot(l.position.x - kMatchA.position.x, l.position.y - kMatchA.position.y);
        EXPECT_LT(now, gap) << frame;
        gap = now;
        ++pulling;
    }
    EXPECT_GE(pulling, 3);
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
