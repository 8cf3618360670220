#pragma once
// The per-type execution orders: one entry per native runtime type, a load
// bucket override (16: none) and an order (0 by default). A script
// behaviour's order is its script's.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct TypeRecord;

class ExecutionOrderTable
{
public:
    enum { kNoLoadBucketOverride = 16 };

    struct Entry
    {
        int32_t loadBucket = kNoLoadBucketOverride;
        int32_t executionOrder = 0;
    };

    // Sized to the registered types.
    ExecutionOrderTable();

    // Null for a type outside the table.
    Entry* GetEntry(const TypeRecord* type);
    // A behaviour's script order for the instance of a MonoBehaviour type,
    // else its native type's order; 0 for an object that is not loaded.
    int32_t GetExecutionOrderOfInstanceID(int32_t instanceID) const;
    // The order of an object of the type (a behaviour's when it is one).
    int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord* type) const;
    // order(first) < order(second).
    bool CompareExecutionOrder(int32_t first, int32_t second) const;

private:
    dynamic_array<Entry> m_Entries;
};

// The table of the running player; null outside start-up to shutdown.
ExecutionOrderTable* GetExecutionOrderTable();
// The running table's answer; without a table a behaviour's script order,
// else 0.
int32_t GetExecutionOrderOfObject(int32_t instanceID, const TypeRecord* type);
void CreateExecutionOrderTable();
void DestroyExecutionOrderTable();
