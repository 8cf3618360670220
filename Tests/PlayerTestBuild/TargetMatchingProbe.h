#pragma once
// "-target-matching-probe": target matching of a generic actor's root, run
// by the real player loop. The scene holds "MatchActor" at scale
// kMatchActorScale with an Animator applying root motion, whose controller
// plays kMatchWalkState (the default) and kMatchRestState, both looping a
// clip that moves the root along its x and z, with a transition from Walk
// to Rest on the trigger kMatchLeaveTrigger (TargetMatchingProcessTests.cpp
// builds it). The probe starts three matches of the root (target 0)
// natively, all for Walk:
//   A after frame 1: kMatchA, whose window runs past Walk's first loop;
//   B once A ended: kMatchB; once Walk's normalized time reaches
//     kMatchLeaveAt it sets the trigger, so that the transition ends B;
//   C once Rest runs alone: Walk is no longer current, which ends C.
// Each start prints "match start <A|B|C> frame <F>", the trigger
// "match leave frame <F>", and every frame from 1 on, after its updates,
//   "match frame <F> state <current state of layer 0> time <its normalized time> transition <0|1> position <x> <y> <z> rotation <x> <y> <z> <w> start <the match's start time>"
// When the actor or its controller's playable is missing it prints
// "match probe found no actor" once.
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

constexpr char kMatchActorName[] = "MatchActor";
constexpr char kMatchWalkState[] = "Walk";
constexpr char kMatchRestState[] = "Rest";
constexpr char kMatchLeaveTrigger[] = "Leave";
// The clip: one second moving the root kMatchClipVelocity a second in its
// own space, which the actor's scale (uniform) stretches.
constexpr float kMatchClipSeconds = 1.0f;
inline const Vector3f kMatchClipVelocity(2.0f, 0.0f, 1.0f);
constexpr float kMatchActorScale = 1.5f;

struct MatchProbeTarget
{
    float start;
    float end;
    Vector3f position;
    Vector3f positionWeight;
    Quaternionf rotation;
    float rotationWeight;
};

// A: x and y matched, z left to the clip; a quarter turn about y.
inline const MatchProbeTarget kMatchA{ 0.8f, 1.1f, Vector3f(3.0f, 2.0f, 40.0f), Vector3f(1.0f, 1.0f, 0.0f),
    Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f), 1.0f };
// B: every axis, an eighth turn back; the transition comes before its end.
inline const MatchProbeTarget kMatchB{ 1.25f, 1.7f, Vector3f(-1.0f, 0.5f, -2.0f), Vector3f(1.0f, 1.0f, 1.0f),
    Quaternionf(0.0f, -0.38268343f, 0.0f, 0.92387953f), 1.0f };
constexpr float kMatchLeaveAt = 1.45f;
// C: x matched, y halfway, z not; the rotation halfway to a half turn.
inline const MatchProbeTarget kMatchC{ 0.1f, 0.9f, Vector3f(6.0f, -4.0f, 30.0f), Vector3f(1.0f, 0.5f, 0.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f),
    0.5f };

void StepTargetMatchingProbe(int frame);
