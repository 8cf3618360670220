// The temporary render-texture pool, stereo pairs and the lower-resolution
// blit texture.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Targets/StereoRenderTexture.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Read through a plain function pointer, so the value lives outside the fixture and a test can
// switch it between requests.
int32_t s_PoolTestColorSpace = kLinearColorSpace;
int32_t PoolTestColorSpace()
{
    return s_PoolTestColorSpace;
}

// Sets up capabilities under which the requests in these tests can be created, installs the
// switchable colour space and empties the shared pool after each test.
class TempBufferTest : public CameraTest
{
protected:
    TempBufferTest()
    {
        caps->maxRenderTextureSize = 4096;
        caps->npotRenderTextureSupport = 2;
        caps->hasRenderToCubemap = caps->has2DArrayTextures = caps->hasMsaaRenderTargets = true;
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        {
            caps->supportsRenderTextureFormat[format] = caps->supportsRandomWriteFormat[format] = 1;
            caps->renderTextureSampleCounts[format] = caps->renderTextureSampleCountsSRGB[format] = 0x16;
        }
        for (uint32_t& counts : caps->depthSampleCounts)
            counts = 0x16;
        Texture::TextureIdMap::Initialize();
        // The variable outlives a fixture, so it is set again here; otherwise a test that switched
        // to gamma space would affect the next one.
        s_PoolTestColorSpace = kLinearColorSpace;
        SetActiveColorSpaceProvider(&PoolTestColorSpace);
    }
    ~TempBufferTest() override
    {
        // The pool is reached through a global, and several tests end with textures still in use.
        // The destructor body runs before the members are destroyed, so the capability and device
        // objects still exist during this cleanup.
        Pool().Cleanup();
        SetActiveColorSpaceProvider(nullptr);
    }

    // Dereferences without a check, so the pool must have been initialized before the test body
    // runs.
    static RenderBufferManager& Pool() { return *GetRenderBufferManager(); }
    // The default readWrite of 0 asks for sRGB, which the linear colour space set by the fixture
    // can keep.
    static RenderTexture* Get(int32_t width, int32_t height, int32_t requestFlags = 0, int32_t readWrite = 0, int32_t antiAliasing = 1)
    {
        return Pool().GetTempBuffer(width, height, 0, RenderTexture::kFormatDefault, requestFlags, readWrite, 0, antiAliasing);
    }
    // A camera whose pixel viewport is 1024 x 768, rendering.
    void RenderWith1024By768()
    {
        m_Screen.width = 1024;
        m_Screen.height = 768;
        GetRenderManager().SetCurrentCamera(&AddCamera(), nullptr);
    }

    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;
};

TEST_F(TempBufferTest, ScreenRelativeSizesAndRefusals)
{
    // An expected width of 0 marks a request that must be refused. In the mixed row, 256 x 0
    // counts as screen-relative because one side is below 1, so both sides come from the viewport.
    const struct
    {
        const char* name;
        bool camera;
        int32_t width, height, requestFlags, antiAliasing;
        int32_t expectedWidth, expectedHeight;
    } rows[] = {
        { "full camera size", true, 0, 0, 0, 1, 1024, 768 },
        { "half", true, -2, -2, 0, 1, 512, 384 },
        { "one side relative replaces both", true, 256, 0, 0, 1, 1024, 768 },
        { "no camera", false, 0, 0, 0, 1, 0, 0 },
        { "relative cube", true, 0, 0, kTempBufferCube, 1, 0, 0 },
        { "cube not a power of two", true, 300, 300, kTempBufferCube, 1, 0, 0 },
        { "cube not square", true, 256, 128, kTempBufferCube, 1, 0, 0 },
        { "anti-aliasing 3", true, 64, 64, 0, 3, 0, 0 },
        { "anti-aliasing 16", true, 64, 64, 0, 16, 0, 0 },
        { "cube", true, 256, 256, kTempBufferCube, 1, 256, 256 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        // The camera is cleared explicitly in the other case, since the one set by an earlier row
        // would still be current.
        if (row.camera)
            RenderWith1024By768();
        else
            GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        // CreateTexture raises this count before it produces anything, so an unchanged count shows
        // that the refusal came before creation was tried.
        const int32_t created = Pool().GetCreatedCount();
        RenderTexture* texture = Get(row.width, row.height, row.requestFlags, 0, row.antiAliasing);
        if (row.expectedWidth == 0)
        {
            EXPECT_EQ(nullptr, texture);
            EXPECT_EQ(created, Pool().GetCreatedCount());
        }
        else
        {
            ASSERT_NE(nullptr, texture);
            EXPECT_EQ(row.expectedWidth, texture->GetWidth());
            EXPECT_EQ(row.expectedHeight, texture->GetHeight());
            Pool().ReleaseTempBuffer(texture);
        }
        // Refusals return null silently, so the log must stay empty for them as well as for
        // successful rows.
        EXPECT_TRUE(log.GetMessages().empty());
    }
}

TEST_F(TempBufferTest, RequestsNameCreateAndReuse)
{
    RenderTexture* first = Get(256, 256);
    RenderTexture* second = Get(256, 256);
    ASSERT_NE(nullptr, first);
    // The first texture is still in use when the second is requested, so an equal description must
    // not share it.
    ASSERT_NE(first, second);
    // Cleanup does not reset the creation count, so these numbers rely on the pool being new for
    // this test.
    EXPECT_EQ(std::string("TempBuffer 1 256x256"), first->GetName());
    EXPECT_EQ(std::string("TempBuffer 2 256x256"), second->GetName());
    EXPECT_EQ(61u, first->GetHideFlags());
    EXPECT_TRUE(first->IsCreated());
    // All three settings are moved away from what the pool applies, so the checks after reuse can
    // tell a reset from leftovers: filter 0 becomes 1, wrap 0 becomes 1 and anisotropy 4 becomes
    // 0.
    first->SetFilterMode(0);
    first->SetWrapMode(0);
    first->SetAnisoLevel(4);
    Pool().ReleaseTempBuffer(first);
    EXPECT_EQ(first, Get(256, 256));
    EXPECT_EQ(1, first->GetFilterMode());
    EXPECT_EQ(1, first->GetWrapMode());
    EXPECT_EQ(0, first->GetAnisoLevel());
    // Three requests were served by two creations.
    EXPECT_EQ(2, Pool().GetCreatedCount());
    // Deferred creation makes no surfaces yet.
    EXPECT_FALSE(Get(128, 128, kTempBufferDeferredCreation)->IsCreated());
}

TEST_F(TempBufferTest, WhatSplitsThePool)
{
    // The first description is created and released, then the second is requested; shared says
    // whether the same texture must come back. In the positional values the fifth is the colour
    // format, the sixth the depth format, the eighth the shadow sampling mode, the tenth the flags
    // and the eleventh the stereo usage, which is zero when left out.
    const struct
    {
        const char* name;
        bool linearSpace;
        RenderTextureDesc first;
        RenderTextureDesc second;
        bool shared;
    } rows[] = {
        { "mip flag", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x4 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x5 }, true },
        { "shadow sampling", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, { 64, 64, 1, 1, 7, 0, 2, 0, 0, 0 }, true },
        { "sRGB", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x4 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, false },
        { "sRGB in gamma space", false, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x4 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, true },
        { "sRGB of the default HDR format", true, { 64, 64, 1, 1, 9, 0, 2, 2, 0, 0x4 }, { 64, 64, 1, 1, 9, 0, 2, 2, 0, 0 }, true },
        { "random write", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x10 }, false },
        { "bit 6", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x40 }, false },
        { "bit 8", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0x100 }, false },
        { "depth format", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0 }, { 64, 64, 1, 1, 7, 2, 2, 2, 0, 0 }, false },
        { "stereo usage", true, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0, 0 }, { 64, 64, 1, 1, 7, 0, 2, 2, 0, 0, 1 }, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set before both requests, because the sRGB bit is resolved anew for each one. In gamma
        // space 0x4 is cleared to 0, and the two descriptions become equal.
        s_PoolTestColorSpace = row.linearSpace ? kLinearColorSpace : 0;
        // The pool writes into the description it is given, so the const row is copied first.
        RenderTextureDesc first = row.first;
        RenderTexture* texture = Pool().GetTempBufferFromDesc(first);
        ASSERT_NE(nullptr, texture);
        Pool().ReleaseTempBuffer(texture);
        RenderTextureDesc second = row.second;
        RenderTexture* again = Pool().GetTempBufferFromDesc(second);
        EXPECT_EQ(row.shared, again == texture);
        // The colour format keeps the request's placeholder.
        EXPECT_EQ(row.second.colorFormat, second.colorFormat);
        Pool().ReleaseTempBuffer(again);
        // One pass gives the released entries age 1, which exceeds 0, so the next row starts with
        // an empty free list.
        Pool().GarbageCollect(0);
    }
}

TEST_F(TempBufferTest, FreeTexturesAgeOut)
{
    RenderTexture* texture = Get(32, 32);
    // Kept because the pointer must not be used once the texture is destroyed; the lookup by ID
    // shows whether it still exists.
    const int32_t id = texture->GetInstanceID();
    Pool().ReleaseTempBuffer(texture);
    // Fifteen passes bring the age to exactly 15, which is not greater than the limit. The pass
    // after the check makes it 16 and destroys the texture.
    for (int pass = 0; pass < 15; ++pass)
        Pool().GarbageCollect(15);
    EXPECT_NE(nullptr, InstanceIDToObject(id));
    Pool().GarbageCollect(15);
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
    EXPECT_EQ(0u, Pool().GetFreeCount());

    RenderTexture* a = Get(16, 16);
    RenderTexture* b = Get(16, 8);
    RenderTexture* held = Get(8, 8);
    const int32_t ids[] = { a->GetInstanceID(), b->GetInstanceID() };
    Pool().ReleaseTempBuffer(a);
    Pool().ReleaseTempBuffer(b);
    // Two neighbouring entries expire in one pass, which checks that the loop goes on correctly
    // from the iterator erase returns. The held texture is not on the free list and must survive.
    Pool().GarbageCollect(0);
    for (int32_t each : ids)
        EXPECT_EQ(nullptr, InstanceIDToObject(each));
    EXPECT_EQ(held, InstanceIDToObject(held->GetInstanceID()));
    // Unlike the ageing pass, this also takes the texture still in use.
    Pool().Cleanup();
    EXPECT_EQ(0u, Pool().GetInUseCount());
}

TEST_F(TempBufferTest, AFreeTextureDestroyedElsewhereIsSkippedAndDropped)
{
    RenderTexture* texture = Get(32, 32);
    Pool().ReleaseTempBuffer(texture);
    // Destroyed behind the pool's back, so the free entry remains with an ID that no longer
    // resolves.
    DestroySingleObject(texture);
    RenderTexture* fresh = Get(32, 32);
    // Number 2 proves a new creation: the stale entry matches by description but was skipped.
    EXPECT_EQ(std::string("TempBuffer 2 32x32"), fresh->GetName());
    // The sixteenth pass takes the stale entry past the limit of 15. It must be dropped even
    // though there is no texture left to destroy.
    for (int pass = 0; pass < 16; ++pass)
        Pool().GarbageCollect(15);
    EXPECT_EQ(0u, Pool().GetFreeCount());
}

TEST_F(TempBufferTest, ReleasingWhatThePoolDidNotHandOut)
{
    RenderTexture* foreign = ProduceForTest<RenderTexture>();
    foreign->Reset();
    RenderTexture* pooled = Get(8, 8);
    Pool().ReleaseTempBuffer(nullptr);
    // This release is valid and moves the texture to the free list; the null release before it is
    // ignored.
    Pool().ReleaseTempBuffer(pooled);
    {
        LogCapture log;
        Pool().ReleaseTempBuffer(foreign);
        // Fails like the foreign texture, because the pool no longer lists this one as in use.
        Pool().ReleaseTempBuffer(pooled);
        EXPECT_TRUE(log.ExpectMessage("Attempting to release RenderTexture that were not gotten as a temp buffer", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("Attempting to release RenderTexture that were not gotten as a temp buffer", kLogTypeError));
    }
    // Still one entry after the repeated release. A second entry for the same ID could hand one
    // texture to two users.
    EXPECT_EQ(1u, Pool().GetFreeCount());
    EXPECT_EQ(0u, Pool().GetInUseCount());
    // The pool never took this texture over, so the test destroys it itself.
    DestroySingleObject(foreign);
}

TEST_F(TempBufferTest, StereoPairs)
{
    // The descriptions differ only in stereo usage, which is left out here and therefore zero.
    // Zero gives one texture shared by both eyes, and 1 gives each eye its own.
    RenderTextureDesc mono{ 32, 32, 1, 1, 7, 0, 2, 2, 0, 0 };
    RenderTextureDesc both{ 32, 32, 1, 1, 7, 0, 2, 2, 0, 0, 1 };
    {
        StereoRenderTexture pair;
        pair.Allocate(mono);
        EXPECT_FALSE(pair.IsEmpty());
        EXPECT_EQ(pair.GetEye(0), pair.GetEye(1));
        {
            LogCapture log;
            // Allocating over a live pair only reports an error: the eyes stay equal, although
            // this description would have given two textures.
            pair.Allocate(both);
            EXPECT_TRUE(log.ExpectMessage("StereoRenderTexture already allocated.", kLogTypeError));
        }
        EXPECT_EQ(pair.GetEye(0), pair.GetEye(1));
        pair.Release();
        EXPECT_TRUE(pair.IsEmpty());
        {
            LogCapture log;
            pair.Release();
            EXPECT_TRUE(log.ExpectMessage("Can't release a temp StereoRenderTexture that is not allocated.", kLogTypeError));
        }
        pair.Allocate(both);
        EXPECT_NE(pair.GetEye(0), pair.GetEye(1));
        // Only the two eye textures count; the mono texture went back to the free list on Release.
        EXPECT_EQ(2u, Pool().GetInUseCount());
    }
    // The destructor gave the allocated pair back.
    EXPECT_EQ(0u, Pool().GetInUseCount());
}

TEST_F(CameraTest, TheLowerResolutionBlitTextureIsMadeOnce)
{
    LowerResBlitTexture* texture = m_Screen.GetLowerResBlitTexture();
    ASSERT_NE(nullptr, texture);
    // The second request must return the same object and not make another.
    EXPECT_EQ(texture, m_Screen.GetLowerResBlitTexture());
    EXPECT_EQ(61u, texture->GetHideFlags());
    DestroySingleObject(texture);
}
}

// The null device has no API objects, so its surface records are the common
// part alone; the pool makes and destroys a texture's surfaces on it.
TEST_F(TempBufferTest, OnTheNullDeviceAPooledTexturesSurfacesAreMadeAndFreed)
{
    // Remembered so that the earlier device can be put back at the end of the test.
    GfxDevice* previous = GetGfxDeviceUnchecked();
    RecordingGfxDevice null;
    SetGfxDevice(&null);
    RenderTexture* texture = Get(64, 64);
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, texture->GetColorSurface());
    EXPECT_EQ(64, texture->GetColorSurface()->width);
    EXPECT_TRUE(texture->GetColorSurface()->colorSurface);
    Pool().ReleaseTempBuffer(texture);
    // Runs while the local device is still installed, so the surfaces are destroyed on the device
    // that made them and the calls can be counted there.
    Pool().Cleanup();
    EXPECT_EQ(2, null.CountCalls("DestroySurfaceObjects"));
    // The local device dies with this scope, and the fixture's own cleanup still follows, so the
    // global pointer must not keep referring to it.
    SetGfxDevice(previous);
}
