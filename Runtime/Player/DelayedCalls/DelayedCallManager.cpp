#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include <cmath>
#include <limits>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// The clocks of the time manager; without one every clock reads 0.
struct Clocks
{
    double fixedTime = 0;
    double frameTime = 0;
    double currentTime = 0;
    int32_t frameCount = 0;

    Clocks()
    {
        if (const TimeManager* time = GetTimeManager())
        {
            fixedTime = time->GetFixedTime();
            frameTime = time->GetFrameTime();
            currentTime = time->GetCurTime();
            frameCount = time->GetFrameCount();
        }
    }
};

int DestroyDelayedObject(Object* object, void*)
{
    DestroyObjectImmediate(object);
    return 0;
}
}

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CallNodes(kMemDefault)
    , m_CallObjects(EarlierTime(), PoolNodeAllocator<DelayedCall>(m_CallNodes))
    , m_NextIterator(m_CallObjects.end())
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

void DelayedCallManager::Schedule(DelayedCallFunction callback, int32_t objectID, Object* knownObject, void* userData,
    DelayedCallCleanup cleanup, uint32_t mode, float delay, float repeatRate)
{
    const Clocks clocks;
    double base = std::numeric_limits<double>::max();
    if ((mode & kDelayedCallFixedStep) != 0)
        base = clocks.fixedTime;
    if ((mode & kDelayedCallFrame) != 0)
        base = std::min(base, clocks.frameTime);
    if ((mode & (kDelayedCallFixedStep | kDelayedCallFrame)) == 0)
        base = clocks.currentTime;

    DelayedCall call;
    call.time = SanitizeTime(base + static_cast<double>(delay));
    call.frame = (mode & kDelayedCallNextFrameOnly) != 0 ? clocks.frameCount + 1 : -1;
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
    // Most calls are due no earlier than every call already waiting (the
    // next frame's): the hint at the end places those without a search, and
    // any other lands where the plain insert would put it, after its equals.
    m_CallObjects.insert(m_CallObjects.end(), call);
}

void DelayedCallManager::Remove(Container::iterator it)
{
    if (it == m_NextIterator)
        ++m_NextIterator;
    m_CallObjects.erase(it);
}

void DelayedCallManager::Update(uint32_t mask)
{
    const Clocks clocks;
    const double now = clocks.currentTime;
    const int32_t frame = clocks.frameCount;
    ++m_TimeStamp;

    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && it->time <= now)
    {
        // Whatever the callbacks remove, Remove keeps this pointing at a call
        // still in the set (or at the end).
        m_NextIterator = std::next(it);
        const DelayedCall call = *it;
        const bool waits = (call.mode & mask) == 0 || call.timeStamp == m_TimeStamp || call.frame > frame;
        if (!waits)
        {
            Object* object = ObjectOf(call);
            if (object == nullptr)
            {
                Remove(it);
                if (call.cleanup != nullptr)
                    call.cleanup(call.userData);
            }
            else if (call.repeat)
            {
                // The copy goes back with its old stamp before the callback
                // runs; it keeps the clean-up.
                DelayedCall repeated = call;
                repeated.time = SanitizeTime(call.time + static_cast<double>(call.repeatRate));
                if ((call.mode & kDelayedCallNextFrameOnly) != 0)
                    repeated.frame = frame + 1;
                m_CallObjects.insert(repeated);
                Remove(it);
                call.callback(object, call.userData);
            }
            else
            {
                Remove(it);
                if (call.callback(object, call.userData) == 1 && call.cleanup != nullptr)
                    call.cleanup(call.userData);
            }
        }
        it = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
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
    // so none runs while the walk holds an iterator.
    dynamic_array<Cleanup> cleanups(kMemTempAlloc);
    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end())
    {
        Container::iterator following = std::next(it);
        if (matches(*it))
        {
            if (it->cleanup != nullptr)
                cleanups.push_back(Cleanup{ it->cleanup, it->userData });
            Remove(it);
        }
        it = following;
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
    for (const DelayedCall& call : m_CallObjects)
        if (call.objectID == objectID && call.callback == callback && (matcher == nullptr || matcher(call.userData, matcherData)))
            return true;
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Each call leaves the set before its callback and clean-up run: a
    // callback that destroys an object may make its scripts cancel or
    // schedule calls here, and calls scheduled meanwhile are cleared the same
    // way. No call is freed without its clean-up.
    while (!m_CallObjects.empty())
    {
        const DelayedCall call = *m_CallObjects.begin();
        Remove(m_CallObjects.begin());
        if ((call.mode & kDelayedCallRunOnClear) != 0)
            if (Object* object = FindObjectInMemory(call.objectID))
                call.callback(object, call.userData);
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

DelayedCallManager* GetDelayedCallManager()
{
    return static_cast<DelayedCallManager*>(GetGlobalManager(kDelayedCallManagerSlot));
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
