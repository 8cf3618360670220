/*
 * Turns property, layout and hierarchy changes into deferred mesh and material updates. Setters
 * and engine callbacks raise m_VertsDirty or m_MaterialDirty and queue the graphic with
 * CanvasRebuildRegistry; Rebuild later reads those flags and sends the results to the canvas
 * renderer. The vertex helper, worker mesh, default material and white texture are statics shared
 * by all graphics, so one graphic's mesh must reach its renderer before the next is generated. The
 * cached m_Canvas decides under which canvas the graphic is listed, so the callbacks take it off
 * the old canvas before adding it to the new one.
 */
#include "Scripts/UI/Core/Graphic.h"

#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Core/CanvasGraphicRegistry.h"
#include "Scripts/UI/Core/IRaycastLocationFilter.h"
#include "Scripts/UI/Core/MeshEffects.h"
#include "Scripts/UI/Core/VertexHelper.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"
#include "Scripts/UI/Masking/IMaterialAdjuster.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        using ComponentList = List<Ref<TE::Component>>;
    }

    void Graphic::Ctor()
    {
        // The driver is created and given its owner here because CrossFadeColor uses it without a
        // null test.
        m_ColorTweenRunner = New<TweenDriver<ColorTween>>();
        m_ColorTweenRunner->Init(RefTo(this));
    }

    Ref<VertexHelper> Graphic::GetVertexHelper()
    {
        if (s_VertexHelper.Get().IsNull())
            s_VertexHelper = New<VertexHelper>();
        return s_VertexHelper.Get();
    }

    Ref<Graphic::DirtyCallback> Graphic::Combined(const Ref<DirtyCallback>& a, const Ref<DirtyCallback>& b)
    {
        // Delegate works on the base type, so the result is cast back to the callback type;
        // Removed does the same.
        return Cast<DirtyCallback>(Delegate::Combine(a, b));
    }

    Ref<Graphic::DirtyCallback> Graphic::Removed(const Ref<DirtyCallback>& a, const Ref<DirtyCallback>& b)
    {
        return Cast<DirtyCallback>(Delegate::Remove(a, b));
    }

    void Graphic::set_color(TE::Color value)
    {
        // SetColor writes m_Color through the reference and reports whether it changed, so
        // assigning the same colour queues no rebuild.
        if (PropertySetter::SetColor(m_Color, value))
            SetVerticesDirty();
    }

    void Graphic::SetAllDirty()
    {
        SetLayoutDirty();
        SetVerticesDirty();
        SetMaterialDirty();
    }

    void Graphic::SetLayoutDirty()
    {
        if (!IsActive())
            return;
        // Layout goes to LayoutRebuildTask and sets no flag, unlike vertices and material, which
        // Rebuild has to tell apart later.
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
        if (!m_OnDirtyLayoutCallback.IsNull())
            m_OnDirtyLayoutCallback->Invoke();
    }

    void Graphic::SetVerticesDirty()
    {
        if (!IsActive())
            return;
        // The flag tells Rebuild which half to redo; being queued alone would make it do nothing.
        m_VertsDirty = true;
        CanvasRebuildRegistry::RegisterForGraphicRebuild(RefTo(this));
        if (!m_OnDirtyVertsCallback.IsNull())
            m_OnDirtyVertsCallback->Invoke();
    }

    void Graphic::SetMaterialDirty()
    {
        if (!IsActive())
            return;
        m_MaterialDirty = true;
        CanvasRebuildRegistry::RegisterForGraphicRebuild(RefTo(this));
        if (!m_OnDirtyMaterialCallback.IsNull())
            m_OnDirtyMaterialCallback->Invoke();
    }

    int32_t Graphic::get_depth() { return get_canvasRenderer()->get_absoluteDepth(); }

    Ref<TE::RectTransform> Graphic::get_rectTransform()
    {
        if (m_RectTransform.IsNull())
            m_RectTransform = GetComponent<TE::RectTransform>();
        return m_RectTransform;
    }

    Ref<TE::Canvas> Graphic::get_canvas()
    {
        if (m_Canvas == nullptr)
            CacheCanvas();
        return m_Canvas;
    }

    Ref<TE::CanvasRenderer> Graphic::get_canvasRenderer()
    {
        if (m_CanvasRenderer == nullptr)
            m_CanvasRenderer = GetComponent<TE::CanvasRenderer>();
        return m_CanvasRenderer;
    }

    Ref<TE::Material> Graphic::get_defaultGraphicMaterial()
    {
        if (s_DefaultUI.Get() == nullptr)
            s_DefaultUI = TE::Canvas::GetDefaultCanvasMaterial();
        return s_DefaultUI.Get();
    }

    Ref<TE::Material> Graphic::get_material() { return m_Material != nullptr ? m_Material : get_defaultMaterial(); }

    void Graphic::set_material(const Ref<TE::Material>& value)
    {
        // Compares with the stored field, not with get_material, so assigning the default material
        // explicitly to a graphic that has none still counts as a change.
        if (m_Material == value)
            return;
        m_Material = value;
        SetMaterialDirty();
    }

    Ref<TE::Material> Graphic::get_materialForRendering()
    {
        // The material passes through the adjusters in list order: with two of them, the second
        // receives what the first returned. With none, get_material is returned unchanged. The
        // list is borrowed from a pool and must be released before returning.
        Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
        GetComponents(TE::ScriptTypeOf<IMaterialAdjuster>(), components);
        Ref<TE::Material> current = get_material();
        for (int32_t i = 0; i < components->get_Count(); ++i)
            current = Cast<IMaterialAdjuster>(components->get_Item(i))->AdjustMaterial(current);
        SharedListPool<Ref<TE::Component>>::Release(components);
        return current;
    }

    Ref<TE::Texture> Graphic::get_mainTexture() { return s_WhiteTexture.Get(); }

    Ref<TE::Mesh> Graphic::get_workerMesh()
    {
        if (s_Mesh.Get() == nullptr)
        {
            // The mesh is named and flagged before it is stored in s_Mesh, so later callers get it
            // fully set up.
            Ref<TE::Mesh> mesh = New<TE::Mesh>();
            mesh->set_name(String::NewFromUTF8(UITexts::kWorkerMeshName));
            mesh->set_hideFlags(TE::HideFlags::HideAndDontSave);
            s_Mesh = mesh;
        }
        return s_Mesh.Get();
    }

    void Graphic::Rebuild(RebuildStage update)
    {
        // Returning here leaves both flags set, so a culled graphic keeps its pending work for a
        // later PreRender call.
        if (get_canvasRenderer()->get_cull() || update != RebuildStage::PreRender)
            return;
        if (m_VertsDirty)
        {
            UpdateGeometry();
            m_VertsDirty = false;
        }
        if (m_MaterialDirty)
        {
            UpdateMaterial();
            m_MaterialDirty = false;
        }
    }

    void Graphic::UpdateMaterial()
    {
        if (!IsActive())
            return;
        Ref<TE::CanvasRenderer> renderer = get_canvasRenderer();
        // The slot count is set before SetMaterial fills slot 0.
        renderer->set_materialCount(1);
        renderer->SetMaterial(get_materialForRendering(), 0);
        renderer->SetTexture(get_mainTexture());
    }

    void Graphic::UpdateGeometry()
    {
        // The flag starts as true, so a graphic takes the legacy path unless
        // set_useLegacyMeshGeneration(false) is called.
        if (m_UseLegacyMeshGeneration)
            DoLegacyMeshGeneration();
        else
            DoMeshGeneration();
    }

    namespace
    {
        bool HasDrawableRect(const Ref<TE::RectTransform>& rect)
        {
            if (rect == nullptr)
                return false;
            const TE::Rect area = rect->get_rect();
            // Zero passes and negative sizes fail: a 0 by 40 rectangle is still populated, while
            // one with width -1 gets an empty mesh.
            return area.get_width() >= 0 && area.get_height() >= 0;
        }

        // Every mesh modifier of the object, in component order.
        template<class Target>
        void ModifyThrough(const Ref<TE::Component>& owner, const Target& target)
        {
            Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
            owner->GetComponents(TE::ScriptTypeOf<IMeshModifier>(), components);
            for (int32_t i = 0; i < components->get_Count(); ++i)
                Cast<IMeshModifier>(components->get_Item(i))->ModifyMesh(target);
            SharedListPool<Ref<TE::Component>>::Release(components);
        }
    }

    void Graphic::DoMeshGeneration()
    {
        // The shared helper may still hold another graphic's vertices, so it is either repopulated
        // or cleared. The modifiers run in both cases and must cope with an empty helper. They
        // come before FillMesh, or their changes would not reach the mesh.
        Ref<VertexHelper> vh = GetVertexHelper();
        if (HasDrawableRect(get_rectTransform()))
            OnPopulateMesh(vh);
        else
            vh->Clear();
        ModifyThrough(RefTo(this), vh);
        vh->FillMesh(get_workerMesh());
        get_canvasRenderer()->SetMesh(get_workerMesh());
    }

    void Graphic::DoLegacyMeshGeneration()
    {
        // Here the modifiers receive the finished mesh, not the helper, so they call the Mesh form
        // of ModifyMesh.
        Ref<TE::Mesh> mesh = get_workerMesh();
        if (HasDrawableRect(get_rectTransform()))
            OnPopulateMesh(mesh);
        else
            mesh->Clear();
        ModifyThrough(RefTo(this), mesh);
        get_canvasRenderer()->SetMesh(mesh);
    }

    void Graphic::OnPopulateMesh(const Ref<TE::Mesh>& m)
    {
        Ref<VertexHelper> vh = GetVertexHelper();
        // The call is virtual, so a subclass that overrides only the helper form is also drawn
        // correctly on the legacy path.
        OnPopulateMesh(vh);
        vh->FillMesh(m);
    }

    void Graphic::OnPopulateMesh(const Ref<VertexHelper>& vh)
    {
        const TE::Rect r = GetPixelAdjustedRect();
        // A rectangle with x -50, y -20, width 100 and height 40 gives left -50, bottom -20, right
        // 50 and top 20.
        const float left = r.get_x(), bottom = r.get_y(), right = r.get_x() + r.get_width(), top = r.get_y() + r.get_height();
        const TE::Color32 c = TE::Color32::op_Implicit(get_color());
        vh->Clear();
        vh->AddVert(TE::Vector3(left, bottom, 0), c, TE::Vector2(0, 0));
        vh->AddVert(TE::Vector3(left, top, 0), c, TE::Vector2(0, 1));
        vh->AddVert(TE::Vector3(right, top, 0), c, TE::Vector2(1, 1));
        vh->AddVert(TE::Vector3(right, bottom, 0), c, TE::Vector2(1, 0));
        // Vertices run from bottom left through top left and top right to bottom right. The two
        // triangles share the diagonal between vertices 0 and 2 and wind the same way.
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }

    bool Graphic::PixelSnapping()
    {
        Ref<TE::Canvas> c = get_canvas();
        // The null test must stay first, since the later terms call through the canvas.
        // World-space canvases and a zero scale factor rule snapping out.
        return c != nullptr && c->get_renderMode() != TE::RenderMode::WorldSpace && c->get_scaleFactor() != 0 && c->get_pixelPerfect();
    }

    TE::Rect Graphic::GetPixelAdjustedRect()
    {
        if (PixelSnapping())
            return TE::RectTransformUtility::PixelAdjustRect(get_rectTransform(), get_canvas());
        return get_rectTransform()->get_rect();
    }

    TE::Vector2 Graphic::PixelAdjustPoint(TE::Vector2 point)
    {
        if (PixelSnapping())
            return TE::RectTransformUtility::PixelAdjustPoint(point, get_transform(), get_canvas());
        return point;
    }

    void Graphic::CacheCanvas()
    {
        Ref<List<Ref<TE::Canvas>>> canvases = SharedListPool<Ref<TE::Canvas>>::Get();
        get_gameObject()->GetComponentsInParent<TE::Canvas>(false, canvases);
        if (canvases->get_Count() == 0)
            m_Canvas = nullptr;
        else
            for (int32_t i = 0; i < canvases->get_Count(); ++i)
                if (canvases->get_Item(i)->get_isActiveAndEnabled())
                {
                    m_Canvas = canvases->get_Item(i);
                    break;
                }
        SharedListPool<Ref<TE::Canvas>>::Release(canvases);
    }

    void Graphic::CrossFadeColor(TE::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
    {
        Ref<TE::CanvasRenderer> renderer = get_canvasRenderer();
        if (renderer == nullptr || (!useRGB && !useAlpha))
            return;
        const TE::Color current = renderer->GetColor();
        // When the renderer already shows the target, a running tween is stopped so that it cannot
        // move the colour away again.
        if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b && current.a == targetColor.a)
        {
            m_ColorTweenRunner->StopTween();
            return;
        }
        // Both flags give All, useRGB alone gives RGB and useAlpha alone gives Alpha; neither has
        // already returned above.
        const ColorTweenMode mode = useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
        ColorTween tween;
        tween.set_duration(duration);
        tween.set_startColor(current);
        tween.set_targetColor(targetColor);
        // The tween writes to the renderer's colour, so m_Color stays as it is and no vertices
        // become dirty.
        tween.AddOnChangedCallback(TE::Events::TarvoAction<TE::Color>::Bind<&TE::CanvasRenderer::SetColor>(renderer));
        tween.set_ignoreTimeScale(ignoreTimeScale);
        tween.set_tweenMode(mode);
        m_ColorTweenRunner->StartTween(tween);
    }

    void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
    {
        // The target is black with the given alpha, but useRGB is false, so the mode is Alpha and
        // the black is not applied.
        CrossFadeColor(CreateColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
    }

    bool Graphic::Raycast(TE::Vector2 sp, const Ref<TE::Camera>& eventCamera)
    {
        if (!IsActive())
            return false;
        Ref<ComponentList> components = SharedListPool<Ref<TE::Component>>::Get();
        bool ignoreParentGroups = false;
        bool valid = true;
        // Climbs from this object towards the root until a component refuses the point. Neither
        // m_RaycastTarget nor the rectangle is tested here, so callers have to check those
        // themselves.
        for (Ref<TE::Transform> t = get_transform(); t != nullptr && valid;)
        {
            t->GetComponents(TE::ScriptTypeOf<TE::Component>(), components);
            bool continueUp = true;
            for (int32_t i = 0; i < components->get_Count() && valid; ++i)
            {
                Ref<TE::Component> component = components->get_Item(i);
                if (Ref<TE::Canvas> canvas = As<TE::Canvas>(component); !canvas.IsNull() && canvas->get_overrideSorting())
                    continueUp = false;
                if (Ref<TE::CanvasGroup> group = As<TE::CanvasGroup>(component); !group.IsNull())
                {
                    // Once a group asks to ignore its parents, groups met later are skipped, but
                    // location filters are still consulted.
                    if (ignoreParentGroups)
                        continue;
                    ignoreParentGroups = group->get_ignoreParentGroups();
                    valid = group->BlocksRaycastAt(sp, eventCamera);
                }
                else if (Ref<IRaycastLocationFilter> filter = As<IRaycastLocationFilter>(component); !filter.IsNull())
                    valid = filter->IsRaycastLocationValid(sp, eventCamera);
            }
            t = continueUp ? t->get_parent() : Ref<TE::Transform>();
        }
        SharedListPool<Ref<TE::Component>>::Release(components);
        return valid;
    }

    void Graphic::OnEnable()
    {
        // The canvas is looked up before registering, and the white texture is fetched before the
        // graphic is queued, since get_mainTexture only returns the static.
        CacheCanvas();
        CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), RefTo(this));
        if (s_WhiteTexture.Get() == nullptr)
            s_WhiteTexture = TE::Texture2D::get_whiteTexture();
        SetAllDirty();
    }

    void Graphic::OnDisable()
    {
        CanvasGraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), RefTo(this));
        CanvasRebuildRegistry::UnregisterForRebuild(RefTo(this));
        if (Ref<TE::CanvasRenderer> renderer = get_canvasRenderer(); renderer != nullptr)
            renderer->Clear();
        // Marks the layout directly because SetLayoutDirty returns early for an inactive graphic.
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    void Graphic::OnRectTransformDimensionsChange()
    {
        if (!get_gameObject()->get_activeInHierarchy())
            return;
        // During a layout pass only the vertices are dirtied, so a resize made by that pass does
        // not request another layout.
        if (CanvasRebuildRegistry::IsRebuildingLayout())
            SetVerticesDirty();
        else
        {
            SetVerticesDirty();
            SetLayoutDirty();
        }
    }

    void Graphic::OnBeforeTransformParentChanged()
    {
        // Runs while m_Canvas still holds the old canvas; OnTransformParentChanged then drops it
        // and registers with the new one.
        CanvasGraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), RefTo(this));
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    void Graphic::OnTransformParentChanged()
    {
        m_Canvas = nullptr;
        if (!IsActive())
            return;
        CacheCanvas();
        CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), RefTo(this));
        SetAllDirty();
    }

    void Graphic::OnCanvasHierarchyChanged()
    {
        // The old canvas is kept so that the graphic can be taken off its list. If the lookup
        // finds the same canvas, the registration is left alone.
        Ref<TE::Canvas> previous = m_Canvas;
        m_Canvas = nullptr;
        if (!IsActive())
            return;
        CacheCanvas();
        if (previous != m_Canvas)
        {
            CanvasGraphicRegistry::UnregisterGraphicForCanvas(previous, RefTo(this));
            if (IsActive())
                CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), RefTo(this));
        }
    }
}
