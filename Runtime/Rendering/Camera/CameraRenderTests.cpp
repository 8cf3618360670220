// A camera's render: the order of its messages and callbacks, its re-entry
// guards, the image filters and the render manager's frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraRenderTestClasses.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"
#include "Runtime/Rendering/Camera/Setup/CameraSetupTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The same list the recorder component writes to, so messages, callbacks, command buffers and
// filters line up in one sequence.
std::vector<std::string>& RenderRecord()
{
    return TarvoRenderMessageRecorder::Record();
}

// The user data is a small number carried in the pointer and never dereferenced: 2 gives "callback
// 2".
void RecordRenderCallback(Camera&, void* userData)
{
    RenderRecord().push_back("callback " + std::to_string(reinterpret_cast<intptr_t>(userData)));
}

void RecordCommandBufferCallback(int32_t event)
{
    RenderRecord().push_back("buffer " + std::to_string(event));
}

// Adds to the camera's event a buffer whose callback record names the event.
void AddRecordingCommandBuffer(Camera& camera, int32_t event)
{
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    CommandBufferTestRecorder recorder(*buffer);
    const size_t values = recorder.BeginAligned(kCommandRunPluginCallback, 16);
    // The record is 16 bytes: the function's address in the first eight, the event number right
    // after it at offset 8.
    recorder.Put(values, reinterpret_cast<uint64_t>(&RecordCommandBufferCallback)).Put(values + 8, event);
    camera.GetCommandBuffers().AddBuffer(event, buffer, 0xFFFFFFFFu);
    // Gives up the creator's reference. The buffer is still run later, through the camera's table.
    buffer->Release();
}

// Runs no render loop: the guards and messages alone decide what is seen.
class TarvoRecordingPerform : public Camera::PerformRenderFunction
{
public:
    void operator()(Camera*, int32_t, CullResults*) override { RenderRecord().push_back("perform"); }
};

// Records the call and leaves both textures alone; the tests look at when a filter runs, not at
// its picture.
void RecordOpaqueImageFilter(Behaviour*, RenderTexture*, RenderTexture*)
{
    RenderRecord().push_back("opaque filter");
}

void RecordFinalImageFilter(Behaviour*, RenderTexture*, RenderTexture*)
{
    RenderRecord().push_back("final filter");
}

// Two empty filters that differ only by address, which is what tells their list entries apart.
void TarvoNoImageFilter(Behaviour*, RenderTexture*, RenderTexture*) {}
void TarvoOtherImageFilter(Behaviour*, RenderTexture*, RenderTexture*) {}

// A usable device that keeps track of its frame.
class TarvoFrameDevice : public CameraSetupDevice
{
public:
    // An explicit render gives up right after beginning its frame when the device is not usable,
    // so the tests need true here.
    bool IsDeviceUsable() override { return true; }
    void BeginFrame() override
    {
        ++beginFrames;
        m_InsideFrame = true;
    }
    void EndFrame() override { m_InsideFrame = false; }
    int32_t beginFrames = 0;
};

// Owns what a render needs: a device that tracks frames, a global pass context, and the objects
// made by its helpers. Tests usually add recorded cameras, render, then compare the record with
// the expected sequence.
class CameraRenderTest : public CameraTest
{
protected:
    CameraRenderTest()
    {
        caps->usesOpenGLClipSpace = true;
        // Without a global pass context StandaloneRenderWith returns at once and nothing would be
        // recorded.
        ShaderPassContext::CreateGlobal();
        // The list outlives a single test, so lines of an earlier one must go.
        RenderRecord().clear();
    }
    ~CameraRenderTest() override
    {
        // The hook is static and may hold references to a finished test's local variables, so it
        // is dropped before objects are destroyed.
        TarvoRenderMessageRecorder::PreRenderHook() = nullptr;
        // Newest first. The lookup by ID gives null for an object the test has already destroyed,
        // and that one is skipped.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        // Lets the scene take in the destroyed objects while the pass context still exists.
        GetRendererScene().ApplyPendingChanges();
        ShaderPassContext::DestroyGlobal();
    }

    // An enabled camera at the origin whose GameObject records its messages.
    Camera& AddRecordedCamera(const char* name, float depth)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "Camera", "TarvoRenderMessageRecorder" });
        m_Objects.push_back(gameObject->GetInstanceID());
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetDepth(depth);
        // Off and then on makes the last call a real change, whatever state the camera was created
        // in.
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        return camera;
    }

    // A recorded renderer ten units ahead of a camera at the origin.
    void AddRecordedRenderer(Camera& camera)
    {
        GameObject* gameObject = CreateGameObject("Quad", { "Transform", "TarvoTestRenderer", "TarvoRenderMessageRecorder" });
        m_Objects.push_back(gameObject->GetInstanceID());
        TarvoTestRenderer& renderer = *static_cast<TarvoTestRenderer*>(gameObject->FindComponentOfType(TarvoTestRenderer::GetStaticTypeRecord()));
        renderer.SetEnabled(false);
        renderer.SetEnabled(true);
        renderer.SetLocalBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
        renderer.BoundsChanged();
        // The ray through the middle of the viewport gives the viewing direction. Scaled from
        // length one to ten, it puts the object in the camera's view without assuming which axis
        // is forward.
        gameObject->FindTransform()->SetPosition(Normalize(camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f)).direction) * 10.0f);
    }

    // For tests that build new objects in each case. Emptying the list keeps the destructor from
    // going through the same IDs again.
    void DestroyObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        m_Objects.clear();
        GetRendererScene().ApplyPendingChanges();
    }

    ScopedGraphicsCaps caps;
    TarvoFrameDevice device;

private:
    // Instance IDs instead of pointers, since a test may destroy an object before the fixture
    // does.
    std::vector<int32_t> m_Objects;
};
}

// Puts every kind of observer on one camera and checks the whole sequence of a managed frame, from
// OnPreCull to the last command buffer.
TEST_F(CameraRenderTest, AFrameSendsTheMessagesAndStageCallbacksInOrder)
{
    Camera& camera = AddRecordedCamera("Main", 0.0f);
    AddRecordedRenderer(camera);
    // Each number is both the event id and the user data, so a line such as "callback 0" tells
    // which stage ran.
    for (intptr_t id : { 1, 0, 2 })
        camera.AddRenderEventCallback(&RecordRenderCallback, reinterpret_cast<void*>(id), int32_t(id));
    caps->npotRenderTextureSupport = 2;
    // Reports each format as supported, so that the filters can get their intermediate textures.
    std::fill(std::begin(caps->supportsRenderTextureFormat), std::end(caps->supportsRenderTextureFormat), uint8_t(1));
    // Added before the opaque filter yet expected after it: the list a filter is in decides when
    // it runs, not the order of adding.
    camera.AddImageFilter(ImageFilter{ &camera, &RecordFinalImageFilter, false }, false);
    camera.AddImageFilter(ImageFilter{ &camera, &RecordOpaqueImageFilter, false }, true);
    for (int32_t event : { 10, 11, 12, 13, 16, 17, 18, 19, 20 })
        AddRecordingCommandBuffer(camera, event);
    {
        // No blit shader is loaded: the chains' copies report it and draw
        // nothing.
        LogCapture capture(LogCapture::kAllowErrors);
        GetRenderManager().RenderCameras(0, nullptr);
    }

    // The opaque filters run between the opaque and the transparent
    // objects, the final ones after the camera's loop.
    // Each event's stage callback runs before its command buffers.
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull Main", "OnWillRenderObject Quad", "OnPreRender Main", "callback 1", "buffer 10", "buffer 11",
                  "buffer 12", "opaque filter", "buffer 13", "callback 0", "buffer 16", "callback 2", "buffer 17", "OnPostRender Main",
                  "buffer 18", "final filter", "buffer 19", "buffer 20" }),
        RenderRecord());
    // The end of the render must reset the guard and take the context out of the render loop, or
    // the next frame would start from stale state.
    EXPECT_FALSE(camera.IsRendering());
    EXPECT_EQ(nullptr, camera.GetRenderLoop()->context);
}

// Runs one disturbance per case inside OnPreRender, checks the log, the record and the state left
// behind, then proves that a second render is not affected.
TEST_F(CameraRenderTest, GuardsAroundOnPreRender)
{
    struct Case
    {
        const char* name;
        uint32_t hideFlags;
        bool enabled;
        // Else culled and rendered as the render manager does.
        bool standalone;
        // May be empty, in which case the render is not disturbed.
        std::function<void(Camera&)> inPreRender;
        // Null when the case expects no message.
        const char* log;
        LogType logType;
        std::vector<std::string> expected;
    };
    // The sequence of an undisturbed render; "perform" stands where the render loop would draw.
    const std::vector<std::string> rendered = { "OnPreCull Main", "OnPreRender Main", "perform", "OnPostRender Main" };
    // In the first case the inner render culls again, which records a second OnPreCull, then meets
    // the re-entry guard and returns. The outer one carries on to "perform". The invalid case
    // stops after OnPreRender, so neither "perform" nor OnPostRender follows. A refused
    // destruction changes nothing in the sequence.
    const Case cases[] = {
        { "rendering from inside its own render", 0, true, false, [](Camera& camera) { camera.StandaloneRender(kCameraRenderSetViewport, nullptr, ""); },
            "Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camera.CopyFrom) if you wish to do this.",
            kLogTypeWarning, { "OnPreCull Main", "OnPreRender Main", "OnPreCull Main", "perform", "OnPostRender Main" } },
        { "made invalid", 0, true, true, [](Camera& camera) { camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 0)); },
            "After executing OnPreRender callback Camera is no longer valid to render.", kLogTypeWarning, { "OnPreCull Main", "OnPreRender Main" } },
        { "destroyed", 0, true, true, [](Camera& camera) { CanDestroyObjectNow(&camera); }, "Destroying object \"Main\" is not allowed at this time.",
            kLogTypeError, rendered },
        { "destroyed, already protected", 0x40, true, false, [](Camera& camera) { CanDestroyObjectNow(&camera); },
            "Destroying object \"Main\" is not allowed at this time.", kLogTypeError, rendered },
        { "disabled, explicit", 0, false, true, nullptr, nullptr, kLogTypeLog, rendered },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = AddRecordedCamera("Main", 0.0f);
        camera.SetHideFlags(c.hideFlags);
        camera.SetEnabled(c.enabled);
        // Cleared after the setup, so only lines from the render itself are compared.
        RenderRecord().clear();
        // This does not recurse in the nested case, because the inner render returns before it
        // sends its own OnPreRender.
        TarvoRenderMessageRecorder::PreRenderHook() = [&c](TarvoRenderMessageRecorder& recorder) {
            if (c.inPreRender)
                c.inPreRender(*static_cast<Camera*>(recorder.GetGameObject()->FindComponentOfType(Camera::GetStaticTypeRecord())));
        };
        TarvoRecordingPerform perform;
        {
            LogCapture capture;
            if (c.standalone)
            {
                camera.StandaloneRenderWith(kCameraRenderSetViewport, nullptr, "", perform);
            }
            else
            {
                // The manager's way: the caller culls first and passes the results on, with
                // neither the explicit flag nor a stack scope.
                CullResults results;
                camera.Cull(results, 0);
                camera.Render(results, *ShaderPassContext::GetGlobal(), nullptr, kCameraRenderSetViewport, perform);
            }
            if (c.log != nullptr)
                capture.ExpectMessage(c.log, c.logType);
        }
        EXPECT_EQ(c.expected, RenderRecord());
        // The case that starts with 0x40 must end with 0x40, and the others with 0: the refusal
        // scope takes away only a mark it has set itself.
        EXPECT_EQ(c.hideFlags, camera.GetHideFlags());
        EXPECT_FALSE(camera.IsRendering());
        EXPECT_FALSE(camera.IsStandaloneRendering());
        // A standalone render ends the frame it began; the core render
        // only begins one.
        EXPECT_EQ(!c.standalone, device.IsInsideFrame());
        // Closes the frame that the direct render left open, so the next render begins its own.
        device.EndFrame();

        // The next render proceeds normally.
        TarvoRenderMessageRecorder::PreRenderHook() = nullptr;
        // Undoes the zero-sized rectangle of the invalid case, which would stop this render as
        // well.
        camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
        RenderRecord().clear();
        camera.StandaloneRenderWith(kCameraRenderSetViewport, nullptr, "", perform);
        EXPECT_EQ(rendered, RenderRecord());
        // Takes the 0x40 mark off again before the objects are destroyed.
        camera.SetHideFlags(0);
        DestroyObjects();
    }
}

// The camera's own handlers destroying it or its GameObject, as the script
// side's DestroyImmediate does (the mark check first): refused, and the
// render goes on with both; afterwards they may go.
TEST_F(CameraRenderTest, TheCameraAndItsGameObjectRefuseDestructionFromTheirOwnRenderHandlers)
{
    struct Case
    {
        const char* name;
        bool postRender;
        bool gameObject;
    };
    // Both targets are tried in both handlers, because the pre-render and the post-render step
    // each set up their own refusal scope.
    const Case cases[] = { { "camera in OnPreRender", false, false }, { "camera in OnPostRender", true, false },
        { "GameObject in OnPreRender", false, true }, { "GameObject in OnPostRender", true, true } };
    const std::vector<std::string> rendered = { "OnPreCull Main", "OnPreRender Main", "perform", "OnPostRender Main" };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = AddRecordedCamera("Main", 0.0f);
        // Taken before the render, so the lookups afterwards show whether the objects survived
        // without relying on old pointers.
        const int32_t cameraID = camera.GetInstanceID();
        const int32_t gameObjectID = camera.GetGameObject()->GetInstanceID();
        const auto destroy = [&c](TarvoRenderMessageRecorder& recorder) {
            Object* target = c.gameObject ? static_cast<Object*>(recorder.GetGameObject())
                                          : recorder.GetGameObject()->FindComponentOfType(Camera::GetStaticTypeRecord());
            // During the render the check logs the error and returns false because of the mark, so
            // the destruction is not reached.
            if (CanDestroyObjectNow(target))
                DestroyObjectImmediate(target);
        };
        // Exactly one of the two hooks is set in each case, which gives exactly one attempt.
        TarvoRenderMessageRecorder::PreRenderHook() = c.postRender ? nullptr : std::function<void(TarvoRenderMessageRecorder&)>(destroy);
        TarvoRenderMessageRecorder::PostRenderHook() = c.postRender ? std::function<void(TarvoRenderMessageRecorder&)>(destroy) : nullptr;
        RenderRecord().clear();
        TarvoRecordingPerform perform;
        {
            LogCapture capture;
            camera.StandaloneRenderWith(kCameraRenderSetViewport, nullptr, "", perform);
            // The same text fits both targets, since a component is reported under its
            // GameObject's name.
            capture.ExpectMessage("Destroying object \"Main\" is not allowed at this time.", kLogTypeError);
        }
        TarvoRenderMessageRecorder::PreRenderHook() = nullptr;
        TarvoRenderMessageRecorder::PostRenderHook() = nullptr;
        EXPECT_EQ(rendered, RenderRecord());
        // An assertion that ends the test, because the lines below use the camera.
        ASSERT_EQ(&camera, InstanceIDToObject(cameraID));
        ASSERT_EQ(camera.GetGameObject(), InstanceIDToObject(gameObjectID));
        // No mark may remain on either object, or it could not be destroyed after the render.
        EXPECT_EQ(0u, camera.GetHideFlags());
        EXPECT_EQ(0u, camera.GetGameObject()->GetHideFlags());
        EXPECT_FALSE(camera.IsRendering());
        // Outside the handlers destruction works. Destroying the GameObject takes its camera
        // along, so the camera's ID finds nothing in either case.
        DestroyObjectImmediate(c.gameObject ? static_cast<Object*>(camera.GetGameObject()) : &camera);
        EXPECT_EQ(nullptr, InstanceIDToObject(cameraID));
        // Removes the GameObject that is left when only the camera was destroyed.
        DestroyObjects();
    }
}

// A non-null replacement shader makes StandaloneRenderWith add the replacement flag, which skips
// both messages. OnPreCull still appears because it belongs to culling.
TEST_F(CameraRenderTest, AReplacementShaderRenderSendsNoPreOrPostRender)
{
    Camera& camera = AddRecordedCamera("Main", 0.0f);
    // Never read: the recording loop draws nothing with it.
    Shader* replacement = reinterpret_cast<Shader*>(uintptr_t(0x10));
    TarvoRecordingPerform perform;
    camera.StandaloneRenderWith(kCameraRenderSetViewport, replacement, "RenderType", perform);
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull Main", "perform" }), RenderRecord());
}

TEST_F(CameraRenderTest, ImageFiltersAreOrderedByComponentIndexAndReplaceEqualEntries)
{
    Camera& camera = AddRecordedCamera("Filters", 0.0f);
    GameObject& gameObject = *camera.GetGameObject();
    Behaviour* recorder = static_cast<Behaviour*>(gameObject.FindComponentOfType(TarvoRenderMessageRecorder::GetStaticTypeRecord()));
    // The expected order rests on these indices: the Transform comes first, then the camera at 1
    // and the recorder at 2.
    ASSERT_EQ(1, gameObject.GetComponentIndex(&camera));
    ASSERT_EQ(2, gameObject.GetComponentIndex(recorder));
    // Writes an entry as component index, callback letter and an optional "ldr", so a recorder's
    // entry that transforms to LDR reads "2 a ldr".
    const auto entries = [&](const dynamic_array<ImageFilter>& list) {
        std::vector<std::string> result;
        for (const ImageFilter& entry : list)
            result.push_back(std::to_string(gameObject.GetComponentIndex(entry.behaviour)) + (entry.callback == &TarvoNoImageFilter ? " a" : " b") +
                (entry.transformsToLDR ? " ldr" : ""));
        return result;
    };
    ImageFilters& filters = camera.GetRenderLoop()->GetImageEffects();
    // The recorder at index 2 goes in before the camera at index 1, so the sorted result cannot
    // come from the order of adding. The fourth call repeats the first with another LDR flag and
    // replaces it: four calls leave three entries.
    camera.AddImageFilter(ImageFilter{ recorder, &TarvoNoImageFilter, false }, false);
    camera.AddImageFilter(ImageFilter{ &camera, &TarvoNoImageFilter, false }, false);
    camera.AddImageFilter(ImageFilter{ &camera, &TarvoOtherImageFilter, false }, false);
    camera.AddImageFilter(ImageFilter{ recorder, &TarvoNoImageFilter, true }, false);
    EXPECT_EQ((std::vector<std::string>{ "1 a", "1 b", "2 a ldr" }), entries(filters.final));
    // Adding to the other list takes the equal entry out of the first.
    camera.AddImageFilter(ImageFilter{ &camera, &TarvoOtherImageFilter, false }, true);
    EXPECT_EQ((std::vector<std::string>{ "1 a", "2 a ldr" }), entries(filters.final));
    EXPECT_EQ((std::vector<std::string>{ "1 b" }), entries(filters.opaque));
    // Removal names no list. The first entry sits among the final filters and the second among the
    // opaque ones, and both are found.
    camera.RemoveImageFilter(ImageFilter{ &camera, &TarvoNoImageFilter, false });
    camera.RemoveImageFilter(ImageFilter{ &camera, &TarvoOtherImageFilter, false });
    EXPECT_EQ((std::vector<std::string>{ "2 a ldr" }), entries(filters.final));
    EXPECT_TRUE(filters.opaque.empty());
}

// A camera switched on in the middle of a pass must not change the set being drawn. It waits until
// the pass is over and takes part in the next one.
TEST_F(CameraRenderTest, ACameraEnabledWhileCamerasRenderJoinsAfterThePass)
{
    AddRecordedCamera("Main", 0.0f);
    Camera& late = AddRecordedCamera("Late", 1.0f);
    late.SetEnabled(false);
    // Runs while Main renders. In the second pass it also runs for both cameras, where Late is
    // already enabled.
    TarvoRenderMessageRecorder::PreRenderHook() = [&late](TarvoRenderMessageRecorder&) { late.SetEnabled(true); };
    RenderManager& manager = GetRenderManager();
    manager.RenderCameras(0, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull Main", "OnPreRender Main", "OnPostRender Main" }), RenderRecord());
    // The waiting change was applied at the end of the pass, so both cameras are listed although
    // only Main has rendered.
    EXPECT_EQ(2u, manager.GetOnscreenCameras().size());

    RenderRecord().clear();
    // Main with depth 0 comes before Late with depth 1.
    manager.RenderCameras(0, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull Main", "OnPreRender Main", "OnPostRender Main", "OnPreCull Late", "OnPreRender Late",
                  "OnPostRender Late" }),
        RenderRecord());
    EXPECT_FALSE(manager.IsInsideRendering());
}

TEST_F(CameraRenderTest, AStacksTemporariesGoBackToThePoolAfterTheStack)
{
    AddRecordedCamera("Main", 0.0f);
    RenderTexture* taken = nullptr;
    // Takes the texture from inside OnPreRender, because a stack state is current only while its
    // stack renders.
    TarvoRenderMessageRecorder::PreRenderHook() = [&taken](TarvoRenderMessageRecorder&) {
        CameraStackState* state = GetRenderManager().GetCurrentStackState();
        ASSERT_NE(nullptr, state);
        taken = state->GetTemporary(5, 32, 16, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 1);
    };
    GetRenderManager().RenderCameras(0, nullptr);
    ASSERT_NE(nullptr, taken);
    // The stack is closed by now, and closing it is what gives its temporaries back.
    EXPECT_EQ(nullptr, GetRenderManager().GetCurrentStackState());
    // Only a texture given back is handed out again.
    RenderTexture* again = GetRenderBufferManager()->GetTempBuffer(32, 16, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    EXPECT_EQ(taken, again);
    // This one was taken from the pool directly, outside a stack, so the test has to return it.
    GetRenderBufferManager()->ReleaseTempBuffer(again);
}

namespace
{
std::string s_TarvoDepthSeen;

// Notes what a callback in the middle of the loop can see: the depth texture's name or "none",
// followed by " soft" if the soft-particle keyword is on.
void RecordDepthTextureAtOpaque(Camera& camera, void*)
{
    const RenderTexture* depth = camera.GetDepthTexture();
    s_TarvoDepthSeen = depth != nullptr ? depth->GetName() : "none";
    const int32_t softParticles = GetKeywordIndex("SOFTPARTICLES_ON");
    if (ShaderPassContext::GetGlobal()->keywords.IsEnabled(softParticles))
        s_TarvoDepthSeen += " soft";
}
}

// Looks at the depth texture twice, during the loop and after the render, for requests that can
// and cannot be met.
TEST_F(CameraRenderTest, TheDepthTextureIsRenderedWhenAskedForAndGivenBackAfterTheRender)
{
    std::fill(std::begin(caps->supportsRenderTextureFormat), std::end(caps->supportsRenderTextureFormat), uint8_t(1));
    caps->npotRenderTextureSupport = 2;
    struct Case
    {
        const char* name;
        int32_t mode;
        bool deviceHasDepthTextures;
        const char* seen;
    };
    // The soft-particle keyword set before the render is always cleared: an
    // orthographic camera never wants soft particles.
    const Case cases[] = {
        { "not asked for", 0, true, "none" },
        { "no depth textures on the device", kCameraDepthTextureDepth, false, "none" },
        { "asked for", kCameraDepthTextureDepth, true, "Camera DepthTexture" },
        { "depth-normals without their shader", kCameraDepthTextureDepthNormals, true, "none" },
    };
    // One camera goes through all the cases, so a texture or keyword left by one case would show
    // up in the next.
    Camera& camera = AddRecordedCamera("Main", 0.0f);
    camera.SetOrthographic(true);
    camera.AddRenderEventCallback(&RecordDepthTextureAtOpaque, nullptr, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        caps->hasDepthTextures = c.deviceHasDepthTextures;
        camera.SetDepthTextureMode(c.mode);
        // Switched on before each render. Since no expected text ends in " soft", the render
        // itself must have switched it off.
        ShaderPassContext::GetGlobal()->keywords.Enable(GetKeywordIndex("SOFTPARTICLES_ON"));
        s_TarvoDepthSeen.clear();
        GetRenderManager().RenderCameras(0, nullptr);
        EXPECT_EQ(c.seen, s_TarvoDepthSeen);
        // The texture is gone once the render ends, even in the case where the callback saw it.
        EXPECT_EQ(nullptr, camera.GetDepthTexture());
    }
}

TEST_F(CameraRenderTest, TextureCamerasRenderInTheOffscreenPassBeforeTheDisplaysCameras)
{
    std::fill(std::begin(caps->supportsRenderTextureFormat), std::end(caps->supportsRenderTextureFormat), uint8_t(1));
    caps->npotRenderTextureSupport = 2;
    AddRecordedCamera("Main", 0.0f);
    // Its depth of 5 would place it after Main if the two shared a pass. It is expected first
    // because offscreen cameras have a pass of their own.
    Camera& textureCamera = AddRecordedCamera("Texture", 5.0f);
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(64, 64, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    ASSERT_NE(nullptr, target);
    textureCamera.SetTargetTexture(target);
    textureCamera.SetEnabled(false);
    textureCamera.SetEnabled(true);
    // Makes sure the camera counts as offscreen; otherwise the order checked below would prove
    // nothing.
    ASSERT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());

    // The order of the player's frame.
    IRenderLoop& loop = *GetRenderLoop();
    loop.RenderOffscreenCameras();
    loop.RenderDisplayCameras(0);
    std::vector<std::string> preRenders;
    // Keeps only lines that begin with "OnPreRender", one for each rendered camera, which is
    // enough to show the order.
    for (const std::string& entry : RenderRecord())
        if (entry.rfind("OnPreRender", 0) == 0)
            preRenders.push_back(entry);
    EXPECT_EQ((std::vector<std::string>{ "OnPreRender Texture", "OnPreRender Main" }), preRenders);

    // Detached first, so the camera no longer points to the texture when the pool gets it back.
    textureCamera.SetTargetTexture(nullptr);
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}

namespace
{
// Stands for the script bridge's pipeline: active while asked to be, and
// records the names of the cameras each hand-over brings.
struct TarvoPipelineHookRecord
{
    // Static because the hook consists of plain function pointers and passes no user data.
    static bool active;
    static bool IsActive() { return active; }
    static void Render(Camera* const* cameras, size_t count)
    {
        // With no cameras the line is just "pipeline", so an empty hand-over can still be seen.
        std::string entry = "pipeline";
        for (size_t i = 0; i < count; ++i)
            entry += std::string(" ") + cameras[i]->GetName();
        RenderRecord().push_back(entry);
    }
};
bool TarvoPipelineHookRecord::active = false;
// Registered by address, so it has to outlive the tests that use it.
const ScriptableRenderPipelineHook kTarvoRecordingPipelineHook = { &TarvoPipelineHookRecord::IsActive, &TarvoPipelineHookRecord::Render };

// Installs the recording pipeline for the length of one test and switches it on; a test can switch
// it off again without removing the hook.
class CameraPipelineHandOverTest : public CameraRenderTest
{
protected:
    CameraPipelineHandOverTest()
    {
        TarvoPipelineHookRecord::active = true;
        SetScriptableRenderPipelineHook(&kTarvoRecordingPipelineHook);
    }
    // Runs before the base destructor, so the cameras are destroyed with no pipeline installed.
    ~CameraPipelineHandOverTest() override { SetScriptableRenderPipelineHook(nullptr); }
};
}

// A managed frame hands over the cameras of a display together, in depth order, and sends none of
// the built-in messages.
TEST_F(CameraPipelineHandOverTest, TheFramesCamerasOfTheDisplayGoToThePipelineInOneCall)
{
    AddRecordedCamera("Main", 0.0f);
    AddRecordedCamera("Overlay", 1.0f);
    GetRenderManager().RenderCameras(0, nullptr);
    GetRenderManager().RenderCameras(1, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "pipeline Main Overlay", "pipeline" }), RenderRecord())
        << "no built-in culling or rendering; display 1 has no cameras";

    RenderRecord().clear();
    // The hook stays installed but reports itself inactive, which alone must bring the built-in
    // loop back for both cameras.
    TarvoPipelineHookRecord::active = false;
    GetRenderManager().RenderCameras(0, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull Main", "OnPreRender Main", "OnPostRender Main", "OnPreCull Overlay", "OnPreRender Overlay",
                  "OnPostRender Overlay" }),
        RenderRecord())
        << "an inactive pipeline keeps the built-in loop";
}

// An explicit render goes to the pipeline after its pre-render message; a
// preview camera always takes the built-in loop.
TEST_F(CameraPipelineHandOverTest, EveryCameraButAPreviewCameraRendersThroughThePipeline)
{
    Camera& camera = AddRecordedCamera("Main", 0.0f);
    // The pipeline takes the place of the whole DoRender step, so its cases have neither "perform"
    // nor OnPostRender. The preview case has both, and its record has no pipeline line.
    const struct
    {
        int32_t type;
        std::vector<std::string> record;
    } cases[] = {
        { kCameraTypeGame, { "OnPreCull Main", "OnPreRender Main", "pipeline Main" } },
        { kCameraTypeVR, { "OnPreCull Main", "OnPreRender Main", "pipeline Main" } },
        { kCameraTypePreview, { "OnPreCull Main", "OnPreRender Main", "perform", "OnPostRender Main" } },
    };
    for (const auto& c : cases)
    {
        RenderRecord().clear();
        // The type is read anew at each render, so the same camera can serve all three cases.
        camera.SetCameraType(c.type);
        TarvoRecordingPerform perform;
        camera.StandaloneRenderWith(kCameraRenderSetViewport, nullptr, "", perform);
        EXPECT_EQ(c.record, RenderRecord()) << c.type;
    }
}
