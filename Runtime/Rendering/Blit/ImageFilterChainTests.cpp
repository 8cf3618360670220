/*
 * Checks the chain from two sides: the recording filters note which textures each pass received,
 * and the test device keeps the quads, surface flags and discards that reached it. The recording
 * filters draw nothing, so a quad seen here comes from a copy made by the chain itself. Both
 * records accumulate, so a test that loops over cases clears what it counts before each one.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Rendering/Blit/ImageFilterChain.h"
#include "Runtime/Rendering/Blit/ImageFilterTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStackTestSupport.h"

namespace
{
class ImageFilterChainTest : public BlitTest
{
protected:
    ImageFilterChainTest()
    {
        // The list is a function-local static that outlives the fixture, so calls from an earlier
        // test would otherwise be counted here.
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
        RenderTexture* destination;
        // A different destination costs one copy; when source and destination are the same
        // texture, the result is already in place and no quad is drawn.
        size_t quads;
    } cases[] = { { destination, 1 }, { source, 0 } };
    for (const Case& c : cases)
    {
        device.quads.clear();
        ImageFilterChain::DoRender(source, c.destination, RecordingFilters({}));
        ASSERT_EQ(c.quads, device.quads.size());
        if (c.quads != 0)
        {
            EXPECT_EQ(c.destination->GetColorSurface(), device.quads[0].target);
        }
    }
}

TEST_F(ImageFilterChainTest, AChainEndingInItsOwnSourceWritesATemporaryCopiedBack)
{
    RenderTexture* texture = MakeTexture();
    // With a single filter the texture to read is still the destination, which forces the way
    // through a temporary.
    ImageFilterChain::DoRender(texture, texture, RecordingFilters({ false }));
    ASSERT_EQ(1u, RecordedFilterCalls().size());
    RenderTexture* temporary = RecordedFilterCalls()[0].destination;
    EXPECT_EQ(texture, RecordedFilterCalls()[0].source);
    ASSERT_NE(nullptr, temporary);
    EXPECT_NE(texture, temporary);
    ASSERT_EQ(1u, device.quads.size());
    EXPECT_EQ(texture->GetColorSurface(), device.quads[0].target);
    // The quad must read the temporary and write the texture; together with the target check this
    // pins the direction of the copy.
    EXPECT_EQ(int32_t(temporary->GetTextureID()), device.quads[0].mainTex);
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
}

TEST_F(ImageFilterChainTest, WithoutNonPowerOfTwoRenderTexturesNothingRuns)
{
    caps->npotRenderTextureSupport = 0;
    // Run with a filter and with none, because the capability check comes before the empty-list
    // branch and must stop the plain copy too.
    ImageFilterChain::DoRender(MakeTexture(), MakeTexture(), RecordingFilters({ false }));
    ImageFilterChain::DoRender(MakeTexture(), MakeTexture(), RecordingFilters({}));
    EXPECT_TRUE(RecordedFilterCalls().empty());
    EXPECT_TRUE(device.quads.empty());
}

TEST_F(ImageFilterChainTest, SurfacesOfMultisampledTargetsAreAskedToResolveAndPreparedTargetsDiscardColour)
{
    struct Case
    {
        int32_t antiAliasing;
        // Flag calls made by one SetSurfacesUseResolvedBuffer: colour and depth at 4 samples, none
        // at 1 sample.
        size_t flagCalls;
    } cases[] = { { 4, 2 }, { 1, 0 } };
    for (const Case& c : cases)
    {
        RenderTexture* texture = MakeTexture();
        texture->SetAntiAliasing(c.antiAliasing);
        // Without a depth format there might be no depth surface, and the second flag call of each
        // pair would be missing.
        texture->SetDepthFormat(2);
        ASSERT_TRUE(texture->Create());
        // Cleared after Create, so only the two calls below are counted.
        device.surfaceFlags.clear();
        SetSurfacesUseResolvedBuffer(texture, true);
        SetSurfacesUseResolvedBuffer(texture, false);
        // At 4 samples the four entries are colour on, depth on, colour off, depth off, which is
        // why entries 0, 1 and 3 are looked at below.
        ASSERT_EQ(c.flagCalls * 2, device.surfaceFlags.size()) << c.antiAliasing << " samples";
        if (c.flagCalls != 0)
        {
            EXPECT_EQ(texture->GetColorSurface(), device.surfaceFlags[0].first);
            EXPECT_EQ(4u, device.surfaceFlags[0].second);
            EXPECT_EQ(texture->GetDepthSurface(), device.surfaceFlags[1].first);
            EXPECT_EQ(0u, device.surfaceFlags[3].second);
        }
        device.discarded.clear();
        ImageFilterChain::PrepareTargetForOverwrite(texture);
        // Unlike the resolve flags, the discard does not depend on the sample count, and depth
        // must not appear in the list.
        EXPECT_EQ(std::vector<RenderSurfaceBase*>{ texture->GetColorSurface() }, device.discarded) << c.antiAliasing << " samples";
    }
}

TEST_F(ImageFilterChainTest, TheStackChainsRunBetweenTheStackTargetsAndAnswerWhereTheCameraGoesOn)
{
    Camera& first = AddCamera(0.0f);
    Camera& last = AddCamera(1.0f);
    const CameraStacks stacks = BuildForcedIntermediateStacks({ &first, &last });
    ASSERT_EQ(1u, stacks.size());
    CameraStackScope scope(first);
    CameraStackState& state = scope.GetState();
    state.InitFromStack(stacks[0], true);
    // The cases need an intermediate texture as the stack's target; it is what the filters read in
    // all three.
    ASSERT_EQ(kCameraTargetIntermediate, state.targetType);
    RenderTexture* intermediate = state.GetCurrentTarget();
    ASSERT_NE(nullptr, intermediate);
    struct Case
    {
        const char* name;
        Camera* current;
        bool opaque;
        bool throughTemporary;
        RenderTexture* answer;
    } cases[] = {
        { "opaque chain", &first, true, true, intermediate },
        { "final chain of a camera before the last", &first, false, true, intermediate },
        { "final chain of the last camera", &last, false, false, nullptr },
    };
    for (const Case& c : cases)
    {
        RecordedFilterCalls().clear();
        // The current camera decides the destination of the final chain, so the same state serves
        // all cases.
        state.SetCurrentCamera(c.current);
        const dynamic_array<ImageFilter> filters = RecordingFilters({ false });
        RenderTexture* answer = c.opaque ? ImageFilterChain::RenderOpaqueFilters(filters) : ImageFilterChain::RenderFinalFilters(filters);
        EXPECT_EQ(c.answer, answer) << c.name;
        ASSERT_EQ(1u, RecordedFilterCalls().size()) << c.name;
        EXPECT_EQ(intermediate, RecordedFilterCalls()[0].source) << c.name;
        RenderTexture* written = RecordedFilterCalls()[0].destination;
        if (c.throughTemporary)
        {
            EXPECT_NE(nullptr, written) << c.name;
            EXPECT_NE(intermediate, written) << c.name;
        }
        else
        {
            EXPECT_EQ(nullptr, written) << c.name << ": the screen";
        }
    }
}
