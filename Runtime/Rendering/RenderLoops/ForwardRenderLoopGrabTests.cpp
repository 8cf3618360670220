// Grab passes in the forward loop: the camera's grab-pass registry decides
// whether a grab pass reads the frame (one render job, its texture
// prepared), and cleaning up the render returns the grab textures.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// Counts the render jobs of each run.
class ForwardGrabTestDevice : public RenderTargetRecordingDevice
{
public:
    void ExecuteAsync(int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency) override
    {
        // The count is noted before the base class handles the call, so the test can read how the
        // work was split without looking at what was drawn.
        jobCounts.push_back(count);
        RenderTargetRecordingDevice::ExecuteAsync(count, function, args, userData, dependency);
    }
    // With a minimum of one item, four objects are enough to be split. A larger minimum could give
    // one job in both cases and hide the difference the test looks for.
    int32_t GetMinRenderJobItems() override { return 1; }
    std::vector<int32_t> jobCounts;
};

int32_t ForwardGrabTestWorkers()
{
    return 4;
}

// A rendering camera, the pool over a device that makes surfaces, and a
// shader whose one subshader grabs the frame and then draws.
class ForwardGrabTest : public CameraTest
{
protected:
    // The order matters: the caps and the texture id map come before anything that may make
    // textures, and m_Runtime becomes the default before Object::Produce makes the shader. The
    // material comes last because it is made from that shader.
    ForwardGrabTest()
    {
        caps->maxRenderTextureSize = 4096;
        caps->npotRenderTextureSupport = 2;
        // With every format marked as supported, the caps cannot be what keeps a grab texture from
        // being made.
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
            caps->supportsRenderTextureFormat[format] = 1;
        Texture::TextureIdMap::Initialize();
        ShaderRenderingModuleInitialize();
        GetGfxDeviceHooks().renderJobWorkerCount = &ForwardGrabTestWorkers;
        camera = &AddCamera();
        GetRenderManager().SetCurrentCamera(camera, nullptr);

        // The grab is added first, so it is pass 0 and the drawing pass is pass 1.
        Varnith::SubShader* subShader = Varnith::SubShader::Create();
        Varnith::Pass* grab = Varnith::Pass::Create();
        grab->kind = Varnith::Pass::kGrab;
        subShader->AddPass(grab);
        Varnith::Pass* draw = Varnith::Pass::Create();
        draw->kind = Varnith::Pass::kUnbuilt;
        subShader->AddPass(draw);
        m_Runtime = Varnith::RuntimeShader::Create();
        m_Runtime->AddSubShader(subShader);
        // The forward path's subshader.
        m_Runtime->pathSubShader[2] = 0;
        // The default is global state, so the old one is kept for the destructor to put back.
        m_SavedDefault = Shader::GetDefaultRuntimeShader();
        Shader::SetDefaultRuntimeShader(m_Runtime);
        shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        material = materials.Make(shader);
    }
    // The shader object goes before the runtime shader, and the saved default is restored before
    // m_Runtime is destroyed, so the global never points at a destroyed shader.
    ~ForwardGrabTest() override
    {
        DestroySingleObject(shader);
        Shader::SetDefaultRuntimeShader(m_SavedDefault);
        Varnith::RuntimeShader::Destroy(m_Runtime);
        GetGfxDeviceHooks().renderJobWorkerCount = nullptr;
        ShaderRenderingModuleCleanup();
        GetRenderBufferManager()->Cleanup();
    }

    ScopedGraphicsCaps caps;
    ForwardGrabTestDevice device;
    Camera* camera = nullptr;
    Shader* shader = nullptr;
    RenderLoopTestMaterials materials;
    SharedMaterialData* material = nullptr;

private:
    Varnith::RuntimeShader* m_SavedDefault = nullptr;
    Varnith::RuntimeShader* m_Runtime = nullptr;
};
}

TEST_F(ForwardGrabTest, AGrabPassTheCameraTakesDrawsInOneJobUntilTheRenderIsCleanedUp)
{
    struct Case
    {
        const char* name;
        bool camera;
        bool oneJob;
        // Grab textures still held after the render but before the cleanup.
        size_t texturesInUse;
    };
    const Case cases[] = {
        { "the registry takes the grab: one job", true, true, 1 },
        { "without a camera no registry takes it", false, false, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.jobCounts.clear();
        RenderLoopTestScene scene;
        // The camera is the only input that differs between the cases; scene, shader and material
        // are the same.
        scene.context->camera = c.camera ? camera : nullptr;
        for (int i = 0; i < 4; ++i)
            scene.AddNode(Vector3f(0, 0, float(i)), { { material, 2000 } });
        BuildRenderObjectLists(*scene.context, ReplacementShaderRecord{ nullptr, 0 });
        ASSERT_EQ(4u, scene.context->opaqueObjects.size());
        DoForwardShaderRenderLoop(*scene.context, scene.context->opaqueObjects, true, false, false, 0);
        // One render must make exactly one ExecuteAsync call. This is an ASSERT because the next
        // check indexes the first entry.
        ASSERT_EQ(1u, device.jobCounts.size());
        // The case without a camera passes on any count but 1, so it does not depend on the exact
        // split.
        EXPECT_EQ(c.oneJob, device.jobCounts[0] == 1);
        EXPECT_EQ(c.texturesInUse, GetRenderBufferManager()->GetInUseCount());

        RenderLoop loop;
        // The loop gets a reference of its own for the cleanup to drop, and the scene keeps the
        // one it had.
        scene.context->Retain();
        loop.context = scene.context;
        CleanupRenderLoop(loop);
        EXPECT_EQ(nullptr, loop.context);
        // A count of zero also means the next case does not start with textures left from this
        // one.
        EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
    }
}
