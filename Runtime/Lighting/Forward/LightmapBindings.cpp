/*
 * Turns a node's lightmap word and the drawn light's bake data into texture slots, a selector
 * vector and shader keywords. Callers pass in the parameter values and the keyword set, and the
 * functions write to those; the only state kept here is the name indices, looked up on first use.
 * Textures go through AssignBuiltinTexture, which checks the dimension. Keywords are switched off
 * as well as on, so a set carried over from an earlier draw ends up right. A missing lightmap
 * snapshot is allowed and acts as one whose textures have zero ids.
 */
#include "Runtime/Lighting/Forward/LightmapBindings.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Lightmaps/SharedLightmapSettingsData.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/TextureBinding.h"

namespace
{
const uint16_t kFirstNoLightmapIndex = 0xFFFE;
const int32_t kBakedShadowMaskBit = 1 << 3;
const int32_t kTexture2D = 2;

// Indices of the keywords and built-in slots the bindings set.
struct LightmapBindingNames
{
    int32_t lightmapOn, dirLightmapCombined, dynamicLightmapOn, shadowMixing, shadowMask;
    int32_t lightmapTexture, lightmapIndTexture, shadowMaskTexture, dynamicLightmapTexture, dynamicDirectionalityTexture;
    int32_t occlusionMaskSelector;
};

// The names passed must be known built-in textures: the lookup's result is not checked, and an
// index it leaves untouched is slot 0.
int32_t BuiltinTextureIndex(const char* name)
{
    int32_t index = 0;
    FindBuiltinTextureParam(name, &index);
    return index;
}

// Looks the names up once, on the first call. Initialization of a local static is thread-safe, so
// render jobs may make that first call at the same time.
const LightmapBindingNames& Names()
{
    static const LightmapBindingNames names = [] {
        LightmapBindingNames n;
        n.lightmapOn = GetKeywordIndex("LIGHTMAP_ON");
        n.dirLightmapCombined = GetKeywordIndex("DIRLIGHTMAP_COMBINED");
        n.dynamicLightmapOn = GetKeywordIndex("DYNAMICLIGHTMAP_ON");
        n.shadowMixing = GetKeywordIndex("LIGHTMAP_SHADOW_MIXING");
        n.shadowMask = GetKeywordIndex("SHADOWS_SHADOWMASK");
        n.lightmapTexture = BuiltinTextureIndex("tarvo_Lightmap");
        n.lightmapIndTexture = BuiltinTextureIndex("tarvo_LightmapInd");
        n.shadowMaskTexture = BuiltinTextureIndex("tarvo_ShadowMask");
        n.dynamicLightmapTexture = BuiltinTextureIndex("tarvo_DynamicLightmap");
        n.dynamicDirectionalityTexture = BuiltinTextureIndex("tarvo_DynamicDirectionality");
        n.occlusionMaskSelector = 0;
        FindBuiltinVectorParam("tarvo_OcclusionMaskSelector", &n.occlusionMaskSelector);
        return n;
    }();
    return names;
}

void SetKeyword(ShaderKeywordSet& keywords, int32_t keyword, bool on)
{
    if (on)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
}

void Assign2D(BuiltinShaderParamValues& values, int32_t slot, int32_t textureID)
{
    AssignBuiltinTexture(values.GetWritableTexture(slot), textureID, kTexture2D, 0, GetBuiltinTextureParamName(slot));
}

// 0 while there is no white texture, which leaves the slot without one.
int32_t WhiteTextureID()
{
    const Texture2D* white = GetWhiteTexture();
    return white != nullptr ? int32_t(white->GetTextureID()) : 0;
}

// Takes the whole word and uses its low half. The none markers are not filtered out here; they
// count as indices past the table and give zero ids.
LightmapTextureIDs BakedEntry(const SharedLightmapSettingsData* lightmaps, uint32_t lightmapWord)
{
    return lightmaps != nullptr ? lightmaps->GetBaked(lightmapWord & 0xFFFF) : LightmapTextureIDs{ 0, 0, 0 };
}
}

// A mismatch is reported but does not stop the assignment, so the slot holds what the caller
// passed in either case.
void AssignBuiltinTexture(BuiltinTextureEntry& slot, int32_t textureID, int32_t dimension, int32_t value, const char* propertyName)
{
    slot.textureID = textureID;
    slot.dimension = dimension;
    // Clearing a slot with id 0 and dimension 0 is never reported, and kTexDimAny accepts each
    // dimension. Id 0 with a real dimension is still checked.
    if ((textureID != 0 || dimension != 0) && slot.requiredDimension != kTexDimAny && slot.requiredDimension != dimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match", GetTextureDimensionName(dimension),
            GetTextureDimensionName(slot.requiredDimension), propertyName)
                        .c_str());
    slot.bindingWord0 = value;
}

void SetupLightmaps(BuiltinShaderParamValues& values, const SharedLightmapSettingsData* lightmaps, uint32_t lightmapWord, ShaderKeywordSet& keywords)
{
    const LightmapBindingNames& names = Names();
    // The cast keeps the low 16 bits. The word 0xFFFF0003 gives baked index 3 and real-time index
    // 0xFFFF, which is none.
    const uint16_t baked = uint16_t(lightmapWord);
    const uint16_t realtime = uint16_t(lightmapWord >> 16);
    const bool hasBaked = baked < kFirstNoLightmapIndex;
    const bool hasRealtime = realtime < kFirstNoLightmapIndex;
    // Without a snapshot the mode is non-directional, so the directional keyword stays off. The
    // two lightmap keywords still follow the word.
    const int32_t bakeMode = lightmaps != nullptr ? lightmaps->m_BakeMode : 1;
    const int32_t mode = lightmaps != nullptr ? lightmaps->m_LightmapsMode : kNonDirectionalLightmapsMode;
    // One keyword serves both kinds of lightmap, so either index is enough to ask for it. Bake
    // mode 2 rules it out even in directional mode.
    SetKeyword(keywords, names.dirLightmapCombined, (hasBaked || hasRealtime) && bakeMode != 2 && mode == kDirectionalLightmapsMode);
    SetKeyword(keywords, names.lightmapOn, hasBaked);
    // Without an index the slots keep what they held, and only the keyword tells the shader not to
    // use them.
    if (hasBaked)
    {
        const LightmapTextureIDs entry = BakedEntry(lightmaps, lightmapWord);
        Assign2D(values, names.lightmapTexture, entry.lightmap);
        Assign2D(values, names.lightmapIndTexture, entry.direction);
    }
    SetKeyword(keywords, names.dynamicLightmapOn, hasRealtime);
    if (hasRealtime)
    {
        const LightmapTextureIDs entry = lightmaps != nullptr ? lightmaps->GetRealtime(realtime) : LightmapTextureIDs{ 0, 0, 0 };
        Assign2D(values, names.dynamicLightmapTexture, entry.lightmap);
        // Unlike the baked direction texture, which is bound in each mode, the real-time one is
        // left alone in non-directional mode.
        if (mode != kNonDirectionalLightmapsMode)
            Assign2D(values, names.dynamicDirectionalityTexture, entry.direction);
    }
}

// The selector is written first and replaced further down if the light bakes no shadow mask, so a
// channel counts only for lights with that bit.
void SetupOcclusionMaskSelector(BuiltinShaderParamValues& values, bool mixing, const ShadowMaskLight& light, ShaderKeywordSet& keywords)
{
    const LightmapBindingNames& names = Names();
    // A channel outside 0..3 writes nothing here. A shadow-mask light with channel -1 thus keeps
    // the selector already in the values.
    if (light.occlusionMaskChannel >= 0 && light.occlusionMaskChannel < 4)
    {
        // Channel 2 gives (0, 0, 1, 0). Indexing from x relies on the four components lying one
        // after the other.
        Vector4f selector(0, 0, 0, 0);
        (&selector.x)[light.occlusionMaskChannel] = 1.0f;
        values.GetWritableVector(names.occlusionMaskSelector) = selector;
    }
    if ((light.bakeFlags & kBakedShadowMaskBit) != 0)
    {
        keywords.Enable(names.shadowMask);
        SetKeyword(keywords, names.shadowMixing, mixing);
        return;
    }
    // Selects the first channel whatever the light's own was: channel 3 without the bit still ends
    // as (1, 0, 0, 0). The caller's mixing flag is not used on this path; the bake kind decides.
    values.GetWritableVector(names.occlusionMaskSelector) = Vector4f(1, 0, 0, 0);
    keywords.Disable(names.shadowMask);
    SetKeyword(keywords, names.shadowMixing, light.bakeKind != kLightBakeRealtime);
}

void SetupShadowMask(BuiltinShaderParamValues& values, bool shadowMaskLight, const SharedLightmapSettingsData* lightmaps, uint32_t lightmapWord,
    ShaderKeywordSet& keywords)
{
    const LightmapBindingNames& names = Names();
    SetKeyword(keywords, names.shadowMask, shadowMaskLight);
    // The mask is 0 for a light without the bit, for a lightmap that has none and for an index
    // past the table. All three fall back to white on the next line.
    const int32_t mask = shadowMaskLight ? BakedEntry(lightmaps, lightmapWord).shadowMask : 0;
    Assign2D(values, names.shadowMaskTexture, mask != 0 ? mask : WhiteTextureID());
}

void SetupLightShadowMask(BuiltinShaderParamValues& values, bool mixing, const ShadowMaskLight& light, const SharedLightmapSettingsData* lightmaps,
    uint32_t lightmapWord, ShaderKeywordSet& keywords)
{
    // Both calls set the shadow-mask keyword from the same bit, so the second confirms what the
    // first chose.
    SetupOcclusionMaskSelector(values, mixing, light, keywords);
    SetupShadowMask(values, (light.bakeFlags & kBakedShadowMaskBit) != 0, lightmaps, lightmapWord, keywords);
}

void SetLightmapDecodeValues(const Vector4f& bakedDecode, const Vector4f& realtimeDecode, ShaderPropertySheet& sheet)
{
    // The property names are made once and kept for later calls.
    static const int32_t baked = Varnith::MakeFastPropertyName("tarvo_Lightmap_HDR");
    static const int32_t realtime = Varnith::MakeFastPropertyName("tarvo_DynamicLightmap_HDR");
    sheet.SetVector(baked, bakedDecode);
    sheet.SetVector(realtime, realtimeDecode);
}
