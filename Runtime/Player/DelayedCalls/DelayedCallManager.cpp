#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include <cmath>
#include <limits>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Time/TimeManager.h"

// The clocks of the time manager; without one every clock reads 0.
struct DelayedCallManager::Clocks
{
    double fixedTime;
    double frameTime;
    double currentTime;
    int32_t frameCount;

    // The manager table read inline, as GetTimeManager does: scheduling a
    // call then makes no call of its own.
    Clocks() : Clocks(static_cast<const TimeManager*>(GetGlobalManager(kTimeManagerSlot))) {}
    // Each clock set on its own: scheduling keeps them in registers rather
    // than building the whole record on the stack.
    explicit Clocks(const TimeManager* time)
        : fixedTime(time != nullptr ? time->GetFixedTime() : 0)
        , frameTime(time != nullptr ? time->GetFrameTime() : 0)
        , currentTime(time != nullptr ? time->GetCurTime() : 0)
        , frameCount(time != nullptr ? time->GetFrameCount() : 0)
    {
    }
};

namespace
{
// The key of no pass running: after every call, a call of infinite time
// included.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

int DestroyDelayedObject(Object* object, void*)
{
    DestroyObjectImmediate(object);
    return 0;
}
}

const DelayedCallManager::CallKey DelayedCallManager::kAfterEveryCall = { kInfinity, std::numeric_limits<uint64_t>::max() };

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CallNodes(kMemDefault)
    , m_CallObjects(EarlierTime(), PoolNodeAllocator<DelayedCall>(m_CallNodes))
    , m_Queue(kMemDefault)
    , m_QueueHead(0)
    , m_QueueTail(0)
    , m_QueueRemoved(0)
    , m_NextIterator(m_CallObjects.end())
    , m_NextQueued(0)
    , m_QueueEnd(0)
    , m_NextKey(kAfterEveryCall)
    , m_Sequence(0)
    , m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager() {}

const TypeRecord* DelayedCallManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* DelayedCallManager::GetStaticTypeRecord()
{
    return &TypeRecords::DelayedCallManager;
}

void DelayedCallManager::CleanupBeforeDestroy()
{
    ClearAll();
    GlobalGameManager::CleanupBeforeDestroy();
}

double DelayedCallManager::SanitizeTime(double time)
{
    return std::isnan(time) ? std::numeric_limits<double>::infinity() : time;
}

inline DelayedCallManager::DelayedCall* DelayedCallManager::AppendToQueue()
{
    if (m_QueueTail - m_QueueHead == m_Queue.size() && !GrowQueue())
        return nullptr;
    return &Queued(m_QueueTail++);
}

inline double DelayedCallManager::DueTime(const Clocks& clocks, uint32_t mode, float delay)
{
    double base = std::numeric_limits<double>::max();
    if ((mode & kDelayedCallFixedStep) != 0)
        base = clocks.fixedTime;
    if ((mode & kDelayedCallFrame) != 0)
        base = std::min(base, clocks.frameTime);
    if ((mode & (kDelayedCallFixedStep | kDelayedCallFrame)) == 0)
        base = clocks.currentTime;
    return SanitizeTime(base + static_cast<double>(delay));
}

inline void DelayedCallManager::Describe(DelayedCall& call, double time, int32_t frameCount, DelayedCallFunction callback, int32_t objectID,
    Object* knownObject, void* userData, DelayedCallCleanup cleanup, uint32_t mode, float repeatRate) const
{
    call.time = time;
    call.frame = (mode & kDelayedCallNextFrameOnly) != 0 ? frameCount + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectID = objectID;
    call.mode = mode;
    call.timeStamp = m_TimeStamp;
    call.knownObject = knownObject;
    call.destructionsWhenKnown = ObjectDestructionCount();
}

// A running pass does not walk the queue past its end at the pass's start:
// what joins it meanwhile carries the pass's stamp and waits.
inline void DelayedCallManager::JoinQueue(DelayedCall& call)
{
    call.sequence = m_Sequence++;
    call.removed = false;
}

// Inside both scheduling forms: a coroutine schedules every step. Most calls
// join a queue with a free slot, written here with no call made, so this path
// needs none of the stack frame the general one keeps across its calls.
[[gnu::always_inline]] inline void DelayedCallManager::Schedule(DelayedCallFunction callback, int32_t objectID, Object* knownObject, void* userData,
    DelayedCallCleanup cleanup, uint32_t mode, float delay, float repeatRate)
{
    const Clocks clocks;
    const double time = DueTime(clocks, mode, delay);
    if (QueueTakes(time) && m_QueueTail - m_QueueHead != m_Queue.size())
    {
        DelayedCall& call = Queued(m_QueueTail++);
        Describe(call, time, clocks.frameCount, callback, objectID, knownObject, userData, cleanup, mode, repeatRate);
        JoinQueue(call);
        return;
    }
    ScheduleGeneral(time, clocks.frameCount, callback, objectID, knownObject, userData, cleanup, mode, repeatRate);
}

void DelayedCallManager::ScheduleGeneral(double time, int32_t frameCount, DelayedCallFunction callback, int32_t objectID, Object* knownObject,
    void* userData, DelayedCallCleanup cleanup, uint32_t mode, float repeatRate)
{
    DelayedCall* queued = QueueTakes(time) ? AppendToQueue() : nullptr;
    DelayedCall setCall;
    DelayedCall& call = queued != nullptr ? *queued : setCall;
    Describe(call, time, frameCount, callback, objectID, knownObject, userData, cleanup, mode, repeatRate);
    if (queued != nullptr)
        JoinQueue(call);
    else
        InsertIntoSet(call);
}

void DelayedCallManager::CallDelayed(DelayedCallFunction callback, int32_t objectID, void* userData, DelayedCallCleanup cleanup,
    uint32_t mode, float delay, float repeatRate)
{
    Schedule(callback, objectID, nullptr, userData, cleanup, mode, delay, repeatRate);
}

void DelayedCallManager::CallDelayedOn(Object& object, DelayedCallFunction callback, void* userData, DelayedCallCleanup cleanup,
    uint32_t mode, float delay, float repeatRate)
{
    Schedule(callback, object.GetInstanceID(), &object, userData, cleanup, mode, delay, repeatRate);
}

Object* DelayedCallManager::ObjectOf(const DelayedCall& call)
{
    if (call.knownObject != nullptr && call.destructionsWhenKnown == ObjectDestructionCount())
        return call.knownObject;
    return FindObjectInMemory(call.objectID);
}

bool DelayedCallManager::GrowQueue()
{
    // Doubles the ring in place. Each call goes to its index's slot in the
    // larger ring, so the indices held stay valid: that is its old slot, or
    // the one a capacity above it, which is new.
    const size_t capacity = m_Queue.size();
    const size_t grownCapacity = capacity == 0 ? 64 : 2 * capacity;
    if (!m_Queue.reserve(grownCapacity))
        return false;
    m_Queue.resize_uninitialized(grownCapacity);
    for (size_t i = m_QueueHead; i != m_QueueTail; ++i)
        if ((i & capacity) != 0)
            m_Queue[i & (grownCapacity - 1)] = m_Queue[i & (capacity - 1)];
    return true;
}

void DelayedCallManager::InsertIntoSet(DelayedCall& call)
{
    call.sequence = m_Sequence++;
    call.removed = false;
    // The hint at the end places a call due after every call of the set
    // without a search; any other lands after its equals.
    const Container::iterator it = m_CallObjects.insert(m_CallObjects.end(), call);
    if (!Earlier(KeyOf(call), m_NextKey) && (m_NextIterator == m_CallObjects.end() || Earlier(KeyOf(call), KeyOf(*m_NextIterator))))
        m_NextIterator = it;
}

void DelayedCallManager::Remove(const Position& position)
{
    if (position.queued)
    {
        // The slot stays until the next pass compacts the queue: walks hold
        // queue indices.
        Queued(position.index).removed = true;
        ++m_QueueRemoved;
        return;
    }
    if (position.it == m_NextIterator)
        ++m_NextIterator;
    m_CallObjects.erase(position.it);
}

inline void DelayedCallManager::RemoveVisited(const Position& position)
{
    // The queue's front call leaves it at once: the pass is past it, and no
    // other walk runs while it removes what it visits.
    if (position.queued && position.index == m_QueueHead)
        ++m_QueueHead;
    else
        Remove(position);
}

inline void DelayedCallManager::SkipRemoved(size_t& index, size_t queueEnd) const
{
    while (index < queueEnd && Queued(index).removed)
        ++index;
}

// Twice for every call a pass visits.
[[gnu::always_inline]] inline bool DelayedCallManager::EarlierOf(Container::iterator it, size_t& index, size_t queueEnd, Position& position)
{
    SkipRemoved(index, queueEnd);
    const bool inSet = it != m_CallObjects.end();
    const bool inQueue = index < queueEnd;
    if (!inSet && !inQueue)
        return false;
    position.queued = inQueue && (!inSet || Earlier(KeyOf(Queued(index)), KeyOf(*it)));
    position.it = it;
    position.index = index;
    return true;
}

void DelayedCallManager::CompactQueue()
{
    while (m_QueueHead != m_QueueTail && Queued(m_QueueHead).removed)
    {
        ++m_QueueHead;
        --m_QueueRemoved;
    }
    if (m_QueueRemoved == 0 || 2 * m_QueueRemoved < m_QueueTail - m_QueueHead)
        return;
    // Calls cancelled behind a later one: each kept call moves to the front
    // in order (a slot is written only once its call has been read).
    size_t kept = m_QueueHead;
    for (size_t i = m_QueueHead; i != m_QueueTail; ++i)
        if (!Queued(i).removed)
            Queued(kept++) = Queued(i);
    m_QueueTail = kept;
    m_QueueRemoved = 0;
}

DelayedCallManager::Container::iterator DelayedCallManager::FirstAtOrAfter(const CallKey& key)
{
    DelayedCall probe{};
    probe.time = key.time;
    Container::iterator it = m_CallObjects.lower_bound(probe);
    while (it != m_CallObjects.end() && Earlier(KeyOf(*it), key))
        ++it;
    return it;
}

void DelayedCallManager::MoveQueueIntoSet()
{
    // A queued call may have been scheduled before set calls of its time:
    // it goes in front of them.
    for (size_t i = m_QueueHead; i != m_QueueTail; ++i)
        if (!Queued(i).removed)
            m_CallObjects.insert(FirstAtOrAfter(KeyOf(Queued(i))), Queued(i));
    m_QueueHead = m_QueueTail = m_NextQueued = m_QueueEnd = 0;
    m_QueueRemoved = 0;
    // The calls keep their keys: the pass goes on at the same call.
    if (Earlier(m_NextKey, kAfterEveryCall))
        m_NextIterator = FirstAtOrAfter(m_NextKey);
}

void DelayedCallManager::Update(uint32_t mask)
{
    const Clocks clocks;
    const double now = clocks.currentTime;
    const int32_t frame = clocks.frameCount;
    ++m_TimeStamp;

    CompactQueue();
    m_NextIterator = m_CallObjects.begin();
    m_NextQueued = m_QueueHead;
    m_QueueEnd = m_QueueTail;
    m_NextKey = CallKey{ -kInfinity, 0 };
    Position position;
    while (EarlierOf(m_NextIterator, m_NextQueued, m_QueueEnd, position) && CallAt(position).time <= now)
    {
        // The pass goes on at the call after this one: whatever the
        // callbacks add or remove, InsertIntoSet and Remove keep each store's next
        // call the first at or after it.
        if (position.queued)
            ++m_NextQueued;
        else
            ++m_NextIterator;
        Position next;
        m_NextKey = EarlierOf(m_NextIterator, m_NextQueued, m_QueueEnd, next) ? KeyOf(CallAt(next)) : kAfterEveryCall;
        const DelayedCall& visited = CallAt(position);
        if ((visited.mode & mask) == 0 || visited.timeStamp == m_TimeStamp || visited.frame > frame)
            continue;
        Object* object = ObjectOf(visited);
        // Read before the call leaves its store: the callbacks may change
        // both stores, and scheduling may move the queue's calls.
        const DelayedCallFunction callback = visited.callback;
        void* const userData = visited.userData;
        const DelayedCallCleanup cleanup = visited.cleanup;
        if (object == nullptr)
        {
            RemoveVisited(position);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        else if (visited.repeat)
        {
            // The copy goes back with its old stamp before the callback
            // runs; it keeps the clean-up. Into the set: this pass meets
            // it when it sorts after the pass's next call.
            DelayedCall repeated = visited;
            repeated.time = SanitizeTime(visited.time + static_cast<double>(visited.repeatRate));
            if ((visited.mode & kDelayedCallNextFrameOnly) != 0)
                repeated.frame = frame + 1;
            InsertIntoSet(repeated);
            RemoveVisited(position);
            callback(object, userData);
        }
        else
        {
            RemoveVisited(position);
            if (callback(object, userData) == 1 && cleanup != nullptr)
                cleanup(userData);
        }
    }
    m_NextIterator = m_CallObjects.end();
    m_NextQueued = m_QueueEnd = m_QueueTail;
    m_NextKey = kAfterEveryCall;
}

template<class Matches>
void DelayedCallManager::CancelMatching(Matches matches)
{
    struct Cleanup
    {
        DelayedCallCleanup cleanup;
        void* userData;
    };
    // A clean-up may release what cancels or schedules further calls here,
    // so none runs while the walk holds a position.
    dynamic_array<Cleanup> cleanups(kMemTempAlloc);
    Container::iterator it = m_CallObjects.begin();
    size_t index = m_QueueHead;
    Position position;
    while (EarlierOf(it, index, m_QueueTail, position))
    {
        if (position.queued)
            ++index;
        else
            ++it;
        const DelayedCall& call = CallAt(position);
        if (matches(call))
        {
            if (call.cleanup != nullptr)
                cleanups.push_back(Cleanup{ call.cleanup, call.userData });
            Remove(position);
        }
    }
    for (const Cleanup& entry : cleanups)
        entry.cleanup(entry.userData);
}

void DelayedCallManager::CancelCallDelayed(int32_t objectID, DelayedCallFunction callback, DelayedCallMatcher matcher, void* matcherData)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectID == objectID && call.callback == callback && (matcher == nullptr || matcher(call.userData, matcherData));
    });
}

void DelayedCallManager::CancelCallDelayedPair(int32_t objectID, DelayedCallFunction callbackA, DelayedCallFunction callbackB)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectID == objectID && (call.callback == callbackA || call.callback == callbackB);
    });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectID, DelayedCallFunction callback, DelayedCallMatcher matcher, void* matcherData) const
{
    const auto matches = [&](const DelayedCall& call) {
        return call.objectID == objectID && call.callback == callback && (matcher == nullptr || matcher(call.userData, matcherData));
    };
    for (const DelayedCall& call : m_CallObjects)
        if (matches(call))
            return true;
    for (size_t i = m_QueueHead; i != m_QueueTail; ++i)
        if (!Queued(i).removed && matches(Queued(i)))
            return true;
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Each call leaves the set before its callback and clean-up run: a
    // callback that destroys an object may make its scripts cancel or
    // schedule calls here, and calls scheduled meanwhile are cleared the same
    // way. No call is freed without its clean-up. The queue's calls join the
    // set first, so that the walk holds no queue index.
    MoveQueueIntoSet();
    while (!m_CallObjects.empty())
    {
        const DelayedCall call = *m_CallObjects.begin();
        Remove(Position{ false, m_CallObjects.begin(), 0 });
        if ((call.mode & kDelayedCallRunOnClear) != 0)
            if (Object* object = FindObjectInMemory(call.objectID))
                call.callback(object, call.userData);
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
        MoveQueueIntoSet();
    }
}

void DestroyObjectDelayed(Object* object, float seconds)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr)
        return;
    const int32_t objectID = object != nullptr ? object->GetInstanceID() : 0;
    manager->CallDelayed(&DestroyDelayedObject, objectID, nullptr, nullptr,
        kDelayedCallFixedStep | kDelayedCallFrame | kDelayedCallRunOnClear, seconds, 0);
}

void RegisterDelayedCallManagerClass()
{
    SetClassFactory(TypeRecords::DelayedCallManager, &ObjectFactoryOf<DelayedCallManager>, sizeof(DelayedCallManager));
}
