#pragma once
// The shared, reference-counted record of one script class in use: its
// classification and the table of the methods that answer the engine's
// messages (29 fixed slots, then one slot per engine message), each checked
// against the signature the engine calls it with.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptMethodInfo;
class ScriptCacheMap;

// A script method and the flag stored beside it; a null method is an empty
// slot.
struct ScriptingMethod
{
    const ScriptMethodInfo* method = nullptr;
    uint8_t flag = 0;

    bool IsNull() const { return method == nullptr; }
};

// The classification codes of a script class.
enum MonoScriptType : int32_t
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNothingDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7
};

// The fixed message slots of the method table.
enum ScriptMessageSlot : int32_t
{
    kUpdateSlot = 0,
    kLateUpdateSlot = 1,
    kFixedUpdateSlot = 2,
    kAwakeSlot = 3,
    kInternalAwakeSlot = 4,
    kStartWithoutCoroutineSlot = 5,
    kMainWithoutCoroutineSlot = 6,
    kRenderObjectSlot = 7,
    kEnableSlot = 8,
    kDisableSlot = 9,
    kDisableInternalSlot = 10,
    kStartSlot = 11,
    kMainSlot = 12,
    kRenderImageSlot = 13,
    kDrawGizmosSlot = 14,
    kGUISlot = 15,
    kValidateSlot = 16,
    kSerializeNetworkViewSlot = 17,
    kNetworkInstantiateSlot = 18,
    kDestroySlot = 19,
    kAudioFilterReadSlot = 20,
    kDidApplyAnimationPropertiesSlot = 21,
    kFirstAnimatorSlot = 22,
    kFixedMessageSlotCount = 29
};

// Receives a found method, the class and the object that asked for the
// cache; returns what the slot stores (null to reject).
typedef ScriptingMethod (*MethodSignatureCheck)(ScriptingMethod method, const ScriptClass* klass, const Object* requester);

struct ScriptTransferCache;

class MonoScriptCache
{
public:
    // Count 1 (the builder's reference), unclassified, empty table.
    MonoScriptCache(const ScriptClass* klass, int32_t executionOrder);
    // Frees the transfer cache with the record: nothing else owns it.
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    // A null method for slots beyond the table (an unusable class has none).
    ScriptingMethod GetMethod(int32_t slot) const;
    // Adds a reference; the scripting manager's cache map takes the cache
    // when it has no entry for its key.
    void Retain();
    // Drops a reference; once only the map's is left, the map lets it go,
    // and the last reference frees the record.
    void Release();

    // Fills a fixed slot that the static tables leave empty (22-28).
    static void RegisterMethodSignatureCheck(int32_t slot, MethodSignatureCheck check, const char* name);

    std::atomic<int32_t> refCount;
    const ScriptClass* klass;
    dynamic_array<ScriptingMethod> methods;
    // The bits of the fast script messages the table answers, by message
    // index modulo 32: made with the table, as a game object asks for them
    // on every activation.
    uint32_t messageMask = 0;
    int32_t scriptType;
    // The complement of the class pointer: the cache map's key.
    uint64_t key;
    int32_t executionOrder;
    // The compiled transfer command lists; null until the first transfer,
    // then installed once and never changed.
    std::atomic<ScriptTransferCache*> transferCache{ nullptr };
    // The map that holds a reference to it; null while in none.
    ScriptCacheMap* map = nullptr;
    // Set by the animation module when the cache is built: the class is a
    // state machine behaviour, and one instance of it serves every animator.
    uint8_t isStateMachineBehaviour = 0;
    uint8_t sharedBetweenAnimators = 0;
};

// The key of a class in the cache map.
inline uint64_t ScriptCacheKey(const ScriptClass* klass) { return ~static_cast<uint64_t>(reinterpret_cast<uintptr_t>(klass)); }

// Codes 0 and 1.
inline bool IsValidScriptType(int32_t code) { return code == kScriptTypeMonoBehaviourDerived || code == kScriptTypeScriptableObjectDerived; }
// The message of a code with the full class name ("Unknown" when empty);
// empty for the valid codes.
core::string GetScriptTypeErrorMessage(int32_t code, const char* fullClassName);

// Classifies the class and fills the method table; the record comes with
// the builder's reference, registered nowhere.
MonoScriptCache* BuildMonoScriptCache(const ScriptClass* klass, const Object* requester, int32_t executionOrder);
// The class's shared cache (a non-zero order overwrites its order), else a
// new one entered into the cache map. Returns it with a reference for the
// caller, taken under the map's lock so no release elsewhere can free it
// first.
MonoScriptCache* GetOrCreateMonoScriptCache(const ScriptClass* klass, const Object* requester, int32_t executionOrder);

// The check the four signature validators share: exactly `count`
// parameters, each System.Object or a base of (or equal to) the expected
// class. Logs why it rejects.
ScriptingMethod CheckMethodSignature(ScriptingMethod method, const ScriptClass* klass, const ScriptClass* const* expected, int32_t count,
    const Object* requester);
