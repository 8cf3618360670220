/*
 * Runs rendering through a scriptable pipeline and registers the classes involved. A hand-over
 * first settles which asset is current, asks it for a pipeline when one is needed, then wraps the
 * native context address and calls Render. The current asset and its pipeline are static
 * references that carry over from one call to the next.
 */
#include "Scripts/Engine/Rendering/RenderPipeline.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine::Experimental::Rendering
{
    // With no current asset it only clears the two references, so a repeated call releases nothing
    // more.
    void RenderPipelineManager::CleanupRenderPipeline()
    {
        if (const Ref<IRenderPipelineAsset> asset = s_CurrentPipelineAsset.Get(); !asset.IsNull())
            asset->DestroyCreatedInstances();
        s_CurrentPipelineAsset = nullptr;
        s_CurrentPipeline = nullptr;
    }

    bool RenderPipelineManager::PrepareRenderPipeline(const Ref<IRenderPipelineAsset>& pipe)
    {
        // Object identity decides: the same asset keeps its pipeline. Null while nothing is
        // current also counts as unchanged and ends in the false return.
        if (s_CurrentPipelineAsset.Get().GetObject() != pipe.GetObject())
        {
            // Has to come before the new asset is stored, because cleanup asks whichever asset is
            // current to destroy its instances.
            if (!s_CurrentPipelineAsset.Get().IsNull())
                CleanupRenderPipeline();
            s_CurrentPipelineAsset = pipe;
        }
        const Ref<IRenderPipelineAsset> asset = s_CurrentPipelineAsset.Get();
        if (!asset.IsNull())
        {
            const Ref<IRenderPipeline> pipeline = s_CurrentPipeline.Get();
            if (pipeline.IsNull() || pipeline->get_disposed())
                s_CurrentPipeline = asset->CreatePipeline();
        }
        // True means that an asset is current, not that it produced a pipeline.
        return !s_CurrentPipelineAsset.Get().IsNull();
    }

    bool RenderPipelineManager::DoRenderLoop_Internal(const Ref<IRenderPipelineAsset>& pipe, const Ref<Array<Ref<Camera>>>& cameras, intptr_t loopPtr)
    {
        if (!PrepareRenderPipeline(pipe))
            return false;
        ScriptableRenderContext context;
        context.m_Ptr = loopPtr;
        // If CreatePipeline returned null, this dereference raises NullReferenceException.
        s_CurrentPipeline->Render(context, cameras);
        return true;
    }
}

void RegisterRenderPipelineScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Experimental::Rendering;
    constexpr const char* kNamespace = "TarvoEngine.Experimental.Rendering";
    r.Class<ScriptableRenderContext>(kNamespace, "ScriptableRenderContext").Field("m_Ptr", &ScriptableRenderContext::m_Ptr, kFieldPrivate);
    r.Class<IRenderPipeline>(kNamespace, "IRenderPipeline").Method<&IRenderPipeline::get_disposed>("get_disposed").Method<&IRenderPipeline::Render>("Render");
    r.Class<IRenderPipelineAsset>(kNamespace, "IRenderPipelineAsset")
        .Method<&IRenderPipelineAsset::DestroyCreatedInstances>("DestroyCreatedInstances")
        .Method<&IRenderPipelineAsset::CreatePipeline>("CreatePipeline");
    r.Class<RenderPipelineManager>(kNamespace, "RenderPipelineManager")
        .TARVO_METHOD(RenderPipelineManager, get_currentPipeline)
        .Method<&RenderPipelineManager::set_currentPipeline>("set_currentPipeline", kMethodPrivate)
        .TARVO_METHOD(RenderPipelineManager, CleanupRenderPipeline)
        .TARVO_METHOD(RenderPipelineManager, DoRenderLoop_Internal);
}
