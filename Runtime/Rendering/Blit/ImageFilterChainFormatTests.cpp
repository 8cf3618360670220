// Apart from the other chain cases: the graphics settings' header cannot
// share a unit with the shaders' headers.
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/BlitTestSupport.h"
#include "Runtime/Rendering/Blit/ImageFilterChain.h"
#include "Runtime/Rendering/Blit/ImageFilterTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"

namespace
{
// HDR temporaries are half floats (format 2), LDR ones the default (7),
// which the device answers as 0.
class ImageFilterChainFormatTest : public BlitTargetTest
{
protected:
    ImageFilterChainFormatTest()
    {
        // Each tier gets the same HDR settings, so the expected formats do not depend on which
        // tier is active.
        for (TierGraphicsSettings* tier : { &settings->m_TierSettings_Tier1, &settings->m_TierSettings_Tier2, &settings->m_TierSettings_Tier3 })
        {
            tier->useHDR = true;
            tier->hdrMode = 1;
        }
    }

    // As a member it is constructed before the constructor body runs, so the tiers written there
    // already exist.
    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
};
}

TEST_F(ImageFilterChainFormatTest, AFilterTurningToLDRMakesItsAndLaterTemporariesLDR)
{
    // Format 2 makes the chain start in HDR, which leaves the filter flags as the only difference
    // between the two cases.
    RenderTexture* source = MakeTexture(64, 64, 2);
    RenderTexture* destination = MakeTexture();
    struct Case
    {
        const char* name;
        bool firstToLDR;
        int32_t temporaryFormat;
    } cases[] = { { "first filter to LDR", true, 0 }, { "all HDR", false, 2 } };
    std::vector<RecordedFilterCall>& calls = RecordedFilterCalls();
    for (const Case& c : cases)
    {
        calls.clear();
        // Three filters need two temporaries, the least that shows the LDR choice carrying over to
        // a later one.
        ImageFilterChain::DoRender(source, destination, RecordingFilters({ c.firstToLDR, false, false }));
        ASSERT_EQ(3u, calls.size()) << c.name;
        EXPECT_EQ(source, calls[0].source) << c.name;
        EXPECT_EQ(c.temporaryFormat, calls[0].destinationFormat) << c.name;
        EXPECT_EQ(c.temporaryFormat, calls[1].destinationFormat) << c.name;
        EXPECT_EQ(calls[0].destination, calls[1].source) << c.name;
        EXPECT_EQ(calls[1].destination, calls[2].source) << c.name;
        EXPECT_EQ(destination, calls[2].destination) << c.name;
        EXPECT_STREQ("ImageEffects Temp", calls[0].destination->GetName()) << c.name;
        EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount()) << c.name << ": every temporary went back";
    }
}

