#pragma once
// "TarvoEngine.Experimental.Rendering": the script side of a scriptable
// render pipeline. While the graphics settings name a pipeline asset, the
// native cameras hand their rendering to RenderPipelineManager, which keeps
// the current asset and the pipeline it created and renders through it.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine::Experimental::Rendering
{
    // The native render context of one hand-over, by address.
    struct ScriptableRenderContext
    {
        TARVO_STRUCT_NAMED(ScriptableRenderContext, "ScriptableRenderContext", "TarvoEngine.Experimental.Rendering", kEngineImage)
        intptr_t m_Ptr = 0;
    };

    class IRenderPipeline
    {
        TARVO_INTERFACE_NAMED(IRenderPipeline, "IRenderPipeline", "TarvoEngine.Experimental.Rendering", kEngineImage)
    public:
        virtual bool get_disposed() = 0;
        virtual void Render(ScriptableRenderContext renderContext, const Ref<Array<Ref<Camera>>>& cameras) = 0;
    };

    class IRenderPipelineAsset
    {
        TARVO_INTERFACE_NAMED(IRenderPipelineAsset, "IRenderPipelineAsset", "TarvoEngine.Experimental.Rendering", kEngineImage)
    public:
        // Releases every pipeline this asset created.
        virtual void DestroyCreatedInstances() = 0;
        virtual Ref<IRenderPipeline> CreatePipeline() = 0;
    };

    class RenderPipelineManager : public ScriptObject
    {
        TARVO_CLASS_NAMED(RenderPipelineManager, ScriptObject, "RenderPipelineManager", "TarvoEngine.Experimental.Rendering", kEngineImage)
    public:
        static Ref<IRenderPipeline> get_currentPipeline() { return s_CurrentPipeline.Get(); }
        static void set_currentPipeline(const Ref<IRenderPipeline>& pipeline) { s_CurrentPipeline = pipeline; }

        // The current asset releases its pipelines; then neither an asset
        // nor a pipeline is current.
        static void CleanupRenderPipeline();
        // Called by the native cameras: false when no asset is current after
        // preparing, else the current pipeline renders the cameras.
        static bool DoRenderLoop_Internal(const Ref<IRenderPipelineAsset>& pipe, const Ref<Array<Ref<Camera>>>& cameras, intptr_t loopPtr);

    private:
        // A new asset replaces the current one (cleaned up first); a current
        // asset gets a pipeline when it has none or its pipeline is disposed.
        static bool PrepareRenderPipeline(const Ref<IRenderPipelineAsset>& pipe);

        static inline StaticRef<IRenderPipelineAsset> s_CurrentPipelineAsset;
        static inline StaticRef<IRenderPipeline> s_CurrentPipeline;
    };
}

class ScriptRegistration;

void RegisterRenderPipelineScriptClasses(ScriptRegistration& r);
