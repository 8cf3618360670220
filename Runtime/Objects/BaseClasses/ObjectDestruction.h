#pragma once
// Destroying single objects, in the engine's order, and the word that
// forbids immediate destruction around certain callbacks.
#include <cstdint>

class Object;

// Full destruction: the persistent manager forgets the object (for a file
// object), then under the instance-ID lock pre-destruction, destructor and
// free with the label from the object's header. Null does nothing.
void DestroyOneObject(Object* object);
// Drops the ID's file mapping, then destroys the object mapped to it, if any.
void DestroyObjectFromInstanceID(int32_t instanceID);
// As DestroyOneObject without the persistent step.
void DestroySingleObject(Object* object);
// The same; the caller holds the instance-ID lock.
void DestroySingleObjectUnlocked(Object* object);
// Second half of destruction: destructor, then free with the object's label.
void DeleteObjectAfterPreDestroy(Object* object);

// Bits of the restriction word.
enum DisableImmediateDestruction : int32_t
{
    // Immediate destruction is refused now (physics, animation and particle
    // callbacks).
    kDisableImmediateDestruction = 1,
    // After-load notifications of loaded objects are running.
    kAwakeFromLoadInProgress = 4
};

// How many objects have begun destruction (pre-destruction) so far, on any
// thread. Code that calls out (into scripts) and must then know whether an
// object it holds survived notes this first: when it has not moved, no
// object was destroyed and every object mapped to its ID still is, so the
// look-up under the instance-ID lock can be skipped.
extern uint64_t g_ObjectDestructionCount;
inline uint64_t ObjectDestructionCount()
{
    return __atomic_load_n(&g_ObjectDestructionCount, __ATOMIC_ACQUIRE);
}

// Inline: every message sent by name reads it.
extern int32_t g_DisableImmediateDestruction;
inline int32_t IsImmediateDestructionDisabled()
{
    return g_DisableImmediateDestruction;
}
// Returns the previous word.
int32_t SetDisableImmediateDestruction(int32_t word);
