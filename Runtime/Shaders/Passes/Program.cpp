/*
 * Keeps the variants of a stage in two arrays matched by index, sub-programs and their keyword
 * sets, and answers requests by score. A request goes to the cache first, then to the scoring
 * loop, and the winner's GPU program is created on demand. A winner that turns out unusable is
 * listed as unsupported, which steers the next search to another variant. The lock guards the
 * unsupported list, while removal also empties the cache, since it holds sub-program pointers.
 */
#include "Runtime/Shaders/Passes/Program.h"
#include <climits>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/ReadLockScope.h"

namespace Varnith
{
namespace
{
// Requesting {40} scores 1 for variant {40}, 0 for the empty variant and 1 - 16 = -15 for {40,
// 41}, so one unwanted keyword outweighs up to 15 matches.
int32_t ScoreVariant(const ShaderKeywordSet& variant, const ShaderKeywordSet& requested)
{
    int32_t matched = 0;
    int32_t extra = 0;
    for (int i = 0; i < 4; ++i)
    {
        matched += __builtin_popcountll(variant.words[i] & requested.words[i]);
        extra += __builtin_popcountll(variant.words[i] & ~requested.words[i]);
    }
    return matched - 16 * extra;
}

bool IsNullDevice()
{
    return GetGfxDevice().GetRenderer() == kGfxRendererNull;
}
}

bool ContainsKeywordSet(const KeywordSetList& list, const ShaderKeywordSet& set)
{
    for (const ShaderKeywordSet& entry : list)
    {
        if (entry == set)
            return true;
    }
    return false;
}

Program::Program(int32_t expectedCount, int32_t stage)
    : gpuProgramId(-1), m_SubPrograms(kMemShader), m_VariantKeywords(kMemShader), m_UnsupportedVariants(kMemShader), m_Stage(stage),
      m_HasSubPrograms(false), m_HasShadowVariants(false)
{
    const size_t reserved = expectedCount > 0 ? static_cast<size_t>(expectedCount) : 0;
    m_SubPrograms.reserve(reserved);
    m_VariantKeywords.reserve(reserved);
}

Program::~Program()
{
    GfxDevice& device = GetGfxDevice();
    for (SubProgram* subProgram : m_SubPrograms)
        device.DestroySubProgram(subProgram);
}

Program* Program::Create(int32_t expectedCount, int32_t stage)
{
    return NewWithLabel<Program>(kMemShader, expectedCount, stage);
}

void Program::AddSubProgram(SubProgram* subProgram)
{
    // Set before the support check, so it stays true even when the variant is dropped below.
    m_HasSubPrograms = true;
    const GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    // A null GPU program has not been created yet, so the variant is kept and FindVariant finds
    // out later whether it runs.
    if (gpuProgram == nullptr || gpuProgram->IsSupported() || IsNullDevice())
    {
        m_SubPrograms.push_back(subProgram);
        m_VariantKeywords.push_back(subProgram->GetKeywords());
        return;
    }
    {
        ReadWriteSpinLock::ScopedWrite write = m_Lock.LockWrite();
        m_UnsupportedVariants.push_back(subProgram->GetKeywords());
    }
    GetGfxDevice().DestroySubProgram(subProgram);
}

SubProgram* Program::FindBestVariant(const ShaderKeywordSet& requested)
{
    ReadLockScope read(m_Lock);
    SubProgram* best = nullptr;
    // Real scores cannot go below -16 * 256, so the first supported variant beats this start
    // value, however poor its match.
    int32_t bestScore = INT32_MIN;
    for (size_t i = 0; i < m_VariantKeywords.size(); ++i)
    {
        const int32_t score = ScoreVariant(m_VariantKeywords[i], requested);
        // The strict comparison keeps the earlier variant on a tie, and the list is searched only
        // for a variant that would take the lead.
        if (score > bestScore && !ContainsKeywordSet(m_UnsupportedVariants, m_VariantKeywords[i]))
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    return best;
}

SubProgram* Program::FindVariant(const ShaderKeywordSet& requested, ShaderKeywordSet& failedKeywords, int32_t& status)
{
    status = kVariantFine;
    // This early null is not cached; with gpuProgramId set, an empty program goes on and caches
    // its null answer.
    if (gpuProgramId == -1 && m_SubPrograms.empty())
        return nullptr;
    SubProgram* answer = nullptr;
    if (m_VariantCache.Find(requested, answer))
        return answer;
    answer = FindBestVariant(requested);
    if (answer != nullptr)
    {
        answer->CreateGpuProgram();
        if (!answer->IsUsable())
        {
            // Listing the variant's own keywords makes FindBestVariant skip it. Returning before
            // the insert leaves the request uncached, so the next call searches again.
            MarkUnsupported(requested);
            MarkUnsupported(answer->GetKeywords());
            failedKeywords = answer->GetKeywords();
            status = kVariantUnsupported;
            return answer;
        }
    }
    m_VariantCache.Insert(requested, answer);
    return answer;
}

void Program::MarkUnsupported(const ShaderKeywordSet& keywords)
{
    // The write lock covers both the search and the append, so two threads failing on the same set
    // list it once.
    ReadWriteSpinLock::ScopedWrite write = m_Lock.LockWrite();
    if (!ContainsKeywordSet(m_UnsupportedVariants, keywords))
        m_UnsupportedVariants.push_back(keywords);
}

bool Program::HasVariantIn(const KeywordSetList& list)
{
    for (const ShaderKeywordSet& keywords : m_VariantKeywords)
    {
        if (ContainsKeywordSet(list, keywords))
            return true;
    }
    return false;
}

void Program::RemoveVariants(const KeywordSetList& list)
{
    // Runs even for an empty list, which makes such a call a plain cache reset.
    m_VariantCache.Reset();
    GfxDevice& device = GetGfxDevice();
    for (const ShaderKeywordSet& removed : list)
    {
        size_t i = 0;
        while (i < m_SubPrograms.size())
        {
            if (m_VariantKeywords[i] != removed)
            {
                ++i;
                continue;
            }
            // The index stays put after the swap so that the variant moved in is tested too. The
            // same move is made in both arrays to keep their indexes matched.
            device.DestroySubProgram(m_SubPrograms[i]);
            const size_t last = m_SubPrograms.size() - 1;
            m_SubPrograms[i] = m_SubPrograms[last];
            m_VariantKeywords[i] = m_VariantKeywords[last];
            m_SubPrograms.pop_back();
            m_VariantKeywords.pop_back();
        }
    }
}

void Program::AppendUnsupportedTo(KeywordSetList& list)
{
    ReadLockScope read(m_Lock);
    for (const ShaderKeywordSet& keywords : m_UnsupportedVariants)
    {
        if (!ContainsKeywordSet(list, keywords))
            list.push_back(keywords);
    }
}

void Program::ComputeHasShadowVariants()
{
    // Starts afresh on each call; adding or removing variants does not update the flag.
    m_HasShadowVariants = false;
    for (const ShaderKeywordSet& keywords : m_VariantKeywords)
        m_HasShadowVariants = m_HasShadowVariants || keywords.IsEnabled(5) || keywords.IsEnabled(6) || keywords.IsEnabled(7);
}
}
