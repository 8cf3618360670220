#pragma once
// The registry through which native plugins reach engine services: a
// process-wide map from 128-bit interface identifiers to interface tables,
// and the table of four operations plugins are handed. Engine modules add
// their own tables from their start-up code. Made by a start-up callback
// (order -1), freed at cleanup; registration on the main thread during
// start-up, finds afterwards, no lock.
#include <cstdint>

struct PluginInterfaceGUID
{
    uint64_t first;
    uint64_t second;
};

// Ordered by the first half, then the second.
inline bool operator<(const PluginInterfaceGUID& a, const PluginInterfaceGUID& b)
{
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

struct PluginInterfaceRegistry
{
    // Null for an identifier never added.
    void* (*FindInterface)(PluginInterfaceGUID guid);
    // The first table added under an identifier stays; later ones are
    // dropped without a word.
    void (*AddInterface)(PluginInterfaceGUID guid, void* table);
    void* (*FindInterfaceByHalves)(uint64_t first, uint64_t second);
    void (*AddInterfaceByHalves)(uint64_t first, uint64_t second, void* table);
};

// Null before the start-up callback and after cleanup.
PluginInterfaceRegistry* GetPluginInterfaceRegistry();

// Adds the registry's start-up callback (order -1), the graphics interface's
// (order 0) and the registry's cleanup.
void RegisterPluginInterfaceCallbacks();
