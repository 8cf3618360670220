#pragma once
// The pairs {source instance ID, clone instance ID} of one instantiation.
// Filled while the clones are produced, then sorted by source ID and looked
// up by bisection while references are redirected.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"

struct TempRemapPair
{
    int32_t source;
    int32_t clone;
};

class TempRemapTable
{
public:
    TempRemapTable() : m_Pairs(kMemTempAlloc) {}

    void Reserve(size_t count) { m_Pairs.reserve(count); }
    void Add(int32_t source, int32_t clone) { m_Pairs.push_back(TempRemapPair{ source, clone }); }
    // Ascending by source ID; lookups need it.
    void Sort();
    // The clone paired with source; 0 when source is not in the table.
    int32_t FindClone(int32_t source) const;

    size_t Size() const { return m_Pairs.size(); }
    const TempRemapPair& operator[](size_t index) const { return m_Pairs[index]; }
    const TempRemapPair* begin() const { return m_Pairs.begin(); }
    const TempRemapPair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<TempRemapPair> m_Pairs;
};

// Redirects a reference to a copied object to its clone; every other
// reference stays as it is.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}

    int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable* m_Table;
};
