#pragma once
// The keyword variants of one shader stage of one pass, the choice of a
// variant for a requested keyword set with its cache, and the variants known
// not to run on this device.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/Passes/VariantCache.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

namespace Varnith
{
class SubProgram;

typedef dynamic_array<ShaderKeywordSet> KeywordSetList;

// True when list holds a set equal to set.
bool ContainsKeywordSet(const KeywordSetList& list, const ShaderKeywordSet& set);

class Program : public ThreadSharedObject
{
public:
    enum VariantStatus : int32_t { kVariantFine = 0, kVariantUnsupported = 2 };

    // One reference; both variant lists reserved for expectedCount.
    static Program* Create(int32_t expectedCount, int32_t stage);
    // Drops a reference; the last one destroys the program (Shader label).
    void ReleaseProgram() { Release(kMemShader); }

    // Takes the sub-program. A variant whose GPU program exists and reports
    // itself unsupported (not on the null device) is listed as unsupported
    // and destroyed instead of kept.
    void AddSubProgram(SubProgram* subProgram);

    // The cached or best variant for requested; on status 2 the chosen
    // variant cannot run, failedKeywords holds its keywords, and both sets
    // were listed as unsupported. Null when nothing fits.
    SubProgram* FindVariant(const ShaderKeywordSet& requested, ShaderKeywordSet& failedKeywords, int32_t& status);
    // Highest score (one per requested keyword the variant has, minus 16
    // per keyword it has that was not requested), the first among equals,
    // skipping unsupported sets.
    SubProgram* FindBestVariant(const ShaderKeywordSet& requested);
    void MarkUnsupported(const ShaderKeywordSet& keywords);
    bool HasVariantIn(const KeywordSetList& list);
    // Empties the cache, then destroys every variant whose keywords are in
    // list through the device (the last variant moves into its place).
    void RemoveVariants(const KeywordSetList& list);
    // Appends the unsupported sets not in list yet (under the read lock).
    void AppendUnsupportedTo(KeywordSetList& list);

    int32_t GetVariantCount() const { return static_cast<int32_t>(m_SubPrograms.size()); }
    SubProgram* GetVariant(int32_t index) const { return m_SubPrograms[static_cast<size_t>(index)]; }
    const KeywordSetList& GetUnsupportedVariants() const { return m_UnsupportedVariants; }
    const VariantCache& GetVariantCache() const { return m_VariantCache; }
    int32_t GetStage() const { return m_Stage; }
    bool HasSubPrograms() const { return m_HasSubPrograms; }
    // Some variant uses a shadow keyword (5, 6 or 7); computed on attaching.
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    void ComputeHasShadowVariants();

    int32_t gpuProgramId;

    // Made through Create and ended through ReleaseProgram.
    Program(int32_t expectedCount, int32_t stage);
    // Every sub-program goes to the device's DestroySubProgram.
    ~Program() override;

private:
    dynamic_array<SubProgram*> m_SubPrograms;
    KeywordSetList m_VariantKeywords;
    VariantCache m_VariantCache;
    KeywordSetList m_UnsupportedVariants;
    ReadWriteSpinLock m_Lock;
    int32_t m_Stage;
    bool m_HasSubPrograms;
    bool m_HasShadowVariants;
};
}
