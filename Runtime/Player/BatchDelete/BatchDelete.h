#pragma once
// Batched deletion of many objects. The main thread tears every object down
// and takes it out of the instance-ID map; the "BatchDeleteObjects" thread
// then runs the destructors and frees the memory. Objects travel to that
// thread in records of at most 256 pointers through a one-way ring stream:
// a 32-bit count (0 ends the thread), then count object pointers at the next
// multiple of 8, null ones skipped.
#include <cstdint>

class Object;
class ThreadedStreamBuffer;

// One batch, kept on the main thread's stack. Its pointers go into the stream
// as one record when it is committed, after every object in it has been
// pre-destroyed: the deletion thread never sees an object that other code
// can still reach, even when a destroy callback during the commit starts
// and commits a batch of its own.
struct BatchDelete
{
    static constexpr uint32_t kMaxBatchSize = 256;

    // At most kMaxBatchSize.
    uint32_t capacity;
    uint32_t count;
    Object* objects[kMaxBatchSize];

    // Opens the batch for min(requested, 256) objects.
    static void Begin(BatchDelete& batch, uint32_t requested);
    // A persistent object first loses its file identity (its file may be
    // read for it again); a full batch is committed and reopened for 256.
    // Null takes a slot that the deletion thread skips.
    static void Add(Object* object, BatchDelete& batch);
    // Pre-destroys every object of the batch under one instance-ID lock,
    // then hands the record (unused slots null) to the deletion thread. With
    // no deletion thread running, the objects are deleted right here.
    static void Commit(BatchDelete& batch);
};

// Deletes the objects of these instance IDs in batches of at most 256; an ID
// that no object holds any more gives a skipped slot.
void DeleteObjectsByInstanceID(const int32_t* instanceIDs, uint32_t count);

// Start-up: the deletion thread with its 0x100000-byte ring stream.
void StartBatchDeleteThread();
// Shut-down: sends the end record, waits until the thread has deleted
// everything before it and exited, then frees the thread and its stream.
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();

// Where committed records go: the deletion thread's stream while it runs,
// unless another stream was set here (tests read the records back). Returns
// the stream set before; null restores the deletion thread's.
ThreadedStreamBuffer* SetBatchDeleteStream(ThreadedStreamBuffer* stream);
