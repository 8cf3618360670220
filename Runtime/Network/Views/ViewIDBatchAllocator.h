#pragma once
// Allocated view IDs come in batches: batch b holds the IDs b × size to
// b × size + size − 1. A server records which player each batch went to; a
// client records the batches it received. The batch of an ID tells its
// owner.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Network/Views/NetworkViewID.h"

class ViewIDBatchAllocator
{
public:
    struct FreeRange
    {
        int32_t first;
        int32_t count;
    };

    void Initialize(int32_t batchSize, int32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID);
    // Server side: the batch's index.
    int32_t AllocateBatch(int32_t playerID);
    // Client side. False (nothing fed) for a negative index or one whose
    // IDs pass the 29 bits an allocated ID may have.
    bool FeedBatch(int32_t batchIndex);
    // The player whose batch holds the ID; a scene ID is the server's; −1
    // for a batch no player was given.
    int32_t FindOwner(const NetworkViewID& id) const;

    int32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    int32_t GetBatchesRequested() const { return m_BatchesRequested; }
    void SetBatchesRequested(int32_t count) { m_BatchesRequested = count; }
    const dynamic_array<int32_t>& GetOwnBatches() const { return m_OwnBatches; }
    const dynamic_array<FreeRange>& GetFreeRanges() const { return m_FreeRanges; }

private:
    dynamic_array<int32_t> m_BatchOwners{ kMemNetwork };
    dynamic_array<int32_t> m_OwnBatches{ kMemNetwork };
    dynamic_array<FreeRange> m_FreeRanges{ kMemNetwork };
    int32_t m_BatchSize = 50;
    int32_t m_MinimumAvailable = 100;
    int32_t m_BatchesRequested = 0;
    int32_t m_OwnPlayerID = -1;
    int32_t m_ServerPlayerID = 0;
};
