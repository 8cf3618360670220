/*
 * Runs the filter chain on a recording device and counts the quads drawn and the filter calls
 * made, which shows when a copy is added, redirected through a temporary or left out.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Blit/BlitShaderTestSupport.h"
#include "Runtime/Camera/Blit/ImageFilterChain.h"
#include "Runtime/Camera/Blit/ImageFilterTestSupport.h"
#include "Runtime/Camera/RenderBufferManager.h"

namespace
{
class ImageFilterChainTest : public BlitTest
{
protected:
    ImageFilterChainTest()
    {
        // The record outlives a single test, so calls left by an earlier one would spoil the
        // counts.
        RecordedFilterCalls().clear();
        AddBlitShader("Hidden/BlitCopy");
    }
};
}

TEST_F(ImageFilterChainTest, WithoutFiltersADifferentDestinationGetsOneCopy)
{
    RenderTexture* source = MakeTexture();
    RenderTexture* destination = MakeTexture();
    struct Case
    {
        // The second case passes the source as its own destination, where a copy would be
        // pointless and no quad is drawn.
        RenderTexture* destination;
        size_t quads;
    } cases[] = { { destination, 1 }, { source, 0 } };
    for (const Case& c : cases)
    {
        device.quads.clear();
        ImageFilterChain::DoRender(source, c.destination, RecordingFilters({}));
        ASSERT_EQ(c.quads, device.quads.size());
        if (c.quads != 0)
            EXPECT_EQ(c.destination->GetColorSurface(), device.quads[0].target);
    }
}

TEST_F(ImageFilterChainTest, AChainEndingInItsOwnSourceWritesATemporaryCopiedBack)
{
    RenderTexture* texture = MakeTexture();
    ImageFilterChain::DoRender(texture, texture, RecordingFilters({ false }));
    ASSERT_EQ(1u, RecordedFilterCalls().size());
    // The filter must not write the texture it reads, so it is given a temporary instead.
    RenderTexture* temporary = RecordedFilterCalls()[0].destination;
    EXPECT_EQ(texture, RecordedFilterCalls()[0].source);
    ASSERT_NE(nullptr, temporary);
    EXPECT_NE(texture, temporary);
    ASSERT_EQ(1u, device.quads.size());
    EXPECT_EQ(texture->GetColorSurface(), device.quads[0].target);
    EXPECT_EQ(int32_t(temporary->GetTextureID()), device.quads[0].mainTex);
    // The temporary is handed back before DoRender returns.
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
}

TEST_F(ImageFilterChainTest, WithoutNonPowerOfTwoRenderTexturesNothingRuns)
{
    caps->npotRenderTextureSupport = 0;
    ImageFilterChain::DoRender(MakeTexture(), MakeTexture(), RecordingFilters({ false }));
    // Even the plain copy of an empty chain is skipped.
    ImageFilterChain::DoRender(MakeTexture(), MakeTexture(), RecordingFilters({}));
    EXPECT_TRUE(RecordedFilterCalls().empty());
    EXPECT_TRUE(device.quads.empty());
}
