/*
 * Drives render textures through creation, activation, copying, resolving and release, and checks
 * both the state they report and the requests that reached the recording device. Most tests walk a
 * table of cases within one fixture, so caps, device limits and recorded calls carry over from
 * case to case unless a case sets or clears them. Expected errors are caught by a log capture
 * opened just before the call under test. Textures start without surfaces, and several tests rely
 * on SetActive to create them on first use. The last test needs no device and checks the one-slot
 * setup helper alone.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/RenderTexture/OneSlotSetup.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A null error means that Create must succeed; otherwise it is the message expected in the log.
// The sizes after are checked in both outcomes, since halving writes back to the texture.
struct CreateCase
{
    const char* name;
    int32_t width, height, dimension, maxSize, maxRenderTextureSize;
    const char* error;
    int32_t widthAfter, heightAfter;
};
}

TEST_F(RenderTextureTest, CreateValidatesTheSizeAndHalvesWhatTheDeviceRefuses)
{
    // A power-of-two size is halved until the device takes it: 4096 against a limit of 2048 needs
    // one step. With a limit of 2, 64 goes through 32, 16 and 8 to 4, stops there and fails,
    // leaving 4 by 4 behind. 300 by 200 is not halved at all, and a caps maximum below 4 is
    // refused before any halving, so those sizes stay.
    const CreateCase cases[] = {
        { "refused non-power-of-two keeps its size", 300, 200, 2, 256, 4096, "RenderTexture.Create failed: requested size is too large.", 300, 200 },
        { "halved to the limit", 4096, 4096, 2, 2048, 4096, nullptr, 2048, 2048 },
        { "halving stops at 4 and fails when it no longer shrinks", 64, 64, 2, 2, 4096, "RenderTexture.Create failed: requested size is too large.", 4, 4 },
        { "maximum below 4", 64, 64, 2, 2, 2, "RenderTexture.Create failed: maxRenderTextureSize(2) is too small", 64, 64 },
        { "cube of unequal sides", 256, 128, 4, 4096, 4096, "RenderTexture.Create failed: cube maps must be power of two and width must match height", 256, 128 },
        { "no size", 0, 16, 2, 4096, 4096, "RenderTexture.Create failed: width & height must be larger than 0", 0, 16 },
    };
    for (const CreateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderTexture* texture = Make(c.width, c.height);
        texture->SetDimension(c.dimension);
        // Awake would make a cube square; set the sides again after it.
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        // The device's limit and the caps' limit are both set for every case, as the values of the
        // case before would otherwise still hold.
        device.maxSize = c.maxSize;
        caps->maxRenderTextureSize = c.maxRenderTextureSize;
        LogCapture log;
        const bool created = texture->Create();
        EXPECT_EQ(c.error == nullptr, created);
        EXPECT_EQ(created, texture->IsCreated());
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
        }
        EXPECT_EQ(c.widthAfter, texture->GetWidth());
        EXPECT_EQ(c.heightAfter, texture->GetHeight());
    }
}

TEST_F(RenderTextureTest, SurfacesCarryTheTextureIDsAndFlagsByTheirKind)
{
    struct Case
    {
        const char* name;
        int32_t colorFormat, depthFormat, antiAliasing;
        uint32_t flags;
        bool sampledMsaa;
        // Expected: which surface carries the texture ID (0 none, 1 colour,
        // 2 resolved, 3 depth), whether depth carries the secondary ID, the
        // samples, the colour and depth surface flags.
        int32_t idCarrier;
        bool secondary;
        int32_t samples;
        uint32_t colorFlags, depthFlags;
    };
    // The ID goes to the surface that will be sampled. One sample: the colour surface, with the
    // depth buffer readable under the secondary ID. Several samples: the resolved surface, unless
    // multisampled textures can be sampled directly. Without colour it goes to depth, but a
    // multisampled depth surface gets it just with flag 0x200. A request for 8 samples ends at 4,
    // the highest count the fixture's masks offer.
    const Case cases[] = {
        { "colour", 0, 2, 1, 0x0, false, 1, true, 1, 0x0, 0x0 },
        { "colour with mips, sRGB and generated mips", 0, 2, 1, 0x7, false, 1, true, 1, 0x86, 0x0 },
        { "multisampled colour resolves", 0, 2, 4, 0x0, false, 2, false, 4, 0x0, 0x0 },
        { "multisampled colour sampled directly", 0, 2, 4, 0x0, true, 1, false, 4, 0x0, 0x0 },
        { "multisampled without resolved surface", 0, 2, 4, 0x100, false, 0, false, 4, 0x0, 0x0 },
        { "eight samples where four are common", 0, 2, 8, 0x0, false, 2, false, 4, 0x0, 0x0 },
        { "colour without depth buffer", 0, 0, 1, 0x40, false, 1, false, 1, 0x0, 0x1060 },
        { "depth-only", 1, 2, 1, 0x0, false, 3, false, 1, 0x40, 0x0 },
        { "multisampled depth-only", 1, 2, 4, 0x0, false, 0, false, 4, 0x40, 0x0 },
        { "multisampled depth-only kept as texture", 1, 2, 4, 0x200, false, 3, false, 4, 0x40, 0x0 },
        { "shadow map", 3, 2, 1, 0x0, false, 3, false, 1, 0x40, 0x8 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps->hasSampledMsaaTextures = c.sampledMsaa;
        RenderTexture* texture = Make(64, 64);
        // In the gamma colour space the sRGB request of the second case would be dropped and its
        // expected colour flags would not come out.
        ScopedActiveColorSpace linear(kLinearColorSpace);
        const RenderTextureDesc desc{ 64, 64, c.antiAliasing, 1, c.colorFormat, c.depthFormat, 2, 2, 0, c.flags };
        texture->SetRenderTextureDesc(desc);
        // Leaves this creation's requests alone in the list, so that front() below is a colour
        // request and back() the depth request.
        device.made.clear();
        ASSERT_TRUE(texture->Create());

        const TextureID id = texture->GetTextureID();
        ASSERT_NE(nullptr, texture->GetColorSurface());
        EXPECT_EQ(c.idCarrier == 1 ? id : 0u, texture->GetColorSurface()->textureID);
        EXPECT_EQ(c.idCarrier == 2, texture->GetResolvedSurface() != nullptr && texture->GetResolvedSurface()->textureID == id);
        // The resolved surface depends on samples, caps and flag 0x100, not on the format: the
        // multisampled depth-only cases have one too, although it does not carry the ID.
        EXPECT_EQ(c.antiAliasing > 1 && !c.sampledMsaa && (c.flags & 0x100) == 0, texture->GetResolvedSurface() != nullptr);
        const TextureID depthID = texture->GetDepthSurface()->textureID;
        // Three outcomes for the depth surface: the main ID, the secondary ID, or 0 when it cannot
        // be sampled.
        EXPECT_EQ(c.idCarrier == 3 ? id : (c.secondary ? texture->GetSecondaryTextureID() : 0u), depthID);
        EXPECT_EQ(c.secondary, texture->IsSecondaryTextureInUse());
        EXPECT_EQ(c.samples, texture->GetColorSurface()->samples);
        EXPECT_EQ(c.samples, texture->GetDepthSurface()->samples);
        EXPECT_EQ(c.colorFlags, device.made.front().flags);
        EXPECT_EQ(c.depthFlags, device.made.back().flags);
        if (c.colorFormat == 3)
        {
            // Format 3 ends with mode 0, while a plain colour texture stays at 2 even when 0 is
            // set, as the setter test shows.
            EXPECT_EQ(0, texture->GetShadowSamplingMode());
        }
        texture->Release();
    }
}

TEST_F(RenderTextureTest, SampleCountsEndAtOneWithoutACommonCount)
{
    // Colour offers 1 and 2 samples (0x6), depth 1 and 4 (0x12). The masks share just 0x2, so the
    // request for 8 comes down to 1, although each format alone could do more.
    caps->renderTextureSampleCounts[0] = 0x6;
    caps->depthSampleCounts[2] = 0x12;
    RenderTexture* texture = Make(64, 64);
    texture->SetAntiAliasing(8);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(1, texture->GetColorSurface()->samples);
    // With one sample there is nothing to resolve, so the ID must move to the colour surface, even
    // though anti-aliasing of 8 was asked for.
    EXPECT_EQ(nullptr, texture->GetResolvedSurface());
    EXPECT_EQ(texture->GetTextureID(), texture->GetColorSurface()->textureID);
}

TEST_F(RenderTextureTest, DepthOnlyWithoutDepthBufferGetsSixteenBits)
{
    RenderTexture* texture = Make(64, 64);
    texture->SetColorFormat(1);
    texture->SetDepthFormat(0);
    LogCapture log;
    ASSERT_TRUE(texture->Create());
    EXPECT_TRUE(log.ExpectMessage("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer.",
        kLogTypeWarning));
    // The correction is stored in the texture as well as passed to the device, so later queries
    // agree with the surface made.
    EXPECT_EQ(1, texture->GetDepthFormat());
    EXPECT_EQ(1, device.made.back().format);
}

TEST_F(RenderTextureTest, MissingSurfaceFailsAndLeavesNothing)
{
    RenderTexture* texture = Make(64, 64);
    device.failColor = true;
    LogCapture log;
    EXPECT_FALSE(texture->Create());
    EXPECT_TRUE(log.ExpectMessage("RenderTexture.Create failed", kLogTypeError));
    EXPECT_FALSE(texture->IsCreated());
    // The total must be back at 0, whatever was made before the colour surface was refused.
    EXPECT_EQ(0, device.GetRenderTextureMemory());
}

// SetActive looks up owners only while a registered texture has a resolved
// surface; failed creations and releases must leave that count right.
TEST_F(RenderTextureTest, AMultisampledTextureLeftIsResolvedAfterOthersFailedOrWereReleased)
{
    RenderTexture* failed = Make(64, 64);
    failed->SetAntiAliasing(4);
    // Makes the resolved surface succeed and the multisampled one fail. The texture then holds a
    // resolved surface that was never counted, and cleaning up must not lower the counter for it.
    device.failMultisampledColor = true;
    LogCapture log;
    EXPECT_FALSE(failed->Create());
    EXPECT_TRUE(log.ExpectMessage("RenderTexture.Create failed", kLogTypeError));
    device.failMultisampledColor = false;
    RenderTexture* released = Make(64, 64);
    released->SetAntiAliasing(4);
    ASSERT_TRUE(released->Create());
    // A normal release lowers the counter by the one that creation added.
    released->Release();

    RenderTexture* msaa = Make(64, 64);
    msaa->SetAntiAliasing(4);
    // Creates the texture on the way, which brings the counter to 1. Had the failed creation
    // lowered it to -1, it would now be 0, the owner would not be looked up and the resolve below
    // would be missing.
    RenderTexture::SetActive(msaa, 0, -1, 0, 0);
    ASSERT_NE(nullptr, msaa->GetResolvedSurface());
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    ASSERT_EQ(1u, device.resolves.size());
    EXPECT_EQ(msaa->GetResolvedSurface(), device.resolves[0].destination);
}

TEST_F(RenderTextureTest, SettersValidateAndRefuseOnceCreated)
{
    struct Case
    {
        const char* name;
        bool create;
        std::function<void(RenderTexture&)> set;
        const char* error;
        std::function<bool(const RenderTexture&)> holds;
    };
    // On a created texture the setters differ: anti-aliasing and generated mips accept the value
    // already held in silence, while width and colour format report an error even for the same
    // value. A refused value leaves the old one in place. Colour format 7 is no error but is
    // replaced by the device's default, which the recording device gives as 0.
    const Case cases[] = {
        { "invalid anti-aliasing keeps the old value", false, [](RenderTexture& t) { t.SetAntiAliasing(3); }, "Invalid antiAliasing value (must be 1, 2, 4 or 8)",
            [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; } },
        { "same anti-aliasing on a created texture", true, [](RenderTexture& t) { t.SetAntiAliasing(1); }, nullptr,
            [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; } },
        { "changed anti-aliasing on a created texture", true, [](RenderTexture& t) { t.SetAntiAliasing(4); },
            "Setting anti-aliasing of already created render texture is not supported!", [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; } },
        { "same width on a created texture", true, [](RenderTexture& t) { t.SetWidth(64); }, "Setting width of already created render texture is not supported!",
            [](const RenderTexture& t) { return t.GetWidth() == 64; } },
        { "format 7 becomes the device default", false, [](RenderTexture& t) { t.SetColorFormat(7); }, nullptr,
            [](const RenderTexture& t) { return t.GetColorFormat() == 0; } },
        { "format 26", false, [](RenderTexture& t) { t.SetColorFormat(26); }, "Invalid RenderTextureFormat!",
            [](const RenderTexture& t) { return t.GetColorFormat() == 0; } },
        { "same format on a created texture", true, [](RenderTexture& t) { t.SetColorFormat(0); },
            "Setting color format of already created render texture is not supported!", [](const RenderTexture& t) { return t.GetColorFormat() == 0; } },
        { "depth format 3", false, [](RenderTexture& t) { t.SetDepthFormat(3); }, "Invalid DepthBufferFormat!",
            [](const RenderTexture& t) { return t.GetDepthFormat() == 2; } },
        { "dimension 1", false, [](RenderTexture& t) { t.SetDimension(1); },
            "Setting unsupported RenderTexture dimension 1 (only 2D, Cube, 3D, 2DArray, CubeArray are supported)",
            [](const RenderTexture& t) { return t.GetDimension() == 2; } },
        { "mip maps on a created texture", true, [](RenderTexture& t) { t.SetMipMap(false); },
            "Setting mipmap mode of already created render texture is not supported!", [](const RenderTexture&) { return true; } },
        { "unchanged generated mips", true, [](RenderTexture& t) { t.SetGenerateMips(true); }, nullptr, [](const RenderTexture&) { return true; } },
        { "desc on a created texture", true, [](RenderTexture& t) { t.SetRenderTextureDesc(RenderTextureDesc{ 8, 8, 1, 1, 0, 2, 2, 2, 0, 0 }); },
            "Setting render texture desc of already created render texture is not supported!", [](const RenderTexture& t) { return t.GetWidth() == 64; } },
        { "depth format keeps the shadow mode of a colour texture", false, [](RenderTexture& t) { t.SetShadowSamplingMode(0); }, nullptr,
            [](const RenderTexture& t) { return t.GetShadowSamplingMode() == 2; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderTexture* texture = Make(64, 64);
        if (c.create)
        {
            ASSERT_TRUE(texture->Create());
        }
        // Opened after Create, so that the count below covers the setter alone.
        LogCapture log;
        c.set(*texture);
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
        }
        // Counting the messages also catches a second, unexpected one that ExpectMessage would not
        // notice.
        EXPECT_EQ(c.error == nullptr ? 0u : 1u, log.GetMessages().size());
        EXPECT_TRUE(c.holds(*texture));
    }
}

TEST_F(RenderTextureTest, SRGBOnlyInLinearSpaceAndNotForTheHDRDefault)
{
    // Format 2 is what the recording device names as its HDR default, so it loses sRGB even in
    // linear space; format 0 loses it just in the gamma space, written as 0 here.
    const struct
    {
        int32_t colorSpace, format;
        bool expected;
    } cases[] = { { kLinearColorSpace, 0, true }, { 0, 0, false }, { kLinearColorSpace, 2, false } };
    for (const auto& c : cases)
    {
        ScopedActiveColorSpace space(c.colorSpace);
        RenderTexture* texture = Make(64, 64);
        // The format is set first, so that the sRGB request is judged against it.
        texture->SetColorFormat(c.format);
        texture->SetSRGBReadWrite(true);
        EXPECT_EQ(c.expected, (texture->GetFlags() & RenderTexture::kFlagSRGB) != 0) << c.colorSpace << " " << c.format;
    }
}

TEST_F(RenderTextureTest, DescIsNormalisedThroughTheSetters)
{
    caps->hasMipMappedRenderTextures = false;
    RenderTexture* texture = Make(64, 64);
    LogCapture log;
    // One bad field does not stop the others. Anti-aliasing 3 is refused with an error, yet the
    // size is taken, format 7 becomes the default 0, and of the flags just 0x200 is left.
    texture->SetRenderTextureDesc(RenderTextureDesc{ 32, 16, 3, 1, 7, 1, 2, 2, 0, 0x201 | RenderTexture::kFlagSRGB });
    EXPECT_TRUE(log.ExpectMessage("Invalid antiAliasing value (must be 1, 2, 4 or 8)", kLogTypeError));
    EXPECT_EQ(32, texture->GetWidth());
    EXPECT_EQ(16, texture->GetHeight());
    EXPECT_EQ(0, texture->GetColorFormat());
    // Mips are refused by the caps and sRGB by the gamma colour space.
    EXPECT_EQ(0x200u, texture->GetFlags());
    // The texel size has to follow the new width of 32, not the 64 the texture was made with.
    EXPECT_FLOAT_EQ(1.0f / 32.0f, texture->GetTexelSize().x);
}

TEST_F(RenderTextureTest, MemoryIsCountedAndTheDeviceTotalFollowsIt)
{
    RenderTexture* texture = Make(256, 256);
    // 256 * 256 pixels at 4 bytes are 262144 for colour, and the depth buffer takes as much again.
    EXPECT_EQ(524288, texture->GetMemoryUsage());
    texture->SetMipMap(true);
    // Mips add a third to colour alone: 262144 * 4 / 3 is 349525 rounded down, plus 262144 for
    // depth, which has no mips. Adding up the real levels would give 349524, so the figure is an
    // estimate.
    EXPECT_EQ(611669, texture->GetMemoryUsage());
    caps->hasMipMappedRenderTextures = false;
    // The usage is worked out from the caps at each call; the texture still asks for mips.
    EXPECT_EQ(524288, texture->GetMemoryUsage());
    caps->hasMipMappedRenderTextures = true;

    RenderTexture* cube = Make(64, 64);
    cube->SetDimension(4);
    cube->SetAntiAliasing(2);
    // Colour counts six faces and depth one, and both are doubled for two samples: (98304 + 16384)
    // * 2 = 229376.
    EXPECT_EQ((64 * 64 * 4 * 6 + 64 * 64 * 4) * 2, cube->GetMemoryUsage());

    ASSERT_TRUE(texture->Create());
    // Creation adds the texture's own figure to the device total and release takes the same off
    // again, so the caps must not change in between.
    EXPECT_EQ(611669, device.GetRenderTextureMemory());
    texture->Release();
    EXPECT_EQ(0, device.GetRenderTextureMemory());
}

TEST_F(RenderTextureTest, AwakeAfterLoadMakesLoadedValuesUsable)
{
    // A record with unusable values: no width, a negative height and a volume depth of 0, for a
    // cube (dimension 4).
    RenderTextureDesc desc{ 0, -3, 16, 0, 0, 2, 4, 2, 0, 0x1 };
    RenderTexture* cube = Make();
    cube->SetRenderTextureDesc(desc);
    cube->SetWidth(32);
    cube->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The height of a cube is taken from its width, so -3 becomes 32.
    EXPECT_EQ(32, cube->GetHeight());
    EXPECT_EQ(1, cube->GetVolumeDepth());

    RenderTexture* repeat = Make(100, 64);
    repeat->SetWrapMode(0);
    repeat->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // A width of 100 is not a power of two, for which awake replaces wrap mode 0 by 1.
    EXPECT_EQ(1, repeat->GetWrapMode());

    RenderTexture* depth = Make(64, 64);
    depth->SetMipMap(true);
    depth->SetColorFormat(3);
    depth->SetWrapMode(0);
    depth->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Here both sides are powers of two, so it is format 3 that takes away the mips, wrap mode 0
    // and anisotropic filtering.
    EXPECT_EQ(0u, depth->GetFlags() & RenderTexture::kFlagMipMap);
    EXPECT_EQ(1, depth->GetWrapMode());
    EXPECT_EQ(1, depth->GetMipmapCount());
    EXPECT_EQ(0, depth->GetAnisoLevel());
    // The texture was awake and at the head already; awaking it again must leave it there.
    EXPECT_EQ(depth, RenderTexture::GetListHead());
}

TEST_F(RenderTextureTest, SetActiveBuildsTheSetupAndResolvesWhatItLeaves)
{
    RenderTexture* msaa = Make(64, 32);
    msaa->SetAntiAliasing(4);
    RenderTexture* mipped = Make(64, 32);
    mipped->SetMipMap(true);
    ASSERT_TRUE(RenderTexture::SetActive(msaa, 0, -1, 0, 0));
    EXPECT_EQ(msaa, RenderTexture::GetActive(0));
    // Set by hand to see that the next setup using these surfaces receives them.
    msaa->GetColorSurface()->loadAction = 1;
    msaa->GetDepthSurface()->storeAction = 1;

    // Leaving the multisampled texture resolves it; the mip is clamped to the
    // chain; load actions of 0x4 and 0x8; the viewport of the mip.
    RenderTexture::SetActive(mipped, 9, 3, 2, 0x4 | 0x8 | 0x2 | 0x10);
    const RenderTargetSetup& setup = device.setups.back();
    EXPECT_EQ(6, setup.mipLevel);
    EXPECT_EQ(3, setup.cubeFace);
    EXPECT_EQ(2, setup.depthSlice);
    // Flags 0x2, 0x8 and 0x10 arrive in the setup, 0x4 does not, and 0x1 is added.
    EXPECT_EQ(0x10u | 0x1u | 0x2u | 0x8u, setup.flags);
    EXPECT_EQ(2, setup.colorLoadAction[0]);
    EXPECT_EQ(2, setup.depthLoadAction);
    ASSERT_EQ(1u, device.resolves.size());
    EXPECT_EQ(msaa->GetColorSurface(), device.resolves[0].source);
    EXPECT_EQ(msaa->GetResolvedSurface(), device.resolves[0].destination);
    EXPECT_EQ(1, device.viewports.back().width);
    EXPECT_EQ(1, device.viewports.back().height);
    EXPECT_TRUE(device.flips.back());

    // Pending actions are handed over once, then reset.
    RenderTexture::SetActive(msaa, 0, -1, 0, 0x20 | 0x1);
    EXPECT_EQ(1, device.setups.back().colorLoadAction[0]);
    EXPECT_EQ(1, device.setups.back().depthStoreAction);
    // Were the action not reset, the surface would hand it over again at each later activation.
    EXPECT_EQ(0, msaa->GetColorSurface()->loadAction);
    EXPECT_EQ(2u, device.viewports.size());
    // The multisampled texture is left here, but flag 0x20 keeps the number of resolves at one.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0x20);
    EXPECT_EQ(1u, device.resolves.size());
    // The back buffer gets an empty viewport rectangle and no flip.
    EXPECT_EQ(0, device.viewports.back().width);
    EXPECT_FALSE(device.flips.back());
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));

    // Where render textures are top-down, they need no projection flip, so a texture is now
    // treated like the back buffer.
    caps->usesTopDownRenderTextures = true;
    RenderTexture::SetActive(mipped, 0, -1, 0, 0);
    EXPECT_FALSE(device.flips.back());
    EXPECT_EQ((RectInt{ 0, 0, 64, 32 }).width, device.viewports.back().width);

    // The clamp's lower end: a negative level becomes level 0.
    RenderTexture::SetActive(mipped, -3, -1, 0, 0);
    EXPECT_EQ(0, device.setups.back().mipLevel);
    EXPECT_EQ(64, device.viewports.back().width);
}

TEST_F(RenderTextureTest, TextureThatCannotBeCreatedFallsBackToTheBackBuffer)
{
    RenderTexture* texture = Make(300, 200);
    // 300 by 200 is not a power of two, so it is refused at once and not halved to fit 128.
    device.maxSize = 128;
    LogCapture log(LogCapture::kAllowErrors);
    // Still true: the call succeeded in making a target active, though it is the back buffer and
    // not the texture asked for.
    EXPECT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(nullptr, device.setups.back().color[0]);
    EXPECT_FALSE(device.flips.back());
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLeavesTheBackBufferActive)
{
    RenderTexture* texture = Make(64, 64);
    RenderTexture* other = Make(64, 64);
    RenderTexture::SetActive(texture, 0, -1, 0, 0);
    ASSERT_TRUE(other->Create());
    // Releasing a texture that is not active must not disturb the active one; the error expected
    // below shows that it still was.
    other->Release();
    LogCapture log;
    texture->Release();
    EXPECT_TRUE(log.ExpectMessage("Releasing render texture that is set to be RenderTexture.active!", kLogTypeError));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_FALSE(texture->IsCreated());
    // The surface is gone by now, but its address serves merely as a key and is not followed. A
    // stale entry in the map would return the released texture.
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(device.setups.front().color[0]));
}

TEST_F(RenderTextureTest, ReleaseAllAndTheDeviceHooksReachEveryTexture)
{
    RenderTexture* first = Make(64, 64);
    RenderTexture* second = Make(32, 32);
    RenderTexture* unused = Make(16, 16);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    ASSERT_NE(nullptr, GetGfxDeviceHooks().recreateAllRenderTextures);
    device.made.clear();
    GetGfxDeviceHooks().recreateAllRenderTextures();
    // Two textures with one colour and one depth surface each. The third was never created and
    // must not add to the list.
    EXPECT_EQ(4u, device.made.size());
    EXPECT_TRUE(first->IsCreated());
    EXPECT_TRUE(second->IsCreated());
    EXPECT_FALSE(unused->IsCreated());
    // The new surfaces have to be in the map, not just the ones from before.
    EXPECT_EQ(first, RenderTexture::FindBySurface(first->GetDepthSurface()));
    // Unlike the recreate hook, this leaves every texture without surfaces.
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(first->IsCreated());
    EXPECT_FALSE(second->IsCreated());
    EXPECT_EQ(0, device.GetRenderTextureMemory());
}

TEST_F(RenderTextureTest, ClippedRectanglesAreCopiedIntoTheTexture)
{
    struct Case
    {
        RectInt rect;
        bool copied;
        RectInt expected;
    };
    // In the first case 10 of the 30 columns lie left of the target, leaving 20 from column 0. In
    // the last the rectangle ends at row -20, so nothing is left and no copy may be made.
    const Case cases[] = {
        { { -10, 4, 30, 8 }, true, { 0, 4, 20, 8 } },
        // The corner is in the target: a rectangle starting at 60 keeps its
        // width, a longer one is cut to the texture's.
        { { 60, 0, 10, 10 }, true, { 60, 0, 10, 10 } },
        { { 32, 8, 100, 10 }, true, { 32, 8, 64, 10 } },
        { { 0, -40, 10, 20 }, false, {} },
    };
    RenderTexture* texture = Make(64, 64);
    for (const Case& c : cases)
    {
        device.copies.clear();
        texture->CopyActiveTargetToTexture(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        ASSERT_EQ(c.copied ? 1u : 0u, device.copies.size()) << c.rect.x << ", " << c.rect.y;
        if (!c.copied)
            continue;
        const RectInt& source = device.copies[0].source;
        EXPECT_EQ(c.expected.x, source.x);
        EXPECT_EQ(c.expected.y, source.y);
        EXPECT_EQ(c.expected.width, source.width);
        EXPECT_EQ(c.expected.height, source.height);
        EXPECT_EQ(texture->GetColorSurface(), device.copies[0].destination);
    }
    // One for each of the three cases that copied; the rectangle clipped away does not count.
    EXPECT_EQ(3, device.GetFrameStats().counters.targetCopies);

    // A multisampled texture copies into its resolved surface; one the device
    // gave a single sample into its colour surface, which carries the texture.
    RenderTexture* msaa = Make(64, 64);
    msaa->SetAntiAliasing(4);
    // Mask 0x2 offers a single sample. The texture is created while it holds, and the mask is put
    // back before the other one gets its surfaces in the copy below, with four samples.
    caps->renderTextureSampleCounts[0] = 0x2;
    RenderTexture* single = Make(64, 64);
    single->SetAntiAliasing(4);
    ASSERT_TRUE(single->Create());
    caps->renderTextureSampleCounts[0] = 0x16;
    device.copies.clear();
    msaa->CopyActiveTargetToTexture(0, 0, 8, 8);
    single->CopyActiveTargetToTexture(0, 0, 8, 8);
    ASSERT_EQ(2u, device.copies.size());
    EXPECT_EQ(msaa->GetResolvedSurface(), device.copies[0].destination);
    EXPECT_EQ(single->GetColorSurface(), device.copies[1].destination);
}

TEST_F(RenderTextureTest, DiscardAndResolveReachTheirSurfaces)
{
    RenderTexture* msaa = Make(64, 64);
    msaa->SetAntiAliasing(2);
    msaa->DiscardContents();
    // Without surfaces there is nothing to discard, and discarding must not create them.
    EXPECT_TRUE(device.discarded.empty());
    ASSERT_TRUE(msaa->Create());
    msaa->DiscardContents(true, false);
    // Colour covers both the multisampled surface and its resolved one, in this order; depth is
    // left out.
    EXPECT_EQ((std::vector<RenderSurfaceBase*>{ msaa->GetColorSurface(), msaa->GetResolvedSurface() }), device.discarded);
    msaa->DiscardContents(false, true);
    EXPECT_EQ(msaa->GetDepthSurface(), device.discarded.back());

    RenderTexture* target = Make(64, 64);
    msaa->ResolveAntiAliasedSurface(target);
    // A destination without surfaces is skipped and not created on demand.
    EXPECT_TRUE(device.resolves.empty());
    ASSERT_TRUE(target->Create());
    msaa->ResolveAntiAliasedSurface(target);
    ASSERT_EQ(1u, device.resolves.size());
    // The resolve goes to the given texture's colour surface, not to the source's own resolved
    // surface.
    EXPECT_EQ(target->GetColorSurface(), device.resolves[0].destination);
}

TEST_F(RenderTextureTest, SettingsReachBothIDsWithTheFormatsRestrictions)
{
    caps->hasHalfFloatFiltering = false;
    const struct
    {
        int32_t colorFormat, depthFormat;
        uint32_t flags;
        int32_t filter, aniso;
        bool secondary;
    } cases[] = {
        { 0, 0, 0x0, 2, 4, false }, // nothing restricts
        { 0, 2, 0x0, 2, 0, true },  // a sampled depth surface
        { 2, 0, 0x0, 0, 4, false }, // half float without filtering
        { 0, 0, 0x8, 2, 0, false }, // eye texture
        { 1, 2, 0x0, 0, 0, false }, // depth-only
    };
    // Each case asks for filter 2 and anisotropy 4, so any other expected value is a restriction.
    // A sampled depth buffer takes away anisotropy but keeps the filter; depth-only loses both.
    for (const auto& c : cases)
    {
        RenderTexture* texture = Make(64, 64);
        texture->SetRenderTextureDesc(RenderTextureDesc{ 64, 64, 1, 1, c.colorFormat, c.depthFormat, 2, 2, 0, c.flags });
        texture->SetFilterMode(2);
        texture->SetAnisoLevel(4);
        // Drops whatever the setters sent, so the entries below come from Create.
        device.samplers.clear();
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(c.filter, texture->GetFilterMode()) << c.colorFormat;
        EXPECT_EQ(c.aniso, texture->GetAnisoLevel()) << c.colorFormat;
        // The settings are sent once per ID in use, the main one first, and both must agree on the
        // filter.
        ASSERT_EQ(c.secondary ? 2u : 1u, device.samplers.size());
        EXPECT_EQ(texture->GetTextureID(), device.samplers[0].first);
        if (c.secondary)
        {
            EXPECT_EQ(texture->GetSecondaryTextureID(), device.samplers[1].first);
            EXPECT_EQ(device.samplers[0].second.filter, device.samplers[1].second.filter);
        }
    }
}

// Over a record full of stale bytes, the one-slot setup leaves what a
// value-initialised record with one colour slot holds, field by field.
TEST(OneSlotSetup, ClearsEveryFieldButTheColourCount)
{
    RenderTargetSetup setup;
    // Any field the helper fails to write keeps 0xA5 bytes and differs from the expected record.
    memset(&setup, 0xA5, sizeof(setup));
    SetOneSlotSetup(setup);
    RenderTargetSetup expected{};
    expected.colorCount = 1;
    // Compared field by field because padding between fields may keep the stale bytes. All slots
    // are checked, also those past the one in use.
    for (int slot = 0; slot < kMaxColorRenderTargets; ++slot)
    {
        EXPECT_EQ(expected.color[slot], setup.color[slot]) << slot;
        EXPECT_EQ(expected.colorLoadAction[slot], setup.colorLoadAction[slot]) << slot;
        EXPECT_EQ(expected.colorStoreAction[slot], setup.colorStoreAction[slot]) << slot;
    }
    EXPECT_EQ(expected.depth, setup.depth);
    EXPECT_EQ(expected.colorCount, setup.colorCount);
    EXPECT_EQ(expected.mipLevel, setup.mipLevel);
    EXPECT_EQ(expected.cubeFace, setup.cubeFace);
    EXPECT_EQ(expected.depthSlice, setup.depthSlice);
    EXPECT_EQ(expected.flags, setup.flags);
    EXPECT_EQ(expected.depthLoadAction, setup.depthLoadAction);
    EXPECT_EQ(expected.depthStoreAction, setup.depthStoreAction);
}
