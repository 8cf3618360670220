#pragma once
// The sample-header blocks that open banks with the same header and a
// GUID share: one entry per 60-byte key (the header with the count of the
// samples taken in place of the bank's), process-wide, under the kit's
// global mutex. The first opener reads the block while later ones wait for
// it; whatever way the first open ends, the wait ends: a failed one takes
// the entry out of the list and marks it, and its waiters read the section
// themselves.
#include <cstddef>
#include <cstdint>

namespace Fsb5SampleHeaderCache
{
    constexpr size_t kKeyBytes = 60;
    struct Entry;

    // The entry of the key with one more user and `first` false, or a new
    // one, loading, with `first` true.
    Entry* Acquire(const uint8_t* key, bool& first);
    // The first opener hands its block over (the entry owns it from then
    // on), or null when its open failed.
    void Finish(Entry* entry, uint8_t* block);
    // A later opener: waits, in steps of 5 microseconds, until the first
    // opener finished; the shared block, or null when its open failed.
    const uint8_t* Wait(Entry* entry);
    // One user less; the last one frees the block and the entry.
    void Release(Entry* entry);
    // Entries in the list, for tests.
    int GetEntryCount();
}
