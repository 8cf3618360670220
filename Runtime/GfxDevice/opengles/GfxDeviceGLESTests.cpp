/*
 * Drives the OpenGL ES device against a live GL context and checks it from both sides: what the
 * device remembers and what GL itself reports. Tests get their device from the fixture's
 * CreateDevice, which fills `device` and `creationLog`; the refusal test instead calls the factory
 * directly, because it expects null. A test that makes several devices in a loop destroys one
 * before creating the next. ExpectDefaults is the shared yardstick for a reset, used after
 * creation, context switches and recovery. The barrier tests swap one entry of the device's
 * function table for a recorder, so they count barriers without GL's help.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Player/Plugins/NativePlugins.h"
#include "Tests/Support/LogSink.h"

namespace
{
typedef GfxDeviceGLESTest GfxDeviceGLESCreation;

TEST_F(GfxDeviceGLESCreation, RendererAndSelectedAPIPickTheLevel)
{
    // The first two fields are the request; the rest is what the device must answer. The requested
    // API alone does not settle the level: API 3 gives level 2 with the 3x renderer but level 1
    // with the 2.0 renderer.
    struct Case
    {
        int32_t renderer, api, level;
        GfxRendererID id;
        const char* levelName;
    };
    const Case cases[] = {
        { kGfxRendererOpenGLES3x, 3, 2, kGfxRendererOpenGLES3x, " <OpenGL ES 3.0>" },
        { kGfxRendererOpenGLES3x, 5, 4, kGfxRendererOpenGLES3x, " <OpenGL ES 3.1 AEP>" },
        { kGfxRendererOpenGLES20, 3, 1, kGfxRendererOpenGLES20, " <OpenGL ES 2.0>" },
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, CreateDevice(c.api, c.renderer)) << c.renderer << " " << c.api;
        EXPECT_EQ(c.level, device->GetContextLevel());
        EXPECT_EQ(c.level, device->GetBackendFeatureLevel());
        EXPECT_EQ(c.id, device->GetRenderer());
        const GlesCaps& gles = GetGraphicsCaps().gles;
        // The version numbers come from the caps and not from the case, since a driver may report
        // a higher version than the level chosen. The level name starts with a blank, so the
        // finished line has two blanks after "Context level". The handle is cut to 32 bits to
        // match the %d in the message.
        const std::string expected = FormatString("OPENGL LOG: Creating OpenGL ES %d.%d graphics device ; Context level %s ; Context handle %d\n",
            gles.majorVersion, gles.minorVersion, c.levelName, static_cast<int>(static_cast<uint32_t>(GetCurrentContextHandle())))
                                         .c_str();
        EXPECT_NE(std::string::npos, creationLog.find(expected)) << creationLog;
        DestroyDevice();
    }
    // Mesa offers OpenGL ES 3.2; the level name keeps its leading blank.
    CreateDevice(3);
    EXPECT_NE(std::string::npos, creationLog.find("OPENGL LOG: Creating OpenGL ES 3.2 graphics device ; Context level  <OpenGL ES 3.0> ; Context handle "));
    EXPECT_EQ(56u, device->GetSurfaceRecordSize(true));
}

// The callback list takes a plain function pointer, so the recorder has no object to write to and
// uses this file-level vector. It outlives a test, which is why the test clears it first. Entries
// are (renderer, event) in order of arrival.
std::vector<std::pair<int32_t, int32_t>> s_DeviceEvents;
void RecordDeviceEvent(int32_t renderer, int32_t event) { s_DeviceEvents.emplace_back(renderer, event); }

TEST_F(GfxDeviceGLESCreation, PluginsHearOfTheDeviceAfterItStartsAndBeforeItGoes)
{
    CallbackArray<int32_t, int32_t>& callbacks = GetGlobalCallbacks().graphicsDeviceEvent;
    // Registration has to come before CreateDevice, or the initialize event would pass unheard.
    callbacks.Register(&RecordDeviceEvent);
    s_DeviceEvents.clear();
    ASSERT_NE(nullptr, CreateDevice(3, kGfxRendererOpenGLES3x));
    // Comparing the whole vector also catches a repeated or an extra event, not just a missing
    // one.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{ { kGfxRendererOpenGLES3x, kGfxDeviceEventInitialize } }), s_DeviceEvents);
    EXPECT_EQ(kGfxRendererOpenGLES3x, GetRendererTypeForPlugins());
    DestroyDevice();
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{ { kGfxRendererOpenGLES3x, kGfxDeviceEventInitialize }, { kGfxRendererOpenGLES3x, kGfxDeviceEventShutdown } }), s_DeviceEvents);
    // The callback list is global and outlives this test, so a recorder left in it would hear the
    // devices of later tests.
    callbacks.Unregister(&RecordDeviceEvent);
}

TEST_F(GfxDeviceGLESCreation, WithoutAContextNoDeviceIsMadeAndNothingIsKept)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemGfxDevice);
    // Indexed by pass: 0 removes the bridge, 1 makes the master context fail, 2 creates it but
    // leaves it not current.
    const char* const messages[] = { "OpenGL ES device: no context bridge is installed; the device cannot be created",
        "OpenGL ES device: the master graphics context could not be created",
        "OpenGL ES device: no usable GL context is current after creating the master context" };
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        // The allocator is shared with the test process's other threads,
        // whose one-off start-up allocations may land inside an attempt: an
        // attempt that keeps nothing decides, while a refusal that keeps
        // something keeps it every time and fails all of them.
        bool keptNothing = false;
        for (int attempt = 0; attempt < 3 && !keptNothing; ++attempt)
        {
            LogCapture log;
            TestContextBridge::Install();
            // The bridge and the texture map are set up before the count is taken, so their own
            // allocations are not charged to the refused creation.
            TextureIdMap::Initialize();
            const int32_t before = allocator->GetAllocationCount();
            // Pass 0 takes away the bridge that was installed just above. The test bridge object
            // can still be reached through Get(), so the flags and the destroy count work in this
            // pass too.
            if (pass == 0)
                SetContextBridgeGLES(nullptr);
            TestContextBridge::Get().masterFails = pass == 1;
            TestContextBridge::Get().masterNotCurrent = pass == 2;
            EXPECT_EQ(nullptr, CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
            // Equal counts mean that whatever the refused creation allocated was given back. The
            // message and destroy checks below run on each attempt, even one whose count was
            // disturbed.
            keptNothing = before == allocator->GetAllocationCount();
            log.ExpectMessage(messages[pass], kLogTypeError);
            // What the master context prepared is released again.
            EXPECT_EQ(pass == 2 ? 1 : 0, TestContextBridge::Get().destroys);
        }
        EXPECT_TRUE(keptNothing) << "every attempt kept an allocation";
    }
}

// After a switch the GL context and the device state hold the defaults.
void ExpectDefaults(GfxDeviceGLES& device)
{
    // The starting values are the opposite of what is expected below, so a query that writes
    // nothing makes the check fail instead of passing by luck.
    GLint depthFunc = 0, cullFace = 0, depthMask = 1;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    // The default keeps the depth test enabled but lets everything pass and writes nothing.
    // GL_DEPTH_TEST being on is therefore no sign of a leftover state.
    EXPECT_EQ(GL_ALWAYS, depthFunc);
    EXPECT_EQ(GL_BACK, cullFace);
    EXPECT_EQ(GL_FALSE, depthMask);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GlesDeviceState& state = device.GetState();
    // This compares pointers: the device must hold its own no-depth state object, not merely one
    // with equal contents.
    EXPECT_EQ(state.GetNoDepthState(), state.GetDepthState());
    EXPECT_EQ(-1, state.GetStencilReference());
    EXPECT_EQ(0u, state.GetProgram());
    EXPECT_EQ(0, state.GetUnitsInUse());
    // The remembered cull mode has to agree with the GL_BACK read from GL above; if the two
    // drifted apart, later state changes could be skipped wrongly.
    EXPECT_EQ(2, state.GetRasterState()->source.cullMode);
}

TEST_F(GfxDeviceGLESTest, ContextsGetOneRecordEachAndTheMainOneIsKeptUnderOne)
{
    // The two APIs lie on either side of the vertex array rule checked below: with 3 the second
    // record has no vertex array object, with 5 it has one.
    for (int32_t api : { 3, 5 })
    {
        ASSERT_NE(nullptr, CreateDevice(api));
        ContextMapGLES& contexts = device->GetContextMap();
        ContextRecordGLES* main = contexts.GetMain();
        ASSERT_NE(nullptr, main);
        EXPECT_EQ(1u, contexts.GetCount());
        EXPECT_EQ(kMainContextHandle, main->handle);
        // The default framebuffer name is taken from the bridge's context, because a window system
        // may draw to a framebuffer other than 0.
        EXPECT_EQ(TestContextBridge::Get().context->GetFramebuffer(), main->framebuffers.GetDefaultFramebuffer().name);
        EXPECT_EQ(device->GetBackBufferColorSurface(), &main->framebuffers.GetDefaultColor());
        ExpectDefaults(*device);

        // The new context shares objects with the main one. GL does not share vertex array objects
        // between contexts, so a record needs its own.
        HostGLContext* shared = HostGLContext::Create(3, TestContextBridge::Get().context->GetHostContext());
        ASSERT_NE(nullptr, shared);
        // The context must be current before the device is told of it: GL calls go to whichever
        // context is current, and ExpectDefaults reads that one.
        ASSERT_TRUE(shared->MakeCurrent());
        device->SetActiveContext(shared->GetNativeHandle());
        ContextRecordGLES* second = contexts.GetCurrent();
        EXPECT_NE(main, second);
        EXPECT_EQ(2u, contexts.GetCount());
        EXPECT_EQ(api == 5, second->vertexArray.name != 0) << "vertex array objects from level 3";
        ExpectDefaults(*device);

        ASSERT_TRUE(TestContextBridge::MakeMainCurrent());
        // Returning to a known handle must find the old record, so the count stays at 2 and the
        // pointer equals `main`.
        device->SetActiveContext(reinterpret_cast<void*>(kMainContextHandle));
        EXPECT_EQ(main, contexts.GetCurrent());
        EXPECT_EQ(2u, contexts.GetCount());
        ExpectDefaults(*device);
        HostGLContext::Destroy(shared);
        // Makes sure the main context is current when the device is torn down, since the shared
        // one no longer exists.
        ASSERT_TRUE(TestContextBridge::MakeMainCurrent());
        DestroyDevice();
    }
}

TEST_F(GfxDeviceGLESTest, AVertexArrayGLForgotIsMadeAgainBeforeUse)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    ContextRecordGLES* main = device->GetContextMap().GetMain();
    // The record keeps the name as 64 bits while GL takes 32, hence the casts here and below.
    GLuint old = static_cast<GLuint>(main->vertexArray.name);
    ASSERT_TRUE(glIsVertexArray(old));
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &old);
    // The object was deleted behind the device's back, so the record still holds the dead name.
    // InvalidateState has to ask GL about it and make a new object, because binding a deleted name
    // is an error in OpenGL ES 3.
    device->InvalidateState();
    EXPECT_NE(old, main->vertexArray.name);
    EXPECT_TRUE(glIsVertexArray(static_cast<GLuint>(main->vertexArray.name)));
    GLint bound = 0;
    // Making a new object is not enough; it must also be the one bound when the call returns.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(main->vertexArray.name, static_cast<uint64_t>(bound));
}

TEST_F(GfxDeviceGLESTest, FramesSetTheFlagAndAdvanceThePool)
{
    ASSERT_NE(nullptr, CreateDevice());
    // The pool is reached through a global accessor, so the test compares with the frame number
    // found here and not with a fixed one.
    const uint32_t frame = DataBufferPoolGLES::Get().GetCurrentFrame();
    device->BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    EXPECT_EQ(2, device->GetBackBufferColorSurface()->loadAction);
    device->EndFrame();
    EXPECT_FALSE(device->IsInsideFrame());
    // The pool moves on in EndFrame; this is checked before PresentFrame, so presenting cannot be
    // what advanced it.
    EXPECT_EQ(frame + 1, DataBufferPoolGLES::Get().GetCurrentFrame());
    device->PresentFrame();
    EXPECT_EQ(1, TestContextBridge::Get().presents);
}

TEST_F(GfxDeviceGLESTest, BuffersDeclarationsAndTexturesBelongToTheDevice)
{
    ASSERT_NE(nullptr, CreateDevice());
    const uint8_t data[16] = { 1, 2, 3 };
    GfxBuffer* buffer = device->CreateBuffer(GfxBufferDesc{ sizeof(data), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 4 }, data, 0);
    ASSERT_NE(nullptr, buffer);
    EXPECT_NE(nullptr, static_cast<BufferGLES*>(buffer)->dataBuffer);
    // The buffers form a ring around a head node. A new buffer sits right after the head, and an
    // empty ring is a head whose next is itself, which is what the check after DeleteBuffer looks
    // for.
    EXPECT_EQ(buffer, GetGfxBufferListHead(*device)->registryNext);
    device->DeleteBuffer(buffer);
    EXPECT_EQ(GetGfxBufferListHead(*device), GetGfxBufferListHead(*device)->registryNext);

    VertexChannelLayout layout = {};
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
    VertexDeclaration* declaration = device->GetVertexDeclaration(layout);
    ASSERT_NE(nullptr, declaration);
    // Asking again with an equal layout must return the same declaration, so callers may compare
    // declarations by pointer.
    EXPECT_EQ(declaration, device->GetVertexDeclaration(layout));

    const TextureID id = 7000;
    GLuint name = 0;
    glGenTextures(1, &name);
    GetOrCreateTextureRecordGLES(id)->name = name;
    // glGenTextures only reserves a name; it becomes a texture at its first bind. Without this
    // call glIsTexture would be false already and the check after the deletion would prove
    // nothing. It also puts the name in the device's record of unit 0.
    device->GetState().SetTexture(name, GL_TEXTURE_2D, 0, kNoSamplerObject);
    ASSERT_TRUE(glIsTexture(name));
    device->DeleteTexture(id);
    EXPECT_EQ(nullptr, FindTextureRecordGLES(id));
    EXPECT_FALSE(glIsTexture(name));
    // GL may hand a deleted name out again. If unit 0 still remembered it, binding the new texture
    // could be skipped as already done.
    EXPECT_NE(name, device->GetState().GetTextureUnit(0).name);
    // A second delete finds no record and must pass quietly.
    device->DeleteTexture(id);
}

class GfxDeviceGLESBarriers : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        s_Barriers.clear();
        // The entry is replaced after creation because it belongs to this device's table. The
        // recorder does not forward to GL, so these tests check bookkeeping and not memory
        // effects.
        device->GetFunctionTable().glMemoryBarrier = RecordBarrier;
    }

    static std::vector<GLbitfield> s_Barriers;
    // The table holds a plain C function pointer, so the recorder is static and carries GL's
    // calling convention; the list it fills is static too and is cleared in SetUp.
    static void GL_APIENTRY RecordBarrier(GLbitfield bits) { s_Barriers.push_back(bits); }
};
std::vector<GLbitfield> GfxDeviceGLESBarriers::s_Barriers;

TEST_F(GfxDeviceGLESBarriers, FlushIssuesOneBarrierForThePendingBitsTheWorkReads)
{
    // Nothing pending: nothing happens, a dispatch's mask stays.
    device->SetRelevantBarriers(kDispatchBarrierMask);
    device->FlushPendingBarriers();
    EXPECT_TRUE(s_Barriers.empty());
    EXPECT_EQ(uint32_t(kDispatchBarrierMask), device->GetRelevantBarriers());
    EXPECT_EQ(0u, device->GetBarrierEpoch());

    // Pending only outside the mask: no barrier, yet the epoch advances and
    // the draw mask returns.
    device->DeferBarrierKind(1, kBarrierPixelBuffer);
    device->FlushPendingBarriers();
    EXPECT_TRUE(s_Barriers.empty());
    EXPECT_EQ(1u, device->GetBarrierEpoch());
    EXPECT_EQ(uint32_t(kDrawBarrierMask), device->GetRelevantBarriers());
    EXPECT_EQ(uint32_t(GL_PIXEL_BUFFER_BARRIER_BIT), device->GetPendingBarriers());

    device->DeferBarrierKind(1, kBarrierTextureFetch);
    device->DeferBarrierKind(1, kBarrierShaderStorage);
    // Pending now holds pixel buffer, texture fetch and shader storage. The draw mask covers the
    // last two, so they go out in one call and the pixel buffer bit waits.
    device->FlushPendingBarriers();
    ASSERT_EQ(1u, s_Barriers.size());
    EXPECT_EQ(GLbitfield(GL_TEXTURE_FETCH_BARRIER_BIT | GL_SHADER_STORAGE_BARRIER_BIT), s_Barriers[0]);
    EXPECT_EQ(uint32_t(GL_PIXEL_BUFFER_BARRIER_BIT), device->GetPendingBarriers());
    // A kind is stamped with the epoch in force before the flush advances it: the epoch was 1, so
    // the stamp is 1 and the epoch becomes 2. A write at epoch 1 is then covered and one at epoch
    // 2 is not.
    EXPECT_EQ(1u, device->GetLastBarrierEpoch(kBarrierTextureFetch));
    EXPECT_EQ(2u, device->GetBarrierEpoch());
    // A write older than the kind's barrier is not deferred again.
    device->DeferBarrierKind(1, kBarrierTextureFetch);
    EXPECT_EQ(uint32_t(GL_PIXEL_BUFFER_BARRIER_BIT), device->GetPendingBarriers());
}

TEST_F(GfxDeviceGLESBarriers, ResolveIssuesOnlyForAWriteNewerThanTheKindsBarrier)
{
    device->ResolveBarrierKind(0, kBarrierFramebuffer);
    EXPECT_TRUE(s_Barriers.empty());
    // Unlike deferring, resolving issues at once. Write 3 is newer than stamp 0, so the barrier
    // goes out, the kind is stamped with epoch 0 and the epoch moves to 1.
    device->ResolveBarrierKind(3, kBarrierFramebuffer);
    EXPECT_EQ(std::vector<GLbitfield>{ GL_FRAMEBUFFER_BARRIER_BIT }, s_Barriers);
    EXPECT_EQ(0u, device->GetLastBarrierEpoch(kBarrierFramebuffer));
    EXPECT_EQ(1u, device->GetBarrierEpoch());
    device->ResolveBarrierKind(0, kBarrierFramebuffer);
    // Stamps are kept per kind: buffer updates are still at 0, so a write at epoch 1 issues their
    // barrier even though a framebuffer barrier has already gone out.
    device->ResolveBarrierKind(1, kBarrierBufferUpdate);
    EXPECT_EQ((std::vector<GLbitfield>{ GL_FRAMEBUFFER_BARRIER_BIT, GL_BUFFER_UPDATE_BARRIER_BIT }), s_Barriers);
}

TEST_F(GfxDeviceGLESTest, PluginErrorsAreReportedAndTheStateIsReset)
{
    ASSERT_NE(nullptr, CreateDevice());
    GfxBlendState blend = {};
    for (GfxRenderTargetBlendState& target : blend.targets)
        target = GfxRenderTargetBlendState{ 15, 5, 10, 1, 0, 0, 0, 0 };
    device->SetBlendState(device->CreateBlendState(blend));
    // Blending must really be on beforehand, or finding it off after the plugin call would not
    // show a reset.
    ASSERT_TRUE(glIsEnabled(GL_BLEND));
    LogCapture log;
    device->BeginNativePluginCall();
    // An invalid enum raises a GL error, playing a plugin that leaves one behind.
    // EndNativePluginCall has to collect and report it.
    glEnable(0xFFFF);
    device->EndNativePluginCall();
    log.ExpectMessage("OPENGL NATIVE PLUG-IN ERROR: GL_INVALID_ENUM: enum argument out of range", kLogTypeAssert);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(device->GetState().GetBlendState() != nullptr && !device->GetState().GetBlendState()->blendingEnabled);

    device->SetShadersMainThread(nullptr, nullptr, nullptr);
    log.ExpectMessage("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead", kLogTypeError);
}

TEST_F(GfxDeviceGLESTest, LostResourcesAreRecreatedAndTheStateReset)
{
    ASSERT_NE(nullptr, CreateDevice(5));
    device->SetScissorRect(RectInt{ 1, 2, 3, 4 });
    // This goes straight to GL, so the device still believes in its own depth function. Recovery
    // must write the defaults again without trusting what it remembers, or GL_LESS would survive.
    glDepthFunc(GL_LESS);
    TestContextBridge::Get().reportReset = true;
    LogCapture log;
    EXPECT_TRUE(device->TryRecoverDevice());
    log.ExpectMessage("Cannot reload shaders on this platform", kLogTypeError);
    ExpectDefaults(*device);
    // The device still asks for its scissor rectangle.
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}
