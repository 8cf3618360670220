#pragma once
// The batched output callbacks of one phase: one entry per distinct callback
// with every output that asked for it, in the order they asked.
#include <vector>
#include "Runtime/Animation/Director/PlayableGraph.h"

struct OutputCallbackEntry
{
    PlayableOutputCallback callback;
    dynamic_array<PlayableOutput*> outputs;
};
typedef std::vector<OutputCallbackEntry> OutputCallbackList;

// Asks output for its {callback, phase} pairs and adds it to the entry of
// each callback in that phase's list.
void AddOutputCallbacks(OutputCallbackList (&phases)[kDirectorPhaseCount], PlayableOutput& output);
// Calls every callback once with its outputs, from a copy of the list, so a
// callback may change the list.
void RunOutputCallbacks(const OutputCallbackList& list);
