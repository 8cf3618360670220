#pragma once
// DelayedCallManager: callbacks bound to an object, run at a later time,
// frame or point of the frame (timed and repeating script invocations,
// coroutine resumptions, delayed starts, delayed destruction). Each call
// carries mode bits; the player loop runs a pass at several points of the
// frame, each serving some bits, and a call runs in the first pass that
// serves one of its bits once its time and frame have come. A call whose
// object is gone is dropped with its clean-up.
#include <cstdint>
#include <set>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/PoolNodeAllocator.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

// The manager table slot of the delayed-call manager.
enum : int32_t { kDelayedCallManagerSlot = 8 };

enum DelayedCallMode : uint32_t
{
    // Runs in the pass inside the fixed-step loop; scheduled on the fixed clock.
    kDelayedCallFixedStep = 1,
    // Runs in the passes after Update and after LateUpdate; scheduled on the
    // frame clock.
    kDelayedCallFrame = 2,
    kDelayedCallFrameStart = 4,
    // Not before the next frame, on every repetition too.
    kDelayedCallNextFrameOnly = 8,
    kDelayedCallAfterSceneLoad = 16,
    kDelayedCallEndOfFrame = 32,
    // When the manager is cleared, the callback still runs.
    kDelayedCallRunOnClear = 64
};

// For a one-shot call, the result 1 asks for the clean-up to run.
typedef int (*DelayedCallFunction)(Object* object, void* userData);
// Releases the user data.
typedef void (*DelayedCallCleanup)(void* userData);
// Selects calls by their user data.
typedef bool (*DelayedCallMatcher)(void* userData, void* matcherData);

class DelayedCallManager : public GlobalGameManager
{
public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // Clears every call (ClearAll), then leaves the manager table.
    void CleanupBeforeDestroy() override;

    // Schedules a call, due `delay` seconds after the clock its mode picks:
    // the fixed clock for bit 1, the earlier of it and the frame clock with
    // bit 2, else the active clock. A negative delay is due at once; a time
    // that is not a number is never due. userData belongs to the call when a
    // clean-up is given.
    void CallDelayed(DelayedCallFunction callback, int32_t objectID, void* userData, DelayedCallCleanup cleanup, uint32_t mode,
        float delay, float repeatRate);
    // The same for a live object at hand (a coroutine's behaviour): while no
    // object is destroyed, the pass finds it without the look-up by ID.
    void CallDelayedOn(Object& object, DelayedCallFunction callback, void* userData, DelayedCallCleanup cleanup, uint32_t mode,
        float delay, float repeatRate);
    // One pass over the due calls with a bit of mask. Callbacks may schedule,
    // cancel or check any calls meanwhile.
    virtual void Update(uint32_t mask);
    // Removes every call of the object with the callback whose user data the
    // matcher accepts (null: all), then runs their clean-ups.
    void CancelCallDelayed(int32_t objectID, DelayedCallFunction callback, DelayedCallMatcher matcher, void* matcherData);
    // Removes every call of the object with either callback, then runs their
    // clean-ups.
    void CancelCallDelayedPair(int32_t objectID, DelayedCallFunction callbackA, DelayedCallFunction callbackB);
    bool HasDelayedCall(int32_t objectID, DelayedCallFunction callback, DelayedCallMatcher matcher, void* matcherData) const;
    // Takes out every call, calls scheduled meanwhile included: runs the
    // callback of a bit-64 call whose object lives, and every clean-up.
    void ClearAll();

private:
    struct DelayedCall
    {
        // Due time on the clock chosen at scheduling; +infinity is never due.
        double time;
        // Counts the calls scheduled: among equal times the earlier-scheduled
        // call comes first.
        uint64_t sequence;
        // Earliest frame count at which the call may run; -1: any.
        int32_t frame;
        float repeatRate;
        bool repeat;
        // Queued calls only: taken out, its slot not yet reclaimed.
        bool removed;
        void* userData;
        DelayedCallFunction callback;
        DelayedCallCleanup cleanup;
        int32_t objectID;
        uint32_t mode;
        // The pass stamp when it was scheduled.
        int32_t timeStamp;
        // The object of the ID when it was at hand, and the count of
        // destroyed objects then: while that count holds, it is the object
        // the ID finds.
        Object* knownObject;
        uint64_t destructionsWhenKnown;
    };
    // The order of the calls: by time, then by scheduling.
    struct CallKey
    {
        double time;
        uint64_t sequence;
    };
    static bool Earlier(const CallKey& a, const CallKey& b) { return a.time < b.time || (a.time == b.time && a.sequence < b.sequence); }
    static CallKey KeyOf(const DelayedCall& call) { return CallKey{ call.time, call.sequence }; }
    static const CallKey kAfterEveryCall;
    struct EarlierTime
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.time < b.time; }
    };
    // insert places a call after every call of an equal time, which were
    // scheduled before it: the set's order is the order of the keys. Calls
    // come and go every frame: their nodes are pooled.
    typedef std::multiset<DelayedCall, EarlierTime, PoolNodeAllocator<DelayedCall> > Container;

    // A call in either store.
    struct Position
    {
        bool queued;
        Container::iterator it;
        size_t index;
    };

    // The queue is a ring addressed by running indices: index i lives in
    // slot i & (capacity - 1), so the indices the walks hold stay valid while
    // calls leave from the front and join at the back, and the calls never
    // move down as they would in a plain array.
    DelayedCall& Queued(size_t index) { return m_Queue[index & (m_Queue.size() - 1)]; }
    const DelayedCall& Queued(size_t index) const { return m_Queue[index & (m_Queue.size() - 1)]; }
    const DelayedCall& CallAt(const Position& position) const { return position.queued ? Queued(position.index) : *position.it; }
    // Whether a call of this time may join the queue: it sorts after every
    // call there.
    bool QueueTakes(double time) const { return m_QueueHead == m_QueueTail || !(time < Queued(m_QueueTail - 1).time); }
    // A slot at the queue's back, for a call that QueueTakes; null when the
    // ring could not grow.
    DelayedCall* AppendToQueue();
    // Out of line: the ring rarely grows. False when it could not.
    [[gnu::noinline]] bool GrowQueue();
    // Gives the call the next sequence and places it in the set.
    void InsertIntoSet(DelayedCall& call);
    // Moves the pass's next call on first when it is the one removed.
    void Remove(const Position& position);
    // Remove for the call the pass visits.
    void RemoveVisited(const Position& position);
    // Moves the index past queued calls that were taken out, up to queueEnd.
    void SkipRemoved(size_t& index, size_t queueEnd) const;
    // The earlier of the set's call at it and the queue's first call at or
    // after index (moved there) and before queueEnd; false when there is
    // neither.
    bool EarlierOf(Container::iterator it, size_t& index, size_t queueEnd, Position& position);
    // Drops the taken-out calls at the queue's front, and all of them once
    // they are as many as the calls kept. At the start of a pass: no walk
    // holds a queue index across a callback.
    void CompactQueue();
    // The set's first call whose key is at or after key.
    Container::iterator FirstAtOrAfter(const CallKey& key);
    // Moves the queue's calls into the set, keeping a running pass's next
    // call.
    void MoveQueueIntoSet();
    // Removes every call the predicate accepts, then runs their clean-ups.
    template<class Matches>
    void CancelMatching(Matches matches);
    // Stores a time that is not a number as +infinity: a NaN key would break
    // the set's ordering.
    static double SanitizeTime(double time);
    // The object of a due call, null when it is gone.
    static Object* ObjectOf(const DelayedCall& call);
    struct Clocks;
    // The due time of a call scheduled now.
    static double DueTime(const Clocks& clocks, uint32_t mode, float delay);
    // Writes the call's fields but for its place in the order.
    void Describe(DelayedCall& call, double time, int32_t frameCount, DelayedCallFunction callback, int32_t objectID, Object* knownObject,
        void* userData, DelayedCallCleanup cleanup, uint32_t mode, float repeatRate) const;
    // Gives a call written into the queue's back slot its place.
    void JoinQueue(DelayedCall& call);
    // Schedules the call; knownObject as in DelayedCall.
    void Schedule(DelayedCallFunction callback, int32_t objectID, Object* knownObject, void* userData, DelayedCallCleanup cleanup,
        uint32_t mode, float delay, float repeatRate);
    // Schedule for a call the queue takes only once it grows, or one for the
    // set. Out of line: it keeps values across calls.
    [[gnu::noinline]] void ScheduleGeneral(double time, int32_t frameCount, DelayedCallFunction callback, int32_t objectID, Object* knownObject,
        void* userData, DelayedCallCleanup cleanup, uint32_t mode, float repeatRate);

    NodePool m_CallNodes;
    // The calls are those of the set and the queue, in the order of their
    // keys. Most calls are scheduled for the next frame, due no earlier than
    // every call waiting in the queue: they join it at its end and leave it
    // from its front in order, without the set's rebalancing on both ways.
    // The others go into the set.
    Container m_CallObjects;
    // The ring's slots (a power of two of them, or none) and the running
    // indices of its first call and past its last; the queue's calls taken
    // out and not yet dropped.
    dynamic_array<DelayedCall> m_Queue;
    size_t m_QueueHead;
    size_t m_QueueTail;
    size_t m_QueueRemoved;
    // The running pass's next call: the first call of the set, and of the
    // queue before m_QueueEnd (its end at the pass's start), whose key is
    // at or after m_NextKey. No pass runs: all at their end, the key after
    // every call.
    Container::iterator m_NextIterator;
    size_t m_NextQueued;
    size_t m_QueueEnd;
    CallKey m_NextKey;
    uint64_t m_Sequence;
    int32_t m_TimeStamp;
};

// The manager of slot 8; null when none exists. Inline: four frame steps
// ask for it every frame.
inline DelayedCallManager* GetDelayedCallManager() { return static_cast<DelayedCallManager*>(GetGlobalManager(kDelayedCallManagerSlot)); }

// Destroys the object (DestroyObjectImmediate) after `seconds` on the frame or
// fixed clock, whichever comes first, and at the latest when the manager is
// cleared. Null schedules a call that finds no object.
void DestroyObjectDelayed(Object* object, float seconds);

// Attaches the class's factory; the object model's start-up calls it.
void RegisterDelayedCallManagerClass();
