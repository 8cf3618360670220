/*
 * Numbers ID batches and finds an ID's owner by dividing it by the batch size. One class serves
 * both sides: AllocateBatch fills the server's owner list, FeedBatch the client's own batches, and
 * FindOwner answers as a client once a batch has been fed. Initialize clears both lists.
 */
#include "Runtime/Network/Views/ViewIDBatchAllocator.h"

#include <algorithm>

void ViewIDBatchAllocator::Initialize(int32_t batchSize, int32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID)
{
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_BatchesRequested = 0;
}

int32_t ViewIDBatchAllocator::AllocateBatch(int32_t playerID)
{
    m_BatchOwners.push_back(playerID);
    return static_cast<int32_t>(m_BatchOwners.size() - 1);
}

bool ViewIDBatchAllocator::FeedBatch(int32_t batchIndex)
{
    // Computed in 64 bits so a huge index cannot overflow before the check; an index that passes
    // keeps the 32-bit product below in range.
    const int64_t end = (int64_t(batchIndex) + 1) * m_BatchSize;
    if (batchIndex < 0 || m_BatchSize <= 0 || end > (int64_t(1) << 29))
        return false;
    m_OwnBatches.push_back(batchIndex);
    m_FreeRanges.push_back(FreeRange{ batchIndex * m_BatchSize, m_BatchSize });
    return true;
}

int32_t ViewIDBatchAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.isScene != 0)
        return m_ServerPlayerID;
    const uint32_t batch = m_BatchSize > 0 ? id.id / static_cast<uint32_t>(m_BatchSize) : 0;
    // A client that has no batch yet also comes here and, with no owners recorded, gets -1.
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), static_cast<int32_t>(batch)) != m_OwnBatches.end();
    return own ? m_OwnPlayerID : m_ServerPlayerID;
}
