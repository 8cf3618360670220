#pragma once
// The part of a shader variant collection the warm-up reads: the variants
// listed per shader and whether the collection was warmed up. The class has
// no object of its own here (no data names one); code and tests build the
// record.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

struct ShaderVariantCollection
{
    struct Variant
    {
        ShaderKeywordSet keywords;
        // A light mode (Varnith::LightMode); others are skipped.
        int32_t passType;
    };
    // By the shader's instance ID.
    typedef std::map<int32_t, dynamic_array<Variant>> ShaderVariants;

    // Once per collection: every pass of the listed light modes, in every
    // subshader within the global LOD limit, is applied with the variant's
    // keywords and draws a degenerate triangle, so the device compiles what
    // the variants need before they are first drawn. The device matrices are
    // kept; a device outside a frame gets one around the work; the null
    // device draws nothing.
    void WarmUp();

    ShaderVariants shaders;
    bool warmedUp = false;
};

// The rendering hook's form of ShaderVariantCollection::WarmUp.
void WarmUpShaderVariants(ShaderVariantCollection& collection);
