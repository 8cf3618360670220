/*
 * Gives shader tag names small integer ids, ignoring case, and turns ids back into names. The
 * constructor registers the invalid entry, the well-known tags and the light mode names in a fixed
 * order, so their ids are the same in each run; later names follow in order of first use. Lookups
 * share a read lock and only a new name takes the write lock. The functions in Varnith forward to
 * one process-wide table, which InitShaderTags must create before the others are used.
 */
#include "Runtime/Shaders/Keywords/ShaderTags.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/PropertyNames/InternedText.h"
#include "Runtime/Shaders/ReadLockScope.h"

namespace
{
// Indexed by light mode, so the order must match the mode numbers.
const char* const kLightModeNames[kShaderLightModeCount] = {
    "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD", "PREPASSBASE",
    "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED", "META", "MOTIONVECTORS", "NEVEREXECUTED"
};

ShaderTagTable* s_Tags = nullptr;
}

bool ShaderTagTable::CaseInsensitiveLess::operator()(const char* a, const char* b) const
{
    // Names that differ only in case compare as equal, so they share one entry, and the spelling
    // registered first is the one kept.
    return StrICmp(a, b) < 0;
}

ShaderTagTable::ShaderTagTable() : m_WellKnown(), m_LightModeTags()
{
    // Takes id 0 in the empty map, so real tags start at 1 and 0 is free to mean no tag.
    GetID("<invalid>");
    // In the order that fixes their ids 1-17.
    ShaderTag* const wellKnown[] = {
        &m_WellKnown.lightMode, &m_WellKnown.shadowCaster, &m_WellKnown.shadowCollector, &m_WellKnown.vertex,
        &m_WellKnown.vertexLM, &m_WellKnown.vertexLMRGBM, &m_WellKnown.trueValue, &m_WellKnown.queue,
        &m_WellKnown.requireOptions, &m_WellKnown.forceNoShadowCasting, &m_WellKnown.ignoreProjector,
        &m_WellKnown.shadowSupport, &m_WellKnown.passFlags, &m_WellKnown.renderType, &m_WellKnown.disableBatching,
        &m_WellKnown.lodFading, &m_WellKnown.renderPipeline
    };
    // Must stay in step with the pointers above. The assertion below compares only the lengths, so
    // two swapped names would go unnoticed.
    const char* const wellKnownNames[] = {
        "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM", "VertexLMRGBM", "true", "QUEUE",
        "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT", "PASSFLAGS", "RenderType",
        "DisableBatching", "LodFading", "RenderPipeline"
    };
    static_assert(sizeof(wellKnown) / sizeof(wellKnown[0]) == sizeof(wellKnownNames) / sizeof(wellKnownNames[0]));
    for (size_t i = 0; i < sizeof(wellKnownNames) / sizeof(wellKnownNames[0]); ++i)
        *wellKnown[i] = GetID(wellKnownNames[i]);
    // Case is ignored: VERTEX, SHADOWCASTER and the like get the ids above.
    for (int32_t mode = 0; mode < kShaderLightModeCount; ++mode)
        m_LightModeTags[mode] = GetID(kLightModeNames[mode]);
}

ShaderTagTable::~ShaderTagTable()
{
    for (TagMap::iterator it = m_Map.begin(); it != m_Map.end(); ++it)
        FreeInternedText(const_cast<char*>(it->first));
}

ShaderTag ShaderTagTable::GetID(const char* text)
{
    // Empty text shares id 0 with the invalid entry, as does a name whose copy could not be
    // allocated.
    if (text[0] == '\0')
        return 0;
    {
        ReadLockScope read(m_Lock);
        TagMap::const_iterator it = m_Map.find(text);
        if (it != m_Map.end())
            return it->second;
    }
    char* copy = CopyInternedText(text);
    if (copy == nullptr)
        return 0;
    ReadWriteSpinLock::ScopedWrite write = m_Lock.LockWrite();
    // Another thread may have added the name between the two locks. Searching again keeps one id
    // per name, and the spare copy is freed.
    TagMap::const_iterator it = m_Map.find(text);
    if (it != m_Map.end())
    {
        FreeInternedText(copy);
        return it->second;
    }
    const ShaderTag tag = static_cast<ShaderTag>(m_Map.size());
    m_Map.emplace(copy, tag);
    return tag;
}

core::string ShaderTagTable::GetName(ShaderTag tag)
{
    // Id 0 gives an empty string and not the text stored for it, which mirrors GetID on empty
    // text.
    if (tag == 0)
        return core::string();
    ReadLockScope read(m_Lock);
    for (TagMap::const_iterator it = m_Map.begin(); it != m_Map.end(); ++it)
    {
        if (it->second == tag)
            return core::string(it->first);
    }
    return core::string("<unknown tag>");
}

namespace Varnith
{
void InitShaderTags()
{
    // A repeated call keeps the existing table and with it the ids already handed out.
    if (s_Tags == nullptr)
        s_Tags = NewWithLabel<ShaderTagTable>(kMemShader);
}

void CleanupShaderTags()
{
    DeleteWithLabel(s_Tags, kMemShader);
    s_Tags = nullptr;
}

ShaderTag GetShaderTagID(const core::string& name)
{
    return s_Tags->GetID(name.c_str());
}

core::string GetShaderTagName(ShaderTag tag)
{
    return s_Tags->GetName(tag);
}

const WellKnownShaderTags& GetWellKnownShaderTags()
{
    return s_Tags->GetWellKnown();
}

ShaderTag GetLightModeTag(int32_t lightMode)
{
    return s_Tags->GetLightModeTag(lightMode);
}
}
