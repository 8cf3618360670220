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
#include "Runtime/Core/Containers/PoolNodeAllocator.h"
#include "Runtime/Objects/Managers/GameManager.h"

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
        // Earliest frame count at which the call may run; -1: any.
        int32_t frame;
        float repeatRate;
        bool repeat;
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
    struct EarlierTime
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.time < b.time; }
    };
    // insert places a call after every call of an equal time. Calls come and
    // go every frame: their nodes are pooled.
    typedef std::multiset<DelayedCall, EarlierTime, PoolNodeAllocator<DelayedCall> > Container;

    // Moves the pass's next call on first when it is the one removed.
    void Remove(Container::iterator it);
    // Removes every call the predicate accepts, then runs their clean-ups.
    template<class Matches>
    void CancelMatching(Matches matches);
    // Stores a time that is not a number as +infinity: a NaN key would break
    // the set's ordering.
    static double SanitizeTime(double time);
    // The object of a due call, null when it is gone.
    static Object* ObjectOf(const DelayedCall& call);
    // Schedules the call; knownObject as in DelayedCall.
    void Schedule(DelayedCallFunction callback, int32_t objectID, Object* knownObject, void* userData, DelayedCallCleanup cleanup,
        uint32_t mode, float delay, float repeatRate);

    NodePool m_CallNodes;
    Container m_CallObjects;
    // The call the running pass visits next; end when no pass runs.
    Container::iterator m_NextIterator;
    int32_t m_TimeStamp;
};

// The manager of slot 8; null when none exists.
DelayedCallManager* GetDelayedCallManager();

// Destroys the object (DestroyObjectImmediate) after `seconds` on the frame or
// fixed clock, whichever comes first, and at the latest when the manager is
// cleared. Null schedules a call that finds no object.
void DestroyObjectDelayed(Object* object, float seconds);

// Attaches the class's factory; the object model's start-up calls it.
void RegisterDelayedCallManagerClass();
