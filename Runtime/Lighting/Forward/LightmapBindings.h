#pragma once
// The per-node lightmap state the render loops bind while drawing: the
// lightmap and shadow-mask textures with their keywords, the occlusion-mask
// selector of the light being drawn and the lightmap decode values. They
// read the frame's lightmap snapshot only, so render jobs may call them.
#include <cstdint>
#include "Runtime/Core/Math/Vector4.h"

class BuiltinShaderParamValues;
class SharedLightmapSettingsData;
class ShaderPropertySheet;
struct BuiltinTextureEntry;
struct ShaderKeywordSet;

// Stores id and dimension (logging a dimension the slot refuses, keeping
// the assignment), then value.
void AssignBuiltinTexture(BuiltinTextureEntry& slot, int32_t textureID, int32_t dimension, int32_t value, const char* propertyName);

// The lightmap word holds the baked index in its low half and the real-time
// one in its high half; 0xFFFE and above mean none. An index past the
// snapshot's tables (or without a snapshot) binds zero ids.
void SetupLightmaps(BuiltinShaderParamValues& values, const SharedLightmapSettingsData* lightmaps, uint32_t lightmapWord, ShaderKeywordSet& keywords);

// What the shadow-mask bindings read of the light being drawn.
struct ShadowMaskLight
{
    // -1: none.
    int32_t occlusionMaskChannel;
    // GetLightBakeFlags: bit 3 a baked shadow mask.
    int32_t bakeFlags;
    // GetLightBakeKind.
    int32_t bakeKind;
};

// The light's shadow-mask channel and the mixing keywords of its bake flags.
void SetupOcclusionMaskSelector(BuiltinShaderParamValues& values, bool mixing, const ShadowMaskLight& light, ShaderKeywordSet& keywords);
// For a light that bakes a shadow mask, the node's mask (white when its
// lightmap has none); the white texture otherwise.
void SetupShadowMask(BuiltinShaderParamValues& values, bool shadowMaskLight, const SharedLightmapSettingsData* lightmaps, uint32_t lightmapWord,
    ShaderKeywordSet& keywords);
// SetupOcclusionMaskSelector, then SetupShadowMask.
void SetupLightShadowMask(BuiltinShaderParamValues& values, bool mixing, const ShadowMaskLight& light, const SharedLightmapSettingsData* lightmaps,
    uint32_t lightmapWord, ShaderKeywordSet& keywords);
// "tarvo_Lightmap_HDR" and "tarvo_DynamicLightmap_HDR" on the sheet.
void SetLightmapDecodeValues(const Vector4f& bakedDecode, const Vector4f& realtimeDecode, ShaderPropertySheet& sheet);
