#include "Scripts/Engine/UI/UIRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/Engine/UI/UIVertex.h"

void RegisterUIScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    RegisterRectTransformUtilityScriptClasses(r);
    r.Class<RenderMode>("TarvoEngine", "RenderMode")
        .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
    r.Class<Canvas>("TarvoEngine", "Canvas")
        .TARVO_METHOD(Canvas, get_renderMode)
        .TARVO_METHOD(Canvas, get_isRootCanvas)
        .TARVO_METHOD(Canvas, get_worldCamera)
        .TARVO_METHOD(Canvas, get_scaleFactor)
        .TARVO_METHOD(Canvas, set_scaleFactor)
        .TARVO_METHOD(Canvas, get_referencePixelsPerUnit)
        .TARVO_METHOD(Canvas, set_referencePixelsPerUnit)
        .TARVO_METHOD(Canvas, get_pixelPerfect)
        .TARVO_METHOD(Canvas, get_renderOrder)
        .TARVO_METHOD(Canvas, get_overrideSorting)
        .TARVO_METHOD(Canvas, set_overrideSorting)
        .TARVO_METHOD(Canvas, get_sortingOrder)
        .TARVO_METHOD(Canvas, set_sortingOrder)
        .TARVO_METHOD(Canvas, get_targetDisplay)
        .TARVO_METHOD(Canvas, get_sortingLayerID)
        .TARVO_METHOD(Canvas, set_sortingLayerID)
        .TARVO_METHOD(Canvas, get_rootCanvas)
        .TARVO_METHOD(Canvas, GetDefaultCanvasMaterial)
        .TARVO_METHOD(Canvas, GetETC1SupportedCanvasMaterial)
        .TARVO_METHOD(Canvas, add_canvasRenderEvent)
        .TARVO_METHOD(Canvas, remove_canvasRenderEvent)
        .TARVO_METHOD(Canvas, SendWillRenderCanvases)
        .TARVO_METHOD(Canvas, UpdateCanvasesNow)
        .TARVO_METHOD(Canvas, ForceUpdateCanvases);
    ScriptClassBuilder<Canvas::CanvasRenderEventHandler> handler = r.Class<Canvas::CanvasRenderEventHandler>("", "CanvasRenderEventHandler");
    handler.Parent<MulticastDelegate>().DeclaredIn<Canvas>();
    Canvas::CanvasRenderEventHandler::RegisterScriptMembers(handler);
    r.Class<CanvasGroup>("TarvoEngine", "CanvasGroup")
        .TARVO_METHOD(CanvasGroup, get_alpha)
        .TARVO_METHOD(CanvasGroup, set_alpha)
        .TARVO_METHOD(CanvasGroup, get_interactable)
        .TARVO_METHOD(CanvasGroup, get_blocksRaycasts)
        .TARVO_METHOD(CanvasGroup, get_ignoreParentGroups)
        .TARVO_METHOD(CanvasGroup, BlocksRaycastAt);
    r.Class<UIVertex>("TarvoEngine", "UIVertex")
        .TARVO_FIELD(UIVertex, position, kFieldPublic)
        .TARVO_FIELD(UIVertex, normal, kFieldPublic)
        .TARVO_FIELD(UIVertex, color, kFieldPublic)
        .TARVO_FIELD(UIVertex, uv0, kFieldPublic)
        .TARVO_FIELD(UIVertex, uv1, kFieldPublic)
        .TARVO_FIELD(UIVertex, uv2, kFieldPublic)
        .TARVO_FIELD(UIVertex, uv3, kFieldPublic)
        .TARVO_FIELD(UIVertex, tangent, kFieldPublic)
        .Field("simpleVert", &UIVertex::simpleVert, kFieldPublic);
    r.Class<CanvasRenderer>("TarvoEngine", "CanvasRenderer")
        .TARVO_METHOD(CanvasRenderer, SetColor)
        .TARVO_METHOD(CanvasRenderer, GetColor)
        .TARVO_METHOD(CanvasRenderer, EnableRectClipping)
        .TARVO_METHOD(CanvasRenderer, DisableRectClipping)
        .TARVO_METHOD(CanvasRenderer, set_hasPopInstruction)
        .TARVO_METHOD(CanvasRenderer, get_materialCount)
        .TARVO_METHOD(CanvasRenderer, set_materialCount)
        .TARVO_METHOD(CanvasRenderer, SetMaterial)
        .TARVO_METHOD(CanvasRenderer, set_popMaterialCount)
        .TARVO_METHOD(CanvasRenderer, SetPopMaterial)
        .TARVO_METHOD(CanvasRenderer, SetTexture)
        .TARVO_METHOD(CanvasRenderer, SetAlphaTexture)
        .TARVO_METHOD(CanvasRenderer, SetMesh)
        .TARVO_METHOD(CanvasRenderer, Clear)
        .TARVO_METHOD(CanvasRenderer, get_cull)
        .TARVO_METHOD(CanvasRenderer, set_cull)
        .TARVO_METHOD(CanvasRenderer, get_absoluteDepth)
        .TARVO_METHOD(CanvasRenderer, get_hasMoved)
        .TARVO_METHOD(CanvasRenderer, SetMaterialAndTexture)
        .TARVO_METHOD(CanvasRenderer, SplitUIVertexStreams)
        .TARVO_METHOD(CanvasRenderer, SplitUIVertexStreamsNoIndices)
        .TARVO_METHOD(CanvasRenderer, CreateUIVertexStream);
}
