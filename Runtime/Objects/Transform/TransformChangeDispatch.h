#pragma once
// TransformChangeDispatch: the registry of up to 32 change systems and the
// queue of hierarchies holding pending change bits. A system registers for
// kinds of change; setters OR its bit into the nodes they change (where the
// node is interested) and queue the hierarchy. The hasChanged system, which
// backs the script property, is registered by the constructor; its bits
// alone never queue a hierarchy.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/Transform/TransformAccess.h"

class JobQueue;
struct TransformHierarchy;

enum TransformChangeKind : uint32_t
{
    kChangeKindPosition = 1,
    kChangeKindRotation = 2,
    kChangeKindScale = 4,
    // Never marked by transforms; systems use its mask for their own marking.
    kChangeKindOther = 8
};

class TransformChangeDispatch
{
public:
    static constexpr int32_t kMaxSystems = 32;
    static constexpr int32_t kKindCount = 4;
    // Pairs handed to one batch callback at most.
    static constexpr uint32_t kCollectionBatchSize = 32;
    // m_QueueIndex of a hierarchy that stays queued, only while
    // GetAndClearChangedTransforms runs.
    static constexpr int32_t kQueueIndexKept = -2;

    // Called concurrently from several jobs; jobIndex lets a consumer keep
    // per-job output. Must only read transforms.
    typedef void (*ChangedTransformsCallback)(void* userData, uint32_t jobIndex, const TransformAccess* nodes, uint32_t count);
    typedef void (*CollectionDoneCallback)(void* userData);

    TransformChangeDispatch();
    TransformChangeDispatch(const TransformChangeDispatch&) = delete;
    TransformChangeDispatch& operator=(const TransformChangeDispatch&) = delete;

    static bool IsValidSystem(int32_t system) { return system >= 0 && system < kMaxSystems; }

    // The lowest free index for the kinds, or -1 (logged) when all 32 are taken.
    int32_t RegisterSystem(uint32_t kinds);
    // OR of the masks of the selected kinds.
    uint32_t GetSystemsInterestedInKinds(uint32_t kinds) const;
    int32_t GetHasChangedSystem() const { return m_HasChangedSystem; }
    uint32_t GetNonQueueingSystems() const { return m_NonQueueingSystems; }

    // Copies the current kind masks into the hierarchy first (it may have
    // been built before the system registered); off also clears the node's
    // changed bit. A system index outside 0 ... 31 does nothing.
    void SetSystemInterested(TransformHierarchy& hierarchy, int32_t node, int32_t system, bool interested) const;
    static bool IsSystemInterested(const TransformHierarchy& hierarchy, int32_t node, int32_t system);

    // Copies the position, rotation and scale masks into the hierarchy.
    void CopyKindMasksInto(TransformHierarchy& hierarchy) const;

    // Appends the hierarchy unless it is queued already or its pending bits
    // are all non-queueing ones.
    void QueueHierarchy(TransformHierarchy& hierarchy);
    // For a queued hierarchy whose pending bits grew without a queueing call
    // (a setter without notification, a copy into it): its bits join the
    // queued systems. Nothing for a hierarchy that is not queued.
    void NoteQueuedPending(const TransformHierarchy& hierarchy);
    // Moves the last entry into the hierarchy's place; nothing when not queued.
    void DequeueHierarchy(TransformHierarchy& hierarchy);

    // On the main thread, once per frame per system: hands every node of the
    // queued hierarchies marked for the system to batch, in batches of up to
    // 32 from parallel jobs, and clears those bits. Hierarchies still holding
    // another system's bits stay queued, compacted to the front. Waits for
    // every job, then calls completion (when given). An empty queue or a
    // system index outside 0 ... 31 only calls completion. queue null: the
    // engine's job queue; without one the work runs on the calling thread.
    void GetAndClearChangedTransforms(int32_t system, ChangedTransformsCallback batch, void* userData, CollectionDoneCallback completion, JobQueue* queue = nullptr);

    // The systems a collection may find bits of, without a walk of the
    // queue: every queueing bit a queued hierarchy was queued or noted with
    // since the last collection, and after a collection exactly those of
    // the hierarchies it kept; 0 for an empty queue. It may still hold bits
    // of hierarchies dequeued since, never fewer than the queue holds. A
    // collection for a system outside the result would keep the queue as
    // it is and call no batch, so a caller may skip it.
    uint32_t GetSystemsWithQueuedChanges() const { return m_Queue.empty() ? 0u : m_QueuedSystems; }

    size_t GetQueueSize() const { return m_Queue.size(); }
    TransformHierarchy* GetQueuedHierarchy(size_t index) const { return index < m_Queue.size() ? m_Queue[index] : nullptr; }

private:
    dynamic_array<TransformHierarchy*> m_Queue;
    uint32_t m_KindMasks[kKindCount];
    uint32_t m_UsedSystems;
    uint32_t m_NonQueueingSystems;
    // Kept as hierarchies are queued and noted, reset by each collection.
    uint32_t m_QueuedSystems;
    int32_t m_HasChangedSystem;
};

// The engine's instance, made by Transform's class initialize hook and freed
// by its cleanup hook; null outside that span.
TransformChangeDispatch* GetTransformChangeDispatch();
void CreateTransformChangeDispatch();
void DestroyTransformChangeDispatch();
// The bit of the hasChanged system (0 without a dispatch).
uint32_t GetHasChangedMask();
