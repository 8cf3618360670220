/*
 * Drives the framebuffer manager through render target setups, clears and surface destruction,
 * then compares its cache and bindings with what GL reports. Setting a target leaves it pending
 * and the next Clear binds it, so tests that query GL state for a target clear first. Cached
 * framebuffers belong to a GL context, which the two-context test relies on when it switches
 * contexts between steps. The key test at the end needs no device and checks only how framebuffer
 * keys are ordered.
 */
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Tests/Support/LogSink.h"

namespace
{
class FramebufferManagerTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        // Emptied after the device exists, so a test starts without calls recorded while it was
        // being created.
        s_Calls.clear();
    }

    FramebufferManagerGLES& Manager() { return GetActiveFramebufferManager(*device); }

    // Each call takes a new texture ID, so two surfaces with equal parameters are still different
    // targets and need different framebuffers.
    RenderSurfaceBase* MakeColor(uint32_t flags = 0)
    {
        return device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, flags);
    }

    // The mip level is written after InitRenderTargetSetup, so it replaces whatever that call
    // stored there.
    void SetTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth = nullptr, int32_t mip = 0)
    {
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, color, depth);
        setup.mipLevel = mip;
        SetRenderTargets(*device, setup);
    }
};

TEST_F(FramebufferManagerTest, EqualSetupsShareOneFramebufferAndTargetsBindOnlyWhenUsed)
{
    RenderSurfaceBase* targets[3] = { MakeColor(), MakeColor(), MakeColor() };
    // The cache may already hold entries at this point, so the test compares against this count
    // instead of a fixed number.
    const size_t cached = Manager().GetCachedFramebufferCount();
    device->GetFrameStats().ResetCounters();
    SetTarget(targets[0]);
    SetTarget(targets[0]);
    EXPECT_EQ(cached + 1, Manager().GetCachedFramebufferCount());
    EXPECT_EQ(1, device->GetFrameStats().counters.renderTargetChanges);

    // Warms the cache with all three targets and ends on targets[0], so the two switches counted
    // below both lead away from the bound framebuffer.
    for (RenderSurfaceBase* target : { targets[1], targets[2], targets[0] })
    {
        SetTarget(target);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    }
    // Counting starts here. targets[1] is replaced before anything draws to it, so two SetTarget
    // calls and one Clear must give one bind, that of targets[2].
    COUNT_CALLS(device->GetFunctionTable(), glBindFramebuffer, 0, true);
    SetTarget(targets[1]);
    SetTarget(targets[2]);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(1, CountOf("glBindFramebuffer"));
    // targets[2] is still the current target. Destroying a current target logs an error, as
    // DestroyingThePendingTargetFallsBackToTheBackBuffer expects, so a new frame is begun first.
    device->BeginFrame();
    for (RenderSurfaceBase* target : targets)
        device->DestroyRenderSurface(target);
}

TEST_F(FramebufferManagerTest, ADepthOnlyTargetDrawsToNoColorBufferUnderTheWorkaround)
{
    GetGraphicsCaps().gles.desktopDepthWorkaround = true;
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 2, 0);
    // Fills the colour slot with a surface that has no image but carries the same 64 by 64 size as
    // the depth surface.
    RenderSurfaceBase* none = device->AllocateSurfaceRecord(true);
    InitNoneSurface(static_cast<RenderSurfaceGLES&>(*none), true, 64, 64);
    SetTarget(none, depth);
    device->Clear(kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Starts at -1, which differs from GL_NONE (0), so a query that writes nothing cannot pass.
    GLint drawBuffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    EXPECT_EQ(GL_NONE, drawBuffer);
    EXPECT_EQ(GL_FRAMEBUFFER_COMPLETE, glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
    device->DestroyRenderSurface(none);
    device->DestroyRenderSurface(depth);
}

TEST_F(FramebufferManagerTest, MipLevelsNeedTheCapabilityElseLevelZeroIsUsed)
{
    RenderSurfaceBase* color = MakeColor(0x2);
    GetGraphicsCaps().gles.hasFboRenderMipmap = false;
    // Opened before SetTarget, because asking for mip 1 is what raises the warning.
    LogCapture log;
    SetTarget(color, nullptr, 1);
    log.ExpectMessage("Warning: Rendering to mipmap levels other than zero is not supported on this device", kLogTypeWarning);
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    // Asked only after the Clear has bound the framebuffer. The -1 start means that the expected 0
    // has to come from GL.
    GLint level = -1;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
    EXPECT_EQ(0, level);
    device->BeginFrame();
    device->DestroyRenderSurface(color);
}

TEST_F(FramebufferManagerTest, DestroyingThePendingTargetFallsBackToTheBackBuffer)
{
    RenderSurfaceBase* color = MakeColor();
    SetTarget(color);
    LogCapture log;
    // No Clear has run since SetTarget, so the surface is destroyed while it is merely pending.
    device->DestroyRenderSurface(color);
    log.ExpectMessage("RenderTexture warning: Destroying active render texture. Switching to main context.", kLogTypeError);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    EXPECT_EQ(Manager().GetDefaultFramebuffer().name, Manager().GetBoundFramebuffer().name);
    GLubyte pixel[4] = {};
    // glReadPixels reads from the read binding, so that is pointed at the default framebuffer by
    // hand. The green clear of 1.0 reads back as 255 there, while the zeroed array would fail the
    // check.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(Manager().GetDefaultFramebuffer().name));
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[1]);
}

TEST_F(FramebufferManagerTest, RetargetedSurfacesShareTheirTextureUntilTheLastRelease)
{
    RenderSurfaceBase* original = MakeColor();
    // Copied now, because the original's record is not to be relied on once the original is
    // destroyed.
    const GLuint name = FindTextureRecordGLES(original->textureID)->name;
    RenderSurfaceBase* aliases[2];
    for (RenderSurfaceBase*& alias : aliases)
    {
        alias = CreateAliasSurface(*device, device->CreateTextureID(), original);
        ASSERT_NE(nullptr, FindTextureRecordGLES(alias->textureID));
        EXPECT_EQ(name, FindTextureRecordGLES(alias->textureID)->name);
    }
    // The original goes second of three, which shows that the texture lives as long as any surface
    // uses it and does not depend on the surface that created it.
    device->DestroyRenderSurface(aliases[1]);
    device->DestroyRenderSurface(original);
    EXPECT_TRUE(glIsTexture(name));
    device->DestroyRenderSurface(aliases[0]);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(FramebufferManagerTest, AnotherContextDeletesTheSurfacesFramebufferWhenItBecomesCurrent)
{
    // Created from the main context's host context so that both can use the same texture. GL
    // shares textures between such contexts but not framebuffer objects.
    HostGLContext* shared = HostGLContext::Create(3, TestContextBridge::Get().context->GetHostContext());
    ASSERT_NE(nullptr, shared);
    RenderSurfaceBase* color = MakeColor();
    ASSERT_TRUE(shared->MakeCurrent());
    // The handle is that of the current context, so it can be read only after MakeCurrent.
    void* sharedHandle = reinterpret_cast<void*>(static_cast<uintptr_t>(GetCurrentContextHandle()));
    device->SetActiveContext(sharedHandle);
    SetTarget(color);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    // Manager() returns the active context's manager, so the reference is taken while the shared
    // context is active and kept for the checks after the switch.
    FramebufferManagerGLES& other = Manager();
    const GLuint framebuffer = static_cast<GLuint>(other.GetBoundFramebuffer().name);
    const size_t cached = other.GetCachedFramebufferCount();

    ASSERT_TRUE(TestContextBridge::Get().context->MakeCurrent());
    device->SetActiveContext(reinterpret_cast<void*>(static_cast<uintptr_t>(kMainContextHandle)));
    // The framebuffer's own context is not current here, so it cannot be deleted yet and the other
    // manager's count stays the same.
    device->DestroyRenderSurface(color);
    EXPECT_EQ(cached, other.GetCachedFramebufferCount());

    ASSERT_TRUE(shared->MakeCurrent());
    // Making the context current is not enough to delete the framebuffer; the SetActiveContext
    // call after this check does it.
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    device->SetActiveContext(sharedHandle);
    EXPECT_EQ(cached - 1, other.GetCachedFramebufferCount());
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    // Compares the pointer value only. The destroyed surface must not remain in the pending setup,
    // where a later use would follow a dangling pointer.
    EXPECT_NE(color, other.GetPendingSetup().color[0]);

    // The main context is made current again before the shared one is destroyed, so no current
    // context is destroyed.
    ASSERT_TRUE(TestContextBridge::Get().context->MakeCurrent());
    device->SetActiveContext(reinterpret_cast<void*>(static_cast<uintptr_t>(kMainContextHandle)));
    HostGLContext::Destroy(shared);
}

// Keys order field by field: each row raises one field of the second key,
// and also lowers every field that comes after it, so the row only passes
// when that field is compared, and compared before the later ones. Mip,
// slice and face order as unsigned values (-1 above every level).
TEST(FramebufferKeyTest, KeysOrderFieldByFieldInTheirFixedOrder)
{
    using Key = FramebufferKeyGLES;
    using Field = void (*)(Key&, uint32_t);
    // The rows must follow the order of the key's comparison. Slots 0 and 7 stand for the whole
    // colour array.
    const struct
    {
        const char* name;
        Field set;
    } order[] = {
        { "colorCount", [](Key& k, uint32_t v) { k.colorCount = v; } },
        { "colorTextures[0]", [](Key& k, uint32_t v) { k.colorTextures[0] = v; } },
        { "colorRenderbuffers[0]", [](Key& k, uint32_t v) { k.colorRenderbuffers[0] = v; } },
        { "colorTextures[7]", [](Key& k, uint32_t v) { k.colorTextures[7] = v; } },
        { "colorRenderbuffers[7]", [](Key& k, uint32_t v) { k.colorRenderbuffers[7] = v; } },
        { "hasDepth", [](Key& k, uint32_t v) { k.hasDepth = static_cast<uint8_t>(v); } },
        { "depthRenderbuffer", [](Key& k, uint32_t v) { k.depthRenderbuffer = v; } },
        { "depthTexture", [](Key& k, uint32_t v) { k.depthTexture = v; } },
        { "stencilRenderbuffer", [](Key& k, uint32_t v) { k.stencilRenderbuffer = v; } },
        { "mipLevel", [](Key& k, uint32_t v) { k.mipLevel = static_cast<int32_t>(v); } },
        { "depthSlice", [](Key& k, uint32_t v) { k.depthSlice = static_cast<int32_t>(v); } },
        { "cubeFace", [](Key& k, uint32_t v) { k.cubeFace = static_cast<int32_t>(v); } },
    };
    for (size_t decisive = 0; decisive < std::size(order); ++decisive)
    {
        SCOPED_TRACE(order[decisive].name);
        Key low = {}, high = {};
        for (const auto& field : order)
        {
            field.set(low, 1);
            field.set(high, 1);
        }
        // Unsigned order: the all-ones pattern (-1 for the signed fields,
        // 0xFF for the depth byte) lies above 1.
        order[decisive].set(high, 0xFFFFFFFFu);
        // With mipLevel decisive, high holds mip -1, slice 0 and face 0 against 1, 1, 1 in low. So
        // low < high holds only if mip is compared first and as unsigned.
        for (size_t later = decisive + 1; later < std::size(order); ++later)
            order[later].set(high, 0);
        EXPECT_TRUE(low < high);
        EXPECT_FALSE(high < low);
        EXPECT_FALSE(low == high);
        EXPECT_TRUE(low == low);
        // Ordered containers need a strict order, in which no key is less than itself.
        EXPECT_FALSE(low < low);
    }
}
}
