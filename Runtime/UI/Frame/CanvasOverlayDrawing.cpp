// Drawing the finished batches of Overlay canvases: per display, after its
// cameras, one shared set-up (stencil clear, viewport, screen parameters and
// the UI depth-test mode), then every Overlay root of that display in root
// order, each with its nested canvases where their placeholders lie.
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/Frame/CanvasBatchWalk.h"

namespace UI
{
    namespace
    {
        // The value SetupOverlayDisplay writes to the global UI depth-test property before the
        // first Overlay canvas of a display is drawn.
        constexpr float kOverlayDepthTestMode = 8.0f;
        // Depth range of the overlay projection; geometry outside it on z is clipped.
        constexpr float kOverlayNear = -1000.0f;
        constexpr float kOverlayFar = 1000.0f;

        void RenderOverlaysStep(int32_t display)
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->RenderOverlays(display);
        }

        // Sets all three matrices for each entry, so it relies on nothing that an earlier entry or
        // a nested canvas left on the device.
        void DrawOverlayEntry(Canvas& canvas, const CanvasBatchEntry& entry)
        {
            GfxDevice& device = GetGfxDevice();
            const Vector2f size = GetDisplayRenderingSize(canvas.GetTargetDisplay());
            Matrix4x4f projection;
            // One world unit is one pixel of the target display, with the origin in the lower left
            // corner.
            projection.SetOrtho(0.0f, size.x, 0.0f, size.y, kOverlayNear, kOverlayFar);
            Matrix4x4f rootToWorld;
            // The identity remains in use if the root has no transform.
            rootToWorld.SetIdentity();
            if (Transform* transform = GetTransformOf(canvas.GetRootCanvas()))
                rootToWorld = transform->GetLocalToWorldMatrix();
            Matrix4x4f overlayMatrix;
            // The vertices are in the root canvas's space, so the root's local-to-world matrix is
            // applied first and the projection second. The product goes into the projection slot,
            // which is why view and world are both set to identity.
            MultiplyMatrices4x4(projection, rootToWorld, overlayMatrix);
            Matrix4x4f identity;
            identity.SetIdentity();
            device.SetProjectionMatrix(overlayMatrix);
            device.SetViewMatrix(identity);
            device.SetWorldMatrix(identity);
            Canvas::DrawBatchEntry(canvas.GetBatchData(), entry);
        }
    }

    void InstallCanvasOverlayDrawing(bool install)
    {
        GetPlayerLoopCallbacks().renderDisplayOverlayCanvases = install ? &RenderOverlaysStep : nullptr;
    }

    void SetCanvasDepthTestMode(float mode)
    {
        static Varnith::FastPropertyName s_Name;
        // The name is resolved on the first call and kept in the static; an index of -1 means not
        // yet resolved.
        if (s_Name.index == -1)
            s_Name.Init("tarvo_GUIZTestMode");
        // Without a global sheet the mode is dropped, and a later call has to set it again.
        if (ShaderPropertySheet* sheet = GetGlobalShaderPropertySheet())
            sheet->SetFloat(s_Name.index, mode);
    }

    void CanvasManager::RenderOverlays(int32_t display)
    {
        if (GetGfxDeviceUnchecked() == nullptr)
            return;
        // The set-up is delayed until the first matching root, so a display without Overlay
        // canvases keeps its stencil and its depth-test mode, and one with several is set up once.
        bool setUp = false;
        const CanvasList roots = m_RootCanvases;
        for (Canvas* canvas : roots)
        {
            if (canvas->GetTargetDisplay() != display || canvas->GetRenderMode() != kCanvasOverlay)
                continue;
            if (!setUp)
                SetupOverlayDisplay(display);
            setUp = true;
            canvas->DrawOverlay();
        }
    }

    void CanvasManager::SetupOverlayDisplay(int32_t display)
    {
        GfxDevice& device = GetGfxDevice();
        // Only the stencil flag is passed, so what the cameras drew stays; the colour and depth
        // arguments have no effect.
        device.Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
        const Vector2f size = GetDisplayRenderingSize(display);
        device.SetViewport(RoundRectfToRectInt(Rectf(0.0f, 0.0f, size.x, size.y)));
        int32_t index = 0;
        // The last two components are 1 plus the size of a pixel: for 1024 x 768 the vector is
        // (1024, 768, 1 + 1/1024, 1 + 1/768). If the parameter is not found, nothing is written.
        if (FindBuiltinVectorParam("_ScreenParams", &index))
            device.GetBuiltinParamValues().GetWritableVector(index) = Vector4f(size.x, size.y, 1.0f + 1.0f / size.x, 1.0f + 1.0f / size.y);
        SetCanvasDepthTestMode(kOverlayDepthTestMode);
    }

    void Canvas::DrawOverlay()
    {
        // The entries are written by the batch job, so it has to finish before they are walked. A
        // nested canvas waits for its own job when the walk calls its DrawOverlay.
        WaitForCanvasBatches(m_BatchData);
        WalkCanvasBatchEntries(*this, [](Canvas& nested) { nested.DrawOverlay(); }, [this](const CanvasBatchEntry& entry) { DrawOverlayEntry(*this, entry); });
    }

    void Canvas::DrawBatchEntry(const CanvasBatchData& batchData, const CanvasBatchEntry& entry)
    {
        // The entry holds a reference, not a pointer; it is resolved at each draw and gives null
        // once the material is gone.
        Material* material = PPtr<Material>(entry.material);
        ShaderPassContext* context = ShaderPassContext::GetGlobal();
        GfxDevice* device = GetGfxDeviceUnchecked();
        // An entry without a material, shader context, device or geometry buffers draws nothing
        // and leaves the rest of the walk unaffected.
        if (material == nullptr || context == nullptr || device == nullptr || batchData.vertexBuffer == nullptr || batchData.indexBuffer == nullptr)
            return;
        const VertexStreamSource stream = { batchData.vertexBuffer->GetBuffer(), uint32_t(batchData.vertexStride) };
        const int32_t passCount = material->GetPassCount();
        // Passes are the outer loop, so each is set once for all draw calls of the entry: two
        // passes over calls 4 and 5 draw 4, 5, then 4, 5 again.
        for (int32_t pass = 0; pass < passCount; ++pass)
        {
            const int32_t channels = material->SetPass(pass, *context);
            // -1 means that the pass could not be set; the remaining passes are still tried.
            if (channels == -1)
                continue;
            for (int32_t i = entry.firstDrawCall; i < entry.firstDrawCall + entry.drawCallCount; ++i)
            {
                // drawCalls may be longer than the number in use, so both limits are checked
                // before indexing.
                if (i < 0 || i >= batchData.drawCallsUsed || size_t(i) >= batchData.drawCalls.size())
                    break;
                const CanvasDrawCall& call = batchData.drawCalls[size_t(i)];
                // Applied after SetPass and for each call, since the draw calls of one entry can
                // carry different property sheets.
                if (call.sheet != nullptr)
                    device->ApplyPropertySheetCopy(*call.sheet);
                const DrawBuffersRange range = CanvasDrawRange(call);
                device->DrawIndexedStreams(batchData.indexBuffer->GetBuffer(), &stream, 1, &range, 1, batchData.vertexDeclaration, uint32_t(channels));
            }
        }
    }
}
