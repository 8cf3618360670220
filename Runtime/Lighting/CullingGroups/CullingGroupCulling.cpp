/*
 * Sorts the spheres of the registered groups into visibility and distance bands for one camera,
 * spread over parallel jobs. The main thread copies what the jobs need into one heap block, cuts
 * the spheres into blocks of roughly equal work and schedules the jobs behind a fence. Each job
 * writes straight into the groups' state bytes, leaving previousStates alone so that changes can
 * be found afterwards. ProcessCullingGroups waits for the fence before it reads those bytes and
 * calls script code.
 */
#include "Runtime/Lighting/CullingGroups/CullingGroupCulling.h"

#include <algorithm>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Lighting/CullingGroups/CullingGroupEvents.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

namespace
{
    enum CullingGroupTest : int32_t
    {
        kCullingGroupTestNone = 0,
        kCullingGroupTestVisibility = 1,
        kCullingGroupTestBands = 2,
        kCullingGroupTestVisibilityAndBands = 3
    };

    // What a job reads of one group, copied on the main thread.
    struct CullingGroupJobRecord
    {
        const Vector4f* spheres;
        // Points into the group's own array, so the array must not be resized or freed until the
        // fence is done. Blocks never overlap, so jobs write different bytes and need no lock.
        uint8_t* states;
        const Vector4f* thresholds;
        int32_t thresholdCount;
        Vector3f referencePoint;
        int32_t test;
        bool invisibleBeyondLastBand;
    };

    // A run of one group's spheres.
    struct CullingGroupBlock
    {
        // Index into CullingGroupJobData::groups, which is filled in registry order and so matches
        // the registry index.
        int32_t group;
        int32_t first;
        int32_t end;
    };

    struct CullingGroupJobData
    {
        // Held by value, so the jobs do not depend on the caller's object staying alive.
        CullingParameters parameters;
        dynamic_array<CullingGroupJobRecord> groups{ kMemTempJobAlloc };
        dynamic_array<CullingGroupBlock> blocks{ kMemTempJobAlloc };
        // Job i runs blocks [jobBlockStart[i], jobBlockStart[i + 1]).
        dynamic_array<int32_t> jobBlockStart{ kMemTempJobAlloc };
    };

    // Four spheres at a time: value = |c - reference|² - r², the band is the
    // number of thresholds the value exceeds.
    void ComputeDistanceBands(const CullingGroupJobRecord& group, int32_t first, int32_t end)
    {
        for (int32_t base = first; base < end; base += 4)
        {
            const int32_t lanes = std::min(4, end - base);
            // In a short last batch the unused lanes stay zero; they are compared too, but their
            // bands are never written back.
            float values[4] = {};
            for (int32_t lane = 0; lane < lanes; ++lane)
            {
                const Vector4f& sphere = group.spheres[base + lane];
                const float dx = sphere.x - group.referencePoint.x, dy = sphere.y - group.referencePoint.y, dz = sphere.z - group.referencePoint.z;
                // The value is in squared units, and so are the thresholds. A centre 1 away with
                // radius 2 gives 1 - 4 = -3, which is band 0 against a first threshold of 4.
                values[lane] = dx * dx + dy * dy + dz * dz - sphere.w * sphere.w;
            }
            int32_t bands[4] = {};
            for (int32_t t = 0; t < group.thresholdCount; ++t)
            {
                const Vector4f& threshold = group.thresholds[t];
                // Each comparison adds 0 or 1. It is strict, so a value equal to a threshold stays
                // in the lower band: 64 against 4, 25 and 100 gives band 2.
                bands[0] += values[0] > threshold.x;
                bands[1] += values[1] > threshold.y;
                bands[2] += values[2] > threshold.z;
                bands[3] += values[3] > threshold.w;
            }
            // The cap at 127 keeps a large count out of the visible bit. The whole byte is
            // replaced, which also clears the visible bit left from the previous pass.
            for (int32_t lane = 0; lane < lanes; ++lane)
                group.states[base + lane] = static_cast<uint8_t>(std::min(bands[lane], static_cast<int32_t>(kCullingGroupBandMask)));
        }
    }

    void CullCullingGroupJob(void* userData, uint32_t jobIndex)
    {
        const CullingGroupJobData& data = *static_cast<const CullingGroupJobData*>(userData);
        for (int32_t b = data.jobBlockStart[jobIndex]; b < data.jobBlockStart[jobIndex + 1]; ++b)
        {
            const CullingGroupBlock& block = data.blocks[b];
            const CullingGroupJobRecord& group = data.groups[block.group];
            switch (group.test)
            {
                case kCullingGroupTestNone:
                    // Only the visible bit goes; the band bits keep their value.
                    for (int32_t i = block.first; i < block.end; ++i)
                        group.states[i] &= static_cast<uint8_t>(~kCullingGroupVisible);
                    break;
                case kCullingGroupTestVisibility:
                    CullSpheresByPlanes(data.parameters, group.spheres, block.first, block.end, group.states, kCullingGroupVisible, true);
                    break;
                case kCullingGroupTestBands:
                    // Used for a group aimed at another camera: the rewritten bytes carry a band
                    // and no visible bit.
                    ComputeDistanceBands(group, block.first, block.end);
                    break;
                default:
                    // Bands must come before the planes, because writing a band overwrites the
                    // visible bit that the plane test sets.
                    ComputeDistanceBands(group, block.first, block.end);
                    CullSpheresByPlanes(data.parameters, group.spheres, block.first, block.end, group.states, kCullingGroupVisible, true);
                    break;
            }
            // A band equal to the threshold count means every threshold was exceeded. With three
            // thresholds, a state of 0x83 becomes 0x03, while 0x82 is kept.
            if (group.invisibleBeyondLastBand)
            {
                for (int32_t i = block.first; i < block.end; ++i)
                    if ((group.states[i] & kCullingGroupBandMask) >= group.thresholdCount)
                        group.states[i] &= static_cast<uint8_t>(~kCullingGroupVisible);
            }
        }
    }

    void FreeCullingGroupJobData(void* userData)
    {
        DeleteWithLabel(static_cast<CullingGroupJobData*>(userData), kMemTempJobAlloc);
    }

    CullingGroupJobRecord MakeJobRecord(const CullingGroup& group, int32_t cameraInstanceID)
    {
        const bool hasBands = !group.bandThresholds.empty();
        const bool ownCamera = group.targetCamera == cameraInstanceID;
        // The const_cast is needed because the registry is passed as const while the jobs write
        // the states.
        CullingGroupJobRecord record{ group.spheres, const_cast<uint8_t*>(group.states.data()), group.bandThresholds.data(),
            static_cast<int32_t>(group.bandThresholds.size()), Vector3f(), kCullingGroupTestNone, false };
        if (hasBands)
        {
            record.test = ownCamera ? kCullingGroupTestVisibilityAndBands : kCullingGroupTestBands;
            // Resolved here so that the jobs never touch the transform; without bands the point is
            // not used and stays at its default.
            record.referencePoint = group.GetReferencePosition();
            record.invisibleBeyondLastBand = !group.visibleBeyondLastBand;
        }
        else if (ownCamera)
            record.test = kCullingGroupTestVisibility;
        return record;
    }

    // Cuts each group's spheres into blocks so that no job gets more than
    // its share; a job is a run of consecutive blocks.
    void SplitIntoJobs(const CullingGroupRegistry& registry, int32_t perJob, CullingGroupJobData& data)
    {
        // Spheres given to the current job so far. It carries over from group to group, so one job
        // may finish a group and start the next. Groups of 700 and 300 with 250 per job give
        // blocks 0-250, 250-500, 500-700, then 0-50 and 50-300 of the second group, and job starts
        // 0, 1, 2, 4, 5.
        int32_t inJob = 0;
        data.jobBlockStart.push_back(0);
        for (size_t g = 0; g < registry.size(); ++g)
        {
            const int32_t count = registry[g]->GetCulledSphereCount();
            for (int32_t first = 0; first < count;)
            {
                const int32_t take = std::min(count - first, perJob - inJob);
                data.blocks.push_back(CullingGroupBlock{ static_cast<int32_t>(g), first, first + take });
                first += take;
                inJob += take;
                if (inJob == perJob)
                {
                    data.jobBlockStart.push_back(static_cast<int32_t>(data.blocks.size()));
                    inJob = 0;
                }
            }
        }
        // Closes a last job that is not full. When the spheres divide evenly the loop has already
        // closed it, and another entry would add an empty job.
        if (inJob != 0)
            data.jobBlockStart.push_back(static_cast<int32_t>(data.blocks.size()));
    }
}

void CullSpheresByPlanes(const CullingParameters& parameters, const Vector4f* spheres, int32_t first, int32_t end, uint8_t* states, uint8_t bit, bool clear)
{
    const int32_t planeCount = std::min(parameters.cullingPlaneCount, static_cast<int32_t>(kMaxCullingPlanes));
    for (int32_t i = first; i < end; ++i)
    {
        const Vector4f& sphere = spheres[i];
        const Vector3f centre(sphere.x, sphere.y, sphere.z);
        // Stays true when there are no planes, so every sphere then counts as inside. The loop
        // ends at the first plane that fails.
        bool inside = true;
        // A sphere passes until it lies wholly behind a plane. At x = -0.5 with radius 1, the
        // plane x >= 0 gives -0.5 >= -1, so it is kept; at x = -5 it fails.
        for (int32_t p = 0; p < planeCount && inside; ++p)
            inside = parameters.cullingPlanes[p].GetDistanceToPoint(centre) >= -sphere.w;
        if (inside)
            states[i] |= bit;
        else if (clear)
            states[i] &= static_cast<uint8_t>(~bit);
    }
}

void CullCullingGroups(const CullingGroupRegistry& registry, const CullingParameters& parameters, int32_t cameraInstanceID, JobFence dependsOn, JobFence& out)
{
    // Reset before the early returns, so a fence from an earlier use is never waited on by
    // mistake.
    out = JobFence();
    if (registry.empty())
        return;
    uint64_t total = 0;
    for (const CullingGroup* group : registry)
        total += static_cast<uint64_t>(group->GetCulledSphereCount());
    // Past this check total is at least 1, which makes perJob at least 1; SplitIntoJobs would not
    // advance with a share of zero.
    if (total == 0)
        return;
    CullingGroupJobData* data = NewWithLabel<CullingGroupJobData>(kMemTempJobAlloc);
    if (data == nullptr)
        return;
    data->parameters = parameters;
    data->groups.reserve(registry.size());
    for (const CullingGroup* group : registry)
        data->groups.push_back(MakeJobRecord(*group, cameraInstanceID));
    const int32_t jobs = std::max(1, GetJobCountForWork(total, 256));
    // Rounds up so that the shares cover all spheres without an extra job: 1001 spheres over 4
    // jobs gives 251 each.
    const int32_t perJob = static_cast<int32_t>((total + static_cast<uint64_t>(jobs) - 1) / static_cast<uint64_t>(jobs));
    SplitIntoJobs(registry, perJob, *data);
    // The start list holds one more entry than there are jobs, the final one being the end of the
    // last job.
    const uint32_t jobCount = static_cast<uint32_t>(data->jobBlockStart.size() - 1);
    // The data block is handed over with its free callback, so it must not be used here after this
    // call.
    ScheduleParallelJobsAfter(out, &CullCullingGroupJob, data, jobCount, dependsOn, &FreeCullingGroupJobData);
}

void ProcessCullingGroups(const CullingGroupRegistry& registry, const CullingParameters& parameters, int32_t cameraInstanceID, JobFence dependsOn)
{
    if (registry.empty())
        return;
    JobFence fence;
    CullCullingGroups(registry, parameters, cameraInstanceID, dependsOn, fence);
    // The state bytes are complete only after this wait, and no script code runs before it.
    WaitForJobFence(fence);
    // A delegate may register or dispose groups: walk a copy and skip the
    // groups that have left the registry meanwhile.
    dynamic_array<CullingGroup*> groups(kMemTempAlloc);
    groups = registry;
    for (CullingGroup* group : groups)
    {
        // Compares the pointer without following it, since the group may have been freed by an
        // earlier delegate.
        if (std::find(registry.begin(), registry.end(), group) == registry.end())
            continue;
        if (group->targetCamera == cameraInstanceID)
            SendCullingGroupEvents(*group);
    }
}
