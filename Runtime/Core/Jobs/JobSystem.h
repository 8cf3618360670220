#pragma once
// The engine's job system: the main job queue ("Tarvo Job System", one worker
// fewer than the processors, 1 to 128) and the background worker queue. The
// free functions act on the main queue.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"

class JobQueue;

// Adds the init and cleanup callbacks that create and destroy the job system.
void RegisterJobSystemCallbacks();

// Creates the main queue, then the background worker queue; once.
void CreateJobSystem();
// Destroys the background queue, then the main queue.
void DestroyJobSystem();

// workerCount -1: GetProcessorCount() - 1. Creates the shared free lists
// and the main queue.
void CreateJobQueue(const char* name, const char* threadName, int32_t workerCount);
JobQueue* GetJobQueue();
void DestroyJobQueue();

// The main queue's worker count for a requested count: -1 asks for one fewer
// than the processors; the result is clamped to 0..128, then at least 1.
int32_t ResolveJobWorkerCount(int32_t requestedCount, int32_t processorCount);

void ScheduleJob(JobFence& fence, JobFunction function, void* userData, int32_t flags = kJobFlagReadyAtOnce);
void ScheduleJobDepends(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn, int32_t flags = kJobFlagReadyAtOnce);
void ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
void ScheduleParallelJobsAfter(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
void ScheduleJobArray(JobFence& fence, const JobArrayEntry* entries, uint32_t count, int32_t flags = kJobFlagReadyAtOnce);
void ScheduleJobArrayDepends(JobFence& fence, const JobArrayEntry* entries, uint32_t count, JobFence dependsOn, int32_t flags = kJobFlagReadyAtOnce);
void BeginJobFenceList(JobFence& fence, uint32_t capacity);
void ScheduleParallelJobsIntoList(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
void EndJobFenceList(JobFence& fence, int32_t flags = kJobFlagReadyAtOnce);

// Waits (running jobs meanwhile), then clears the fence.
void WaitForJobFence(JobFence& fence);
void WaitForJobFenceKeep(const JobFence& fence);
// True for an empty fence or a done group.
bool IsJobFenceDone(const JobFence& fence);
// Runs one ready job or starts one queued group of the main queue on the
// calling thread; false when there was nothing (or no queue).
bool ExecuteJobIfAvailable();
int32_t GetWorkerThreadCount();
// How many jobs to split total items into, at least minPerJob each.
int32_t GetJobCountForWork(uint64_t total, uint64_t minPerJob);
