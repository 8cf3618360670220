/*
 * Groups outputs by phase and callback, so that a callback runs once with a whole batch instead of
 * once per output. AddOutputCallbacks fills the lists from what an output registers, and
 * RunOutputCallbacks walks one of them.
 */
#include "Runtime/Animation/Director/OutputCallbackList.h"

void AddOutputCallbacks(OutputCallbackList (&phases)[kDirectorPhaseCount], PlayableOutput& output)
{
    PlayableOutputFrameCallbacks pairs;
    output.RegisterFrameCallbacks(pairs);
    for (const PlayableOutputFrameCallback& pair : pairs)
    {
        // A pair with a phase outside the array is dropped silently.
        if (pair.phase < 0 || pair.phase >= kDirectorPhaseCount)
            continue;
        OutputCallbackList& list = phases[pair.phase];
        OutputCallbackEntry* entry = nullptr;
        for (OutputCallbackEntry& existing : list)
        {
            if (existing.callback == pair.callback)
                entry = &existing;
        }
        if (entry == nullptr)
        {
            list.push_back(OutputCallbackEntry{pair.callback, dynamic_array<PlayableOutput*>(kMemDynamicArray)});
            // The pointer is taken after push_back, which may have moved the entries.
            entry = &list.back();
        }
        // There is no check for duplicates: an output that registers the same pair twice appears
        // twice in the batch.
        entry->outputs.push_back(&output);
    }
}

void RunOutputCallbacks(const OutputCallbackList& list)
{
    const OutputCallbackList copy = list;
    for (const OutputCallbackEntry& entry : copy)
    {
        // A null callback still gets an entry when it is registered and is passed over here.
        if (entry.callback != nullptr)
            entry.callback(entry.outputs);
    }
}
