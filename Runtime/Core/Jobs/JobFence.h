#pragma once
// Names one scheduled job group. A group's versions advance by two per use:
// v while idle, v + 1 while running, v + 2 when done. A fence carries the
// done version, so it stays done after the group is recycled.
#include <cstdint>

struct JobGroup;
struct JobFenceList;

typedef void (*JobFunction)(void* userData);
typedef void (*JobForEachFunction)(void* userData, uint32_t jobIndex);

struct JobArrayEntry
{
    JobFunction function;
    void* userData;
};

// Scheduling flags. Without kJobFlagReadyAtOnce a group waits in the queue's
// group FIFO until a worker (or a waiter) starts it.
enum JobScheduleFlags : int32_t
{
    kJobFlagQueued = 0,
    kJobFlagReadyAtOnce = 1,
    // No dependency at all instead of the queue's root group.
    kJobFlagNoDefaultDependency = 2
};

struct JobFence
{
    // A fence under construction by BeginJobFenceList holds a list and an
    // odd version; a group's fence version is always even.
    union
    {
        JobGroup* group = nullptr;
        JobFenceList* list;
    };
    uint32_t version = 0;

    bool IsEmpty() const { return group == nullptr; }
    bool HoldsList() const { return group != nullptr && (version & 1) != 0; }
};

// Versions are 32-bit counters that wrap: compare by difference only.
inline bool IsJobVersionDone(uint32_t groupTag, uint32_t fenceVersion)
{
    return groupTag != fenceVersion - 2u && groupTag != fenceVersion - 1u;
}
