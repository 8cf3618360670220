// The per-node lightmap bindings: the lightmap word's halves and markers,
// indices past the snapshot's tables, the directional keyword, the checked
// slot assignment, and the shadow-mask and occlusion-selector rules of a
// light's bake flags.
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Lighting/Forward/LightmapBindings.h"
#include "Runtime/Lighting/Lightmaps/SharedLightmapSettingsData.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Starts at -1, so an unknown name fails the expectation and does not pass for slot 0.
int32_t TextureSlot(const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(FindBuiltinTextureParam(name, &index)) << name;
    return index;
}

bool On(const ShaderKeywordSet& keywords, const char* name)
{
    return keywords.IsEnabled(GetKeywordIndex(name));
}

// Does not mask the halves, so the baked index must fit in 16 bits. Word(3, 0xFFFF) is 0xFFFF0003.
uint32_t Word(uint32_t baked, uint32_t realtime)
{
    return baked | (realtime << 16);
}
}

TEST(LightmapBindings, TheLightmapWordSelectsTexturesAndKeywords)
{
    SharedLightmapSettingsData lightmaps;
    // The ids differ in each place, so a texture bound to the wrong slot or taken from the wrong
    // table shows up. Each table has one entry, which makes index 0 valid and 3 past the end.
    lightmaps.m_Baked.push_back(LightmapTextureIDs{ 11, 12, 13 });
    lightmaps.m_Realtime.push_back(LightmapTextureIDs{ 21, 22, 23 });
    struct Case
    {
        const char* name;
        uint32_t word;
        // 1 is the directional mode, 0 the non-directional one.
        int32_t mode;
        bool lightmapOn, dynamicOn, directional;
        // Texture ids expected in the four slots afterwards; -1 means the call must not touch the
        // slot.
        int32_t lightmap, direction, dynamic, directionality;
    } const cases[] = {
        { "none", Word(0xFFFF, 0xFFFF), 1, false, false, false, -1, -1, -1, -1 },
        { "0xFFFE is none too", Word(0xFFFE, 0xFFFE), 1, false, false, false, -1, -1, -1, -1 },
        { "baked 0, directional", Word(0, 0xFFFF), 1, true, false, true, 11, 12, -1, -1 },
        { "baked past the table binds zeros", Word(3, 0xFFFF), 1, true, false, true, 0, 0, -1, -1 },
        { "real-time 0, directional", Word(0xFFFF, 0), 1, false, true, true, -1, -1, 21, 22 },
        { "real-time 0, non-directional", Word(0xFFFF, 0), 0, false, true, false, -1, -1, 21, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lightmaps.m_LightmapsMode = c.mode;
        BuiltinShaderParamValues values;
        const int32_t slots[4] = { TextureSlot("tarvo_Lightmap"), TextureSlot("tarvo_LightmapInd"), TextureSlot("tarvo_DynamicLightmap"),
            TextureSlot("tarvo_DynamicDirectionality") };
        // Marks the slots with an id no case binds. This tells a slot left alone (-1) from one
        // that was given id 0, as happens for an index past the table.
        for (int32_t slot : slots)
            values.GetWritableTexture(slot).textureID = -1;
        ShaderKeywordSet keywords;
        // Enabled beforehand, so the cases without a baked lightmap also prove that the call
        // switches it off.
        keywords.Enable(GetKeywordIndex("LIGHTMAP_ON"));
        SetupLightmaps(values, &lightmaps, c.word, keywords);
        EXPECT_EQ(c.lightmapOn, On(keywords, "LIGHTMAP_ON"));
        EXPECT_EQ(c.dynamicOn, On(keywords, "DYNAMICLIGHTMAP_ON"));
        EXPECT_EQ(c.directional, On(keywords, "DIRLIGHTMAP_COMBINED"));
        const int32_t expected[4] = { c.lightmap, c.direction, c.dynamic, c.directionality };
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(expected[i], values.GetTexture(slots[i]).textureID) << GetBuiltinTextureParamName(slots[i]);
    }
    // Bake mode 2 never takes the directional variant.
    lightmaps.m_LightmapsMode = 1;
    // The word and lightmap mode are those of the directional case above, so the bake mode alone
    // turns the keyword off.
    lightmaps.m_BakeMode = 2;
    BuiltinShaderParamValues values;
    ShaderKeywordSet keywords;
    SetupLightmaps(values, &lightmaps, Word(0, 0xFFFF), keywords);
    EXPECT_FALSE(On(keywords, "DIRLIGHTMAP_COMBINED"));
}

TEST(LightmapBindings, AMismatchedDimensionIsLoggedAndKept)
{
    BuiltinTextureEntry slot = {};
    // The slot takes 2D textures, and the first assignment passes dimension 4, a cubemap.
    slot.requiredDimension = 2;
    LogCapture log;
    AssignBuiltinTexture(slot, 5, 4, 9, "tarvo_Lightmap");
    EXPECT_TRUE(log.ExpectMessage("Error assigning cubemap texture to 2D texture property 'tarvo_Lightmap': Dimensions must match", kLogTypeError));
    // The three values are stored although the dimension was refused.
    EXPECT_EQ(5, slot.textureID);
    EXPECT_EQ(4, slot.dimension);
    EXPECT_EQ(9, slot.bindingWord0);
    // A matching dimension logs nothing.
    AssignBuiltinTexture(slot, 6, 2, 0, "tarvo_Lightmap");
    // A required dimension of 1 accepts any texture: dimension 3 differs from it and still adds no
    // message, so the count below stays at one.
    slot.requiredDimension = 1;
    AssignBuiltinTexture(slot, 7, 3, 0, "tarvo_Lightmap");
    EXPECT_EQ(1u, log.GetMessages().size());
}

TEST(LightmapBindings, ShadowMaskAndOcclusionSelectorFollowTheBakeFlags)
{
    SharedLightmapSettingsData lightmaps;
    // Lightmap 0 has the mask 33 and lightmap 1 has none, so the word of a case chooses between a
    // real mask and the white texture.
    lightmaps.m_Baked.push_back(LightmapTextureIDs{ 1, 2, 33 });
    lightmaps.m_Baked.push_back(LightmapTextureIDs{ 1, 2, 0 });
    // The area light and the plain one are only there for GetLightBakeFlags; the calls under test
    // get a ShadowMaskLight and not the record.
    SharedLightData area(kMemDefault);
    ResetLightData(area);
    area.m_Type = kLightTypeArea;
    SharedLightData plain(kMemDefault);
    ResetLightData(plain);
    struct Case
    {
        const char* name;
        ShadowMaskLight light;
        // Counts only for lights with bit 3. The baked and real-time lights without it pass true
        // as well, yet end with the keyword on and off by their bake kind.
        bool mixing;
        uint32_t word;
        bool shadowMaskOn, mixingOn;
        // For lights without bit 3 this is (1, 0, 0, 0) even when they have a channel, as the
        // baked one with channel 3 shows.
        Vector4f selector;
        int32_t maskTexture; // -2: the white texture's
    } const cases[] = {
        { "bit 3, channel 2", { 2, 0x8, kLightBakeMixed }, true, Word(0, 0xFFFF), true, true, Vector4f(0, 0, 1, 0), 33 },
        { "bit 3 without mixing", { 1, 0x8, kLightBakeMixed }, false, Word(0, 0xFFFF), true, false, Vector4f(0, 1, 0, 0), 33 },
        { "bit 3, the lightmap has no mask", { 0, 0x8, kLightBakeMixed }, true, Word(1, 0xFFFF), true, true, Vector4f(1, 0, 0, 0), -2 },
        { "no bit 3, baked", { 3, 0x4, kLightBakeBaked }, true, Word(0, 0xFFFF), false, true, Vector4f(1, 0, 0, 0), -2 },
        { "no bit 3, real-time", { -1, 0x4, kLightBakeRealtime }, true, Word(0, 0xFFFF), false, false, Vector4f(1, 0, 0, 0), -2 },
        { "an area light", { -1, GetLightBakeFlags(area), kLightBakeBaked }, true, Word(0, 0xFFFF), false, true, Vector4f(1, 0, 0, 0), -2 },
        { "a light without flags", { -1, GetLightBakeFlags(plain), kLightBakeRealtime }, true, Word(0, 0xFFFF), false, false, Vector4f(1, 0, 0, 0), -2 },
    };
    int32_t selectorIndex = 0;
    ASSERT_TRUE(FindBuiltinVectorParam("tarvo_OcclusionMaskSelector", &selectorIndex));
    const int32_t maskSlot = TextureSlot("tarvo_ShadowMask");
    // 0x20002 has bits 1 and 17 set but not bit 3, so an area light counts as one without a shadow
    // mask.
    EXPECT_EQ(0x20002, GetLightBakeFlags(area));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuiltinShaderParamValues values;
        // Nines appear in no expected selector, so a selector the call failed to write would be
        // noticed. The -1 in the mask slot does the same for the texture.
        values.GetWritableVector(selectorIndex) = Vector4f(9, 9, 9, 9);
        values.GetWritableTexture(maskSlot).textureID = -1;
        ShaderKeywordSet keywords;
        SetupLightShadowMask(values, c.mixing, c.light, &lightmaps, c.word, keywords);
        EXPECT_EQ(c.shadowMaskOn, On(keywords, "SHADOWS_SHADOWMASK"));
        EXPECT_EQ(c.mixingOn, On(keywords, "LIGHTMAP_SHADOW_MIXING"));
        const Vector4f& selector = values.GetVector(selectorIndex);
        EXPECT_EQ(c.selector.x, selector.x);
        EXPECT_EQ(c.selector.y, selector.y);
        EXPECT_EQ(c.selector.z, selector.z);
        EXPECT_EQ(c.selector.w, selector.w);
        // The white texture's id is not fixed, so for -2 the test only checks that the slot was
        // written.
        if (c.maskTexture != -2)
            EXPECT_EQ(c.maskTexture, values.GetTexture(maskSlot).textureID);
        else
            EXPECT_NE(-1, values.GetTexture(maskSlot).textureID);
    }
}
