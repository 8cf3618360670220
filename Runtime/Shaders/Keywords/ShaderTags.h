#pragma once
// Shader tags: the keys and values of shader and pass tag maps ("LIGHTMODE",
// "QUEUE", "RenderType", "true" ...) interned to ids, ignoring the case of
// ASCII letters. 0 is the empty tag (and "<invalid>"). The well-known tags
// take fixed ids when a table is created.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

typedef int32_t ShaderTag;

// The well-known tag ids.
struct WellKnownShaderTags
{
    ShaderTag lightMode;
    ShaderTag shadowCaster;
    ShaderTag shadowCollector;
    ShaderTag vertex;
    ShaderTag vertexLM;
    ShaderTag vertexLMRGBM;
    ShaderTag trueValue;
    ShaderTag queue;
    ShaderTag requireOptions;
    ShaderTag forceNoShadowCasting;
    ShaderTag ignoreProjector;
    ShaderTag shadowSupport;
    ShaderTag passFlags;
    ShaderTag renderType;
    ShaderTag disableBatching;
    ShaderTag lodFading;
    ShaderTag renderPipeline;
};

enum { kShaderLightModeCount = 14 };

// One tag table. The engine uses one process-wide instance (the functions
// below); tests make their own. Any thread may intern or read.
class ShaderTagTable
{
public:
    // Interns the well-known tags, then the light-mode names.
    ShaderTagTable();
    ~ShaderTagTable();
    ShaderTagTable(const ShaderTagTable&) = delete;
    ShaderTagTable& operator=(const ShaderTagTable&) = delete;

    // "" gives 0 without storing anything; a new text gets the entry count.
    ShaderTag GetID(const char* text);
    // "" for 0, "<unknown tag>" for an id no text has.
    core::string GetName(ShaderTag tag);

    const WellKnownShaderTags& GetWellKnown() const { return m_WellKnown; }
    // Tag id of each light mode's name, by light mode; 0 outside 0-13.
    ShaderTag GetLightModeTag(int32_t lightMode) const
    {
        return lightMode >= 0 && lightMode < kShaderLightModeCount ? m_LightModeTags[lightMode] : 0;
    }

private:
    struct CaseInsensitiveLess
    {
        bool operator()(const char* a, const char* b) const;
    };
    typedef std::map<const char*, ShaderTag, CaseInsensitiveLess, stl_allocator<std::pair<const char* const, ShaderTag>, kMemShader> > TagMap;

    TagMap m_Map;
    ReadWriteSpinLock m_Lock;
    WellKnownShaderTags m_WellKnown;
    ShaderTag m_LightModeTags[kShaderLightModeCount];
};

namespace Varnith
{
// Create and destroy the process-wide table (shader module start and
// shut-down). The functions below require it.
void InitShaderTags();
void CleanupShaderTags();

ShaderTag GetShaderTagID(const core::string& name);
core::string GetShaderTagName(ShaderTag tag);

const WellKnownShaderTags& GetWellKnownShaderTags();
ShaderTag GetLightModeTag(int32_t lightMode);
}
