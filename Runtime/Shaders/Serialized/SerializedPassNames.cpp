// The two conversions between a pass's stored name indices and the names
// and keyword sets its sub-programs hold in memory.
#include <climits>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Containers/HashTableAllocator.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"

namespace
{
// The table's empty-slot key; a stored index equal to it is left out.
const int32_t kEmptyIndexKey = INT32_MIN;
const size_t kStartingBuckets = 32;

// Uses the index itself as the hash, so consecutive indices fall into neighbouring buckets. Going
// through uint32_t keeps a negative index from being sign-extended to 64 bits.
struct IndexHash
{
    size_t operator()(int32_t index) const { return size_t(uint32_t(index)); }
};

// The values point at the keys of m_NameIndices, so a table is usable only while that map is
// unchanged.
typedef google::dense_hash_map<int32_t, const core::string*, IndexHash, std::equal_to<int32_t>,
    HashTableAllocator<std::pair<const int32_t, const core::string*>, kMemTempAlloc> > NamesByIndex;

// Every named element of a sub-program in the order BuildNameIndices
// numbers them.
template<class Visit>
void VisitNamedElements(SerializedSubProgram& program, Visit visit)
{
    for (VectorParameter& param : program.m_VectorParams)
        visit(param.m_Name, param.m_NameIndex);
    for (MatrixParameter& param : program.m_MatrixParams)
        visit(param.m_Name, param.m_NameIndex);
    for (TextureParameter& param : program.m_TextureParams)
        visit(param.m_Name, param.m_NameIndex);
    for (UAVParameter& param : program.m_UAVParams)
        visit(param.m_Name, param.m_NameIndex);
    // The names of the buffers come first, then their parameters buffer by buffer: buffers A and B
    // holding a and b are visited as A, B, a, b. Reordering these loops changes the indices
    // BuildNameIndices hands out.
    for (ConstantBuffer& buffer : program.m_ConstantBuffers)
        visit(buffer.m_Name, buffer.m_NameIndex);
    for (ConstantBuffer& buffer : program.m_ConstantBuffers)
    {
        for (VectorParameter& param : buffer.m_VectorParams)
            visit(param.m_Name, param.m_NameIndex);
        for (MatrixParameter& param : buffer.m_MatrixParams)
            visit(param.m_Name, param.m_NameIndex);
    }
    for (BufferBinding& binding : program.m_ConstantBufferBindings)
        visit(binding.m_Name, binding.m_NameIndex);
    for (BufferBinding& binding : program.m_BufferParams)
        visit(binding.m_Name, binding.m_NameIndex);
}

// Every sub-program of the slots the mask marks.
template<class Visit>
void VisitSubPrograms(SerializedPass& pass, Visit visit)
{
    for (int32_t slot = 0; slot < kSerializedProgramSlotCount; ++slot)
    {
        // Programs in an unmarked slot are skipped in both directions, so their names and indices
        // stay as they were.
        if ((pass.m_ProgramMask & (1u << slot)) == 0)
            continue;
        for (SerializedSubProgram& program : pass.m_Programs[slot].m_SubPrograms)
            visit(program);
    }
}
}

// Inverts the name table into index to name, then fills in texts and keyword sets; the stored
// indices are only read. An index missing from the table leaves its name as it was.
void SerializedPass::RestoreNames()
{
    NamesByIndex names(kStartingBuckets);
    // dense_hash_map needs its empty key before the first insert, and that key can be neither
    // inserted nor looked up, hence the tests for it below.
    names.set_empty_key(kEmptyIndexKey);
    for (const NameIndices::value_type& entry : m_NameIndices)
        if (entry.second != kEmptyIndexKey)
            names.insert(NamesByIndex::value_type(entry.second, &entry.first));

    VisitSubPrograms(*this, [&](SerializedSubProgram& program) {
        VisitNamedElements(program, [&](core::string& name, int32_t index) {
            if (index == -1 || index == kEmptyIndexKey)
                return;
            NamesByIndex::const_iterator found = names.find(index);
            if (found != names.end())
                name = *found->second;
        });
        // Cleared first so that keywords from an earlier restore do not linger.
        program.m_KeywordSet = ShaderKeywordSet();
        for (uint16_t index : program.m_KeywordIndices)
        {
            NamesByIndex::const_iterator found = names.find(int32_t(index));
            if (found != names.end())
                program.EnableKeyword(found->second->c_str());
        }
    });
}

void SerializedPass::BuildNameIndices()
{
    m_NameIndices.clear();
    NameIndices& table = m_NameIndices;
    // The size is taken before the insert, so new names get 0, 1, 2 in turn, and emplace returns
    // the existing entry for a known name: _Color, _MainTex, _Color gives 0, 1, 0.
    auto indexOf = [&table](const core::string& name) {
        return table.emplace(name, int32_t(table.size())).first->second;
    };
    VisitSubPrograms(*this, [&](SerializedSubProgram& program) {
        VisitNamedElements(program, [&](core::string& name, int32_t& index) { index = indexOf(name); });
        program.m_KeywordIndices.clear();
        ShaderKeywordRegistry* registry = ShaderKeywordRegistry::Get();
        // Keyword names new to the table are numbered after this program's named elements, in
        // registry order; without a registry the index list stays empty.
        for (int32_t keyword = 0; registry != nullptr && keyword < kMaxShaderKeywords; ++keyword)
            if (program.m_KeywordSet.IsEnabled(keyword))
                program.m_KeywordIndices.push_back(uint16_t(indexOf(core::string(registry->GetKeywordName(keyword), kMemTempAlloc))));
    });
}
