#pragma once
// The manager table: 29 slots, each holding the manager of one fixed class.
// Slots 0-24 hold the global managers (the object with path ID i + 1 of the
// global settings file for slot i), slots 25-28 the active scene's managers.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class Object;
struct TypeRecord;

enum ManagerSlot : int32_t
{
    kTagManagerSlot = 2,
    kScriptManagerSlot = 5,
    kFirstLevelManagerSlot = 25,
    kManagerCount = 29
};

struct ManagerTable
{
    Object* managers[kManagerCount];
    // The class each slot holds; null for a class that is not registered,
    // whose slot is never loaded.
    const TypeRecord* classes[kManagerCount];
};

// All null at static initialisation. Read inline: every frame step asks for
// its managers, and a call out of line for one load cost more than the load.
extern ManagerTable g_ManagerTable;

inline ManagerTable& GetManagerTable() { return g_ManagerTable; }
// No bounds check: callers pass slot constants.
inline Object* GetGlobalManager(int32_t slot) { return g_ManagerTable.managers[slot]; }
inline Object* GetManagerByIndex(int32_t slot) { return GetGlobalManager(slot); }
inline bool HasManager(int32_t slot) { return g_ManagerTable.managers[slot] != nullptr; }
void SetManager(int32_t slot, Object* manager);

// Looks every slot's class up by its exact name; runs once the type table is
// built.
void InitializeManagerTableClasses();

// First start-up step: loads the managers of slots 0, 1, 10, 6, 11 and 19
// (in that order) from the file at path. Returns the failure text naming the
// first slot that is missing or of another class (its slot left empty, the
// later ones not loaded); empty on success.
core::string LoadGlobalManagersNoGraphics(const char* path);
// Second start-up step: loads the slots of the mask that have a class from
// path (a missing manager leaves its slot empty, one of another class is
// logged as an error and left out), then checks for the PreloadData at file
// ID 1 of assetsPath, reads the assets it names and loads and awakes the rest
// of assetsPath. Returns the failure text, empty on success.
core::string LoadRemainingGlobalManagers(const char* path, const char* assetsPath, uint32_t slotMask);

// Whether the game world runs; this system has no edit mode, so always.
inline bool IsGameWorldRunning() { return true; }
