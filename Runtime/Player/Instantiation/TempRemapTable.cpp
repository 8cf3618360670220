/*
 * Sorts the ID pairs by source and bisects them, so that a copied object's ID maps to its clone's
 * and other IDs pass through unchanged.
 */
#include "Runtime/Player/Instantiation/TempRemapTable.h"
#include <algorithm>

static bool SourceLess(const TempRemapPair& pair, int32_t source)
{
    return pair.source < source;
}

void TempRemapTable::Sort()
{
    std::sort(m_Pairs.begin(), m_Pairs.end(), [](const TempRemapPair& a, const TempRemapPair& b) { return a.source < b.source; });
}

int32_t TempRemapTable::FindClone(int32_t source) const
{
    const TempRemapPair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, &SourceLess);
    // With sources 10 and 30, a search for 20 stops at 30, and the equality test turns that into
    // 0.
    return found != m_Pairs.end() && found->source == source ? found->clone : 0;
}

int32_t RemapFunctorTempRemapTable::MapInstanceID(int32_t instanceID, uint32_t)
{
    const int32_t clone = m_Table->FindClone(instanceID);
    return clone != 0 ? clone : instanceID;
}
