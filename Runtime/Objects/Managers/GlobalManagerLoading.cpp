// The two start-up loads of the global managers from the global settings
// file. Code reaches a slot's manager by the slot's static class, so an
// object of another class never stays in a slot: both loads test the class.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/GlobalManagerLoadingPreloadSeam.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

// The managers the engine needs before graphics, in loading order.
static const int32_t kEarlyManagerSlots[] = { 0, 1, 10, 6, 11, 19 };
static const int32_t kGlobalManagerCount = kFirstLevelManagerSlot;

// The object with the local ID of the file, loaded when needed; null when
// there is none.
static Object* LoadFileObject(const char* path, int64_t localID)
{
    FilePersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return nullptr;
    return InstanceIDToObject(manager->GetInstanceIDFromPathAndLocalID(core::string(path), localID));
}

enum SlotLoadResult
{
    kManagerLoaded,
    kManagerMissing,
    kManagerOfOtherClass
};

// Loads the slot's manager (path ID slot + 1) into the slot, which is left
// empty when there is none or it is of another class.
static SlotLoadResult LoadManagerIntoSlot(const char* path, int32_t slot)
{
    ManagerTable& table = GetManagerTable();
    Object* manager = LoadFileObject(path, slot + 1);
    const bool matches = manager != nullptr && manager->IsDerivedFrom(table.classes[slot]);
    table.managers[slot] = matches ? manager : nullptr;
    if (manager == nullptr)
        return kManagerMissing;
    return matches ? kManagerLoaded : kManagerOfOtherClass;
}

static core::string ManagerLoadFailure(int32_t slot)
{
    return FormatString("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.",
        GetManagerTable().classes[slot]->className, slot);
}

// Slots whose class is not registered are never loaded.
static bool SlotHasClass(int32_t slot)
{
    return GetManagerTable().classes[slot] != nullptr;
}

core::string LoadGlobalManagersNoGraphics(const char* path)
{
    for (int32_t slot : kEarlyManagerSlots)
        if (SlotHasClass(slot) && LoadManagerIntoSlot(path, slot) != kManagerLoaded)
            return ManagerLoadFailure(slot);
    return core::string();
}

core::string LoadRemainingGlobalManagers(const char* path, const char* assetsPath, uint32_t slotMask)
{
    for (int32_t slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        // A missing later manager leaves its slot empty silently; one of
        // another class is reported and left out as well.
        if ((slotMask & (1u << slot)) != 0 && SlotHasClass(slot) && LoadManagerIntoSlot(path, slot) == kManagerOfOtherClass)
            ErrorString(ManagerLoadFailure(slot).c_str());
    }
    Object* preload = LoadFileObject(assetsPath, 1);
    if (preload == nullptr || !preload->IsDerivedFrom(&TypeRecords::PreloadData))
        return core::string("PreloadData is missing. It should always be there.");
    // The assets the preload data names first, then the rest of the file.
    FilePersistentManager* manager = GetPersistentManager();
    dynamic_array<int32_t> assets(kMemTempJobAlloc);
    if (PreloadAssetCollector* collector = GetPreloadAssetCollector())
        collector->CollectAssets(*preload, assets);
    LoadProgress progress;
    manager->LoadObjects(assets.data(), assets.size(), progress, true);
    if (manager->LoadFileCompletelyAndAwake(core::string(assetsPath)) != 0)
        return core::string("PlayerInitEngineGraphics: Loading game manager assets failed");
    return core::string();
}
