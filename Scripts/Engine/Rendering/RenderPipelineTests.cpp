// The script render pipeline manager over test assets and pipelines that
// log what they are asked: one pipeline per asset until it is disposed, a
// new asset releasing the old one's pipelines before it creates its own, a
// null asset cleaning up and refusing, and a missing pipeline raising.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Rendering/RenderPipeline.h"

namespace RenderPipelineTests
{
    using namespace TarvoEngine::Experimental::Rendering;
    using TarvoEngine::Camera;

    constexpr const char* kImage = "RenderPipelineTests.dll";

    // One log shared by the test assets and pipelines, so the order of entries shows the order of
    // calls across objects.
    std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }

    // Records each Render with its own id, the context address in decimal and the camera count.
    // Only the array's length is read, so the camera elements may be null.
    class LoggingPipeline : public ScriptObject, public IRenderPipeline
    {
        TARVO_CLASS_NAMED(LoggingPipeline, ScriptObject, "LoggingPipeline", "Tests", kImage, IRenderPipeline)
    public:
        bool get_disposed() override { return disposed; }
        void Render(ScriptableRenderContext context, const Ref<Array<Ref<Camera>>>& cameras) override
        {
            Log().push_back("render " + std::to_string(id) + " context " + std::to_string(context.m_Ptr) + " cameras " + std::to_string(cameras->GetLength()));
        }

        int32_t id = 0;
        // Set by a test to make the manager ask the asset for a replacement.
        bool disposed = false;
    };

    // Logs creation and release under its name, and keeps the newest pipeline in `last` so that a
    // test can dispose it or compare it with the current one.
    class LoggingPipelineAsset : public ScriptObject, public IRenderPipelineAsset
    {
        TARVO_CLASS_NAMED(LoggingPipelineAsset, ScriptObject, "LoggingPipelineAsset", "Tests", kImage, IRenderPipelineAsset)
    public:
        void DestroyCreatedInstances() override { Log().push_back(std::string("release ") + name); }
        Ref<IRenderPipeline> CreatePipeline() override
        {
            Log().push_back(std::string("create ") + name);
            // Returns before the counter moves, so a refused creation uses up no id.
            if (createsNothing)
                return Ref<IRenderPipeline>();
            last = New<LoggingPipeline>();
            last->id = ++s_Created;
            return last;
        }

        // Not owned; the tests pass string literals, which outlive the asset.
        const char* name = "";
        bool createsNothing = false;
        Ref<LoggingPipeline> last;
        // Counts over all assets, so the first pipeline of a second asset gets id 2, not 1.
        static inline int32_t s_Created = 0;
    };

    class RenderPipelineManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The manager's state is static and outlives a test. Cleaning up before the log is
            // cleared keeps a leftover asset's release entry out of the next test.
            RenderPipelineManager::CleanupRenderPipeline();
            Log().clear();
            LoggingPipelineAsset::s_Created = 0;
        }
        void TearDown() override { RenderPipelineManager::CleanupRenderPipeline(); }

        static Ref<LoggingPipelineAsset> Asset(const char* name)
        {
            Ref<LoggingPipelineAsset> asset = New<LoggingPipelineAsset>();
            asset->name = name;
            return asset;
        }
        static bool RenderWith(const Ref<IRenderPipelineAsset>& asset, int32_t cameraCount = 1)
        {
            // The made-up context address 0x8000 appears in the log as 32768.
            return RenderPipelineManager::DoRenderLoop_Internal(asset, Array<Ref<Camera>>::New(cameraCount), 0x8000);
        }

        ScriptFrameScope frame;
    };

    // Two renders share pipeline 1, even with no cameras. Once it is marked disposed, the third
    // render creates pipeline 2 from the same asset, and no release is logged because the asset
    // did not change.
    TEST_F(RenderPipelineManagerTest, OneAssetCreatesOnePipelineUntilItIsDisposed)
    {
        const Ref<LoggingPipelineAsset> asset = Asset("a");
        EXPECT_TRUE(RenderWith(asset));
        EXPECT_TRUE(RenderWith(asset, 0));
        asset->last->disposed = true;
        EXPECT_TRUE(RenderWith(asset, 2));
        EXPECT_EQ(Log(), (std::vector<std::string>{ "create a", "render 1 context 32768 cameras 1", "render 1 context 32768 cameras 0", "create a",
                             "render 2 context 32768 cameras 2" }));
        EXPECT_EQ(RenderPipelineManager::get_currentPipeline().GetObject(), asset->last.GetObject());
    }

    // Switching from a to b must log "release a" before "create b". Passing null then releases b
    // and returns false.
    TEST_F(RenderPipelineManagerTest, AnotherAssetReleasesTheFirstsPipelinesFirstAndNullCleansUp)
    {
        EXPECT_TRUE(RenderWith(Asset("a")));
        EXPECT_TRUE(RenderWith(Asset("b")));
        EXPECT_FALSE(RenderWith(Ref<IRenderPipelineAsset>()));
        EXPECT_EQ(Log(), (std::vector<std::string>{ "create a", "render 1 context 32768 cameras 1", "release a", "create b",
                             "render 2 context 32768 cameras 1", "release b" }));
        EXPECT_TRUE(RenderPipelineManager::get_currentPipeline().IsNull());
        Log().clear();
        // Null now matches the empty current asset, so cleanup is not even entered.
        EXPECT_FALSE(RenderWith(Ref<IRenderPipelineAsset>()));
        EXPECT_TRUE(Log().empty()) << "nothing current, nothing released";
    }

    // The asset becomes current although it returned a null pipeline, so preparation succeeds and
    // the failure only shows when Render is called on it.
    TEST_F(RenderPipelineManagerTest, AnAssetThatCreatesNoPipelineRaisesAtTheRender)
    {
        const Ref<LoggingPipelineAsset> asset = Asset("empty");
        asset->createsNothing = true;
        bool raised = false;
        try
        {
            RenderWith(asset);
        }
        catch (NullReferenceException*)
        {
            raised = true;
        }
        // The exception has been handled here, so the runtime's in-flight record is reset to none.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        EXPECT_TRUE(raised);
        EXPECT_EQ(Log(), (std::vector<std::string>{ "create empty" }));
    }
}
