// The hand-off to a script-side render pipeline through the scripting
// manager: when the graphics settings' asset counts as active, and one
// hand-over with a pipeline asset made from script whose pipeline logs the
// cameras it gets and takes a temporary and an object through the context,
// both gone once the hand-over ends.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"
#include "Runtime/Rendering/Renderers/IntermediateRendererTestSupport.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderContext.h"
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderPipeline.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/RenderPipeline.h"

namespace
{
    namespace ScriptPipeline = TarvoEngine::Experimental::Rendering;

    // What the script pipeline saw and did. It lives outside the pipeline because the pipeline is
    // made on the script side and the tests hold no pointer to it.
    struct HandOffRecord
    {
        std::vector<std::string> renders;
        int destroyedObjects = 0;
        uint32_t firstPageSize = 0;
        // Only compared with null by the tests: the context has given the texture back by the time
        // they look.
        RenderTexture* temporary = nullptr;
    };
    HandOffRecord& HandOffLog()
    {
        static HandOffRecord s_Record;
        return s_Record;
    }

    // Counts in its destructor, so the count tells when the context that adopted the object let go
    // of it.
    class CountedLoopObject : public ScriptableRenderLoopObject
    {
    public:
        ~CountedLoopObject() override { ++HandOffLog().destroyedObjects; }
    };

    class HandOffPipeline : public ScriptObject, public ScriptPipeline::IRenderPipeline
    {
        TARVO_CLASS_NAMED(HandOffPipeline, ScriptObject, "HandOffPipeline", "Tests", "BridgeTests.dll", ScriptPipeline::IRenderPipeline)
    public:
        bool get_disposed() override { return false; }
        void Render(ScriptPipeline::ScriptableRenderContext context, const Ref<Array<Ref<TarvoEngine::Camera>>>& cameras) override
        {
            // One entry per call: "render", then a blank and the native instance ID of each camera
            // in order. An empty camera array logs the bare word, which is how an empty hand-over
            // can be told from none.
            std::string entry = "render";
            for (int32_t i = 0; i < cameras->GetLength(); ++i)
                entry += " " + std::to_string(Scripting::GetWrapperNativePtr(ToScriptingObject((*cameras)[i].GetObject()))->GetInstanceID());
            HandOffLog().renders.push_back(entry);
            // What render-loop bindings do with the native context.
            ::ScriptableRenderContext& native = *reinterpret_cast<::ScriptableRenderContext*>(context.m_Ptr);
            // Read before the object is adopted, so it shows the page size of a context that holds
            // nothing yet.
            HandOffLog().firstPageSize = native.GetCursor().GetPageSize();
            RenderTextureDesc desc{ 16, 16, 1, 1, RenderTexture::kFormatDefault, 0, 2, 0, 0, 0 };
            // Both hand-overs ask with the same ID and description, so the second can be served by
            // the texture the first gave back.
            HandOffLog().temporary = native.GetTemporaryRenderTexture(7, desc);
            // The context takes ownership here; nothing in the test deletes the object.
            native.AdoptRenderLoopObject(NewWithLabel<CountedLoopObject>(kMemTempJobAlloc));
        }
    };

    class HandOffPipelineAsset : public TarvoEngine::ScriptableObject, public ScriptPipeline::IRenderPipelineAsset
    {
        TARVO_CLASS_NAMED(HandOffPipelineAsset, TarvoEngine::ScriptableObject, "HandOffPipelineAsset", "Tests", "BridgeTests.dll", ScriptPipeline::IRenderPipelineAsset)
    public:
        void DestroyCreatedInstances() override {}
        Ref<ScriptPipeline::IRenderPipeline> CreatePipeline() override { return New<HandOffPipeline>(); }
    };

    // Each test constructs the fixture and so comes through here, but the static's initializer
    // registers the classes just once per process.
    void RegisterHandOffClasses()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("BridgeTests.dll");
            r.Class<HandOffPipeline>("Tests", "HandOffPipeline");
            r.Class<HandOffPipelineAsset>("Tests", "HandOffPipelineAsset");
            return true;
        }();
        (void)s_Registered;
    }

    class ScriptableRenderPipelineTest : public CameraTest
    {
    protected:
        ScriptableRenderPipelineTest()
        {
            // The record is static and would otherwise carry the previous test's entries into this
            // one.
            HandOffLog() = HandOffRecord();
            AllowEveryRenderTexture(caps);
            RegisterHandOffClasses();
        }
        // The pipeline goes before the asset that created it, and the render buffers go last. All
        // of this runs in the destructor body, while the device, caps and settings members still
        // exist.
        ~ScriptableRenderPipelineTest() override
        {
            ScriptPipeline::RenderPipelineManager::CleanupRenderPipeline();
            // A test that destroys the asset itself sets the pointer to null first.
            if (asset != nullptr)
                DestroyObjectImmediate(asset);
            GetRenderBufferManager()->Cleanup();
        }

        // A pipeline asset made from script, named by the graphics settings.
        void UseScriptAsset()
        {
            const Ref<HandOffPipelineAsset> script = TarvoEngine::ScriptableObject::CreateInstance<HandOffPipelineAsset>();
            // The settings refer to the asset by instance ID, so the native half of the script
            // object is needed.
            asset = Scripting::GetWrapperNativePtr(ToScriptingObject(script.GetObject()));
            // A failure here returns from this helper only; the calling test goes on, with no
            // asset named in the settings.
            ASSERT_NE(nullptr, asset);
            settings->m_CustomRenderPipeline.SetInstanceID(asset->GetInstanceID());
        }

        // Members are destroyed in reverse order, so the settings go first and the script frame
        // last, after everything that was set up inside it.
        ScriptFrameScope frame;
        ScopedGraphicsCaps caps;
        RenderTargetRecordingDevice device;
        ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
        Object* asset = nullptr;
    };

    TEST_F(ScriptableRenderPipelineTest, OnlyAnAssetThatResolvesMakesThePipelineActive)
    {
        EXPECT_FALSE(IsScriptableRenderPipelineActive()) << "no asset named";
        UseScriptAsset();
        EXPECT_TRUE(IsScriptableRenderPipelineActive()) << "the script bridge installed the hand-off";
        // The settings keep the instance ID of the destroyed asset; it is the lookup that now
        // fails.
        DestroyObjectImmediate(asset);
        // Keeps the fixture's destructor from destroying the asset a second time.
        asset = nullptr;
        EXPECT_FALSE(IsScriptableRenderPipelineActive()) << "the named asset is gone";
    }

    TEST_F(ScriptableRenderPipelineTest, AHandOverRendersTheCamerasAndEndsWithItsContext)
    {
        UseScriptAsset();
        Camera* first = &AddCamera();
        Camera* second = &AddCamera();
        int32_t destroyedRenderers = 0;
        // Only the second camera gets a renderer, and the renderer raises the counter when it is
        // destroyed.
        ASSERT_TRUE(second->GetIntermediateRenderers().Add(new TarvoCountedIntermediateRenderer(&destroyedRenderers)));
        const size_t inUseBefore = GetRenderBufferManager()->GetInUseCount();
        const size_t freeBefore = GetRenderBufferManager()->GetFreeCount();

        Camera* const cameras[2] = { first, second };
        RenderWithScriptableRenderPipeline(cameras, 2);
        // An empty list is a full hand-over too: it makes its own context, calls the pipeline and
        // ends the context.
        RenderWithScriptableRenderPipeline(cameras, 0);

        EXPECT_EQ(HandOffLog().renders,
            (std::vector<std::string>{ "render " + std::to_string(first->GetInstanceID()) + " " + std::to_string(second->GetInstanceID()), "render" }));
        EXPECT_EQ(0x8000u, HandOffLog().firstPageSize);
        ASSERT_NE(nullptr, HandOffLog().temporary);
        EXPECT_EQ(2, HandOffLog().destroyedObjects) << "each context destroys the object it owned";
        EXPECT_EQ(inUseBefore, GetRenderBufferManager()->GetInUseCount()) << "the temporaries are given back";
        // The first hand-over leaves its texture in the free list; the second takes that one and
        // puts it back, so the count grows by one and not by two.
        EXPECT_EQ(freeBefore + 1, GetRenderBufferManager()->GetFreeCount()) << "one texture, taken twice";
        EXPECT_EQ(0u, second->GetIntermediateRenderers().GetCount());
        // Stays at one after two hand-overs, because the second had no cameras to clear.
        EXPECT_EQ(1, destroyedRenderers);
    }
}
