/*
 * Manages the lifetime of a pass by reference count and turns its tags into the light mode and
 * flags that the rest of the code reads. A pass starts with one reference and deletes itself when
 * the last one is released. ParseLightModeAndFlags reads the tag map, so the tags must be filled
 * in first; calling it again recomputes the results from scratch.
 */
#include "Runtime/Shaders/Passes/Pass.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"

namespace Varnith
{
int32_t RenderingPathOfLightMode(int32_t lightMode)
{
    switch (lightMode)
    {
        case kLightModeVertex:
            return 0;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            return 1;
        case kLightModeForwardBase:
        case kLightModeForwardAdd:
            return 2;
        case kLightModePrepassBase:
        case kLightModePrepassFinal:
            return 3;
        case kLightModeDeferred:
            return 4;
        case kLightModeMotionVectors:
            return 5;
        default:
            return -1;
    }
}

Pass::Pass() : kind(kNormal), refCount(1), flags(0), grabTextureName(-1), usedPropertyIds(kMemShader), hasInstancingVariant(false) {}

Pass::~Pass() {}

Pass* Pass::Create()
{
    return NewWithLabel<Pass>(kMemShader);
}

void Pass::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier writes to the pass visible before it
    // is destroyed.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemShader);
}

namespace
{
// The tag's text, upper-cased, contains word.
bool TagTextContains(const ShaderTagMap& tags, ShaderTag tag, const char* word)
{
    ShaderTagMap::const_iterator it = tags.find(tag);
    if (it == tags.end())
        return false;
    // Only the tag's text is upper-cased, so word must be given in capitals. A match inside a
    // longer text counts too.
    return std::strstr(ToUpperAscii(GetShaderTagName(it->second)).c_str(), word) != nullptr;
}
}

void Pass::ParseLightModeAndFlags()
{
    const WellKnownShaderTags& wellKnown = GetWellKnownShaderTags();
    ShaderTagMap::const_iterator it = tags.find(wellKnown.lightMode);
    state.lightMode = kLightModeAlways;
    if (it != tags.end())
    {
        // A tag is present, so the default changes: a value that matches no table entry leaves the
        // pass never executed instead of always.
        state.lightMode = kLightModeNeverExecuted;
        for (int32_t mode = 0; mode < kShaderLightModeCount; ++mode)
        {
            if (GetLightModeTag(mode) == it->second)
            {
                state.lightMode = mode;
                break;
            }
        }
    }
    flags = 0;
    if (TagTextContains(tags, wellKnown.requireOptions, "SOFTVEGETATION"))
        flags |= kSoftVegetationFlag;
    if (TagTextContains(tags, wellKnown.passFlags, "ONLYDIRECTIONAL"))
        flags |= kOnlyDirectionalFlag;
}
}
