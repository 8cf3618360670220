#pragma once
// The job lists of the Animator's frame stages: one job per animator, with
// the (weight, source) pair of each of its outputs in the stage's list, and
// the transform hierarchy its root lives in, which groups the writes: the
// animators of one hierarchy are written by one job, so no two jobs write
// the same hierarchy. The lists live for one stage in "TempAlloc" memory;
// what a job fills on a worker thread ("TempJobAlloc") is freed with them.
#include <cstdint>
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class Animator;
class AnimationPlayable;
struct TransformHierarchy;

struct AnimatorOutputPair
{
    float weight;
    AnimationPlayable* source;
};

struct AnimatorStageJob
{
    Animator* animator;
    const TransformHierarchy* hierarchy;
    dynamic_array<AnimatorOutputPair>* pairs;
    // The animation events the job's clips passed this frame.
    dynamic_array<ClipEventWindow>* events;
};

class AnimatorStageJobList
{
public:
    AnimatorStageJobList() = default;
    ~AnimatorStageJobList();
    AnimatorStageJobList(const AnimatorStageJobList&) = delete;
    AnimatorStageJobList& operator=(const AnimatorStageJobList&) = delete;

    // The pair joins the animator's job when it has several target outputs
    // and a job already; else a new job starts with it. Without withPairs
    // the jobs keep neither pairs nor events. False when memory fails (the
    // output is left out).
    bool Add(Animator& animator, const TransformHierarchy* hierarchy, bool severalOutputs, const AnimatorOutputPair& pair, bool withPairs);
    // Stable: jobs of one hierarchy keep their order.
    void SortByHierarchy();
    // The first job of each group of equal hierarchies, then the end, so
    // that group g runs from groupStarts[g] to groupStarts[g + 1].
    void FindGroups(dynamic_array<uint32_t>& groupStarts) const;

    dynamic_array<AnimatorStageJob> jobs{ kMemTempAlloc };
};

// count calls of function(userData, index) on the job system; the stage
// waits for them, and meanwhile the fence of every animator of named names
// them. Without a job queue they run here, in order.
void RunStageJobs(const AnimatorStageJobList& named, uint32_t count, void (*function)(void* userData, uint32_t index), void* userData);
