/*
 * Keeps a fixed table of type records and their walk functions, keyed by the record's address.
 * Registering overwrites a type's entry or appends one; a lookup climbs the base chain and asks
 * the table at each level, so the nearest registered ancestor wins.
 */
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/TypeRecord.h"

namespace
{
    struct ScanFunctionEntry
    {
        const TypeRecord* type;
        UnusedAssetScanFunction function;
    };

    // Room for every class with a walk of its own.
    constexpr int kMaxScanFunctions = 16;
    ScanFunctionEntry s_ScanFunctions[kMaxScanFunctions];
    int s_ScanFunctionCount = 0;

    ScanFunctionEntry* FindEntry(const TypeRecord* type)
    {
        for (int i = 0; i < s_ScanFunctionCount; ++i)
            if (s_ScanFunctions[i].type == type)
                return &s_ScanFunctions[i];
        return nullptr;
    }
}

void SetUnusedAssetScanFunction(const TypeRecord& type, UnusedAssetScanFunction function)
{
    if (ScanFunctionEntry* entry = FindEntry(&type))
    {
        entry->function = function;
        return;
    }
    // Checked only after the search, so a full table still takes a new walk for a type it already
    // holds. A seventeenth type is logged and dropped, and its lookups end at a base's walk or at
    // null.
    if (s_ScanFunctionCount == kMaxScanFunctions)
    {
        ErrorString(Format("Cannot register the unused-asset scan of class %s: the table is full.", type.className).c_str());
        return;
    }
    s_ScanFunctions[s_ScanFunctionCount++] = ScanFunctionEntry{ &type, function };
}

UnusedAssetScanFunction FindUnusedAssetScanFunction(const TypeRecord* type)
{
    for (; type != nullptr; type = type->base)
        if (const ScanFunctionEntry* entry = FindEntry(type))
            return entry->function;
    return nullptr;
}
