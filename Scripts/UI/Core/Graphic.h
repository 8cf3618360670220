#pragma once
// "TarvoUI.Graphic": the base of every drawable UI element. It owns the
// vertex colour and the material, marks itself dirty and rebuilds its mesh
// and material only in the rebuild registry's PreRender stage, handing them
// to the canvas renderer of its object; it is listed per canvas for the
// graphic raycaster, answers raycasts through its ancestors' filters and
// cross-fades the renderer's colour.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Core/TweenDriver.h"
#include "Scripts/UI/Core/VertexHelper.h"
#include "Scripts/UI/Core/Tweens.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{

    class Graphic : public UIComponent, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(Graphic, UIComponent, "Graphic", UITexts::kUINamespace, UITexts::kUIImage, ICanvasRebuildable)
    public:
        using DirtyCallback = TarvoEngine::Events::TarvoAction<>;

        void Ctor();

        virtual TarvoEngine::Color get_color() { return m_Color; }
        // A change dirties the vertices.
        virtual void set_color(TarvoEngine::Color value);
        virtual bool get_raycastTarget() { return m_RaycastTarget; }
        virtual void set_raycastTarget(bool value) { m_RaycastTarget = value; }
        // Each does nothing while the graphic is not active.
        virtual void SetAllDirty();
        virtual void SetLayoutDirty();
        virtual void SetVerticesDirty();
        virtual void SetMaterialDirty();
        virtual Ref<TarvoEngine::Material> get_defaultMaterial() { return get_defaultGraphicMaterial(); }
        virtual Ref<TarvoEngine::Material> get_material();
        virtual void set_material(const Ref<TarvoEngine::Material>& value);
        // The material after every material adjuster of the object.
        virtual Ref<TarvoEngine::Material> get_materialForRendering();
        virtual Ref<TarvoEngine::Texture> get_mainTexture();
        virtual void UpdateMaterial();
        virtual void UpdateGeometry();
        // The legacy hook: through the vertex helper into the mesh.
        virtual void OnPopulateMesh(const Ref<TarvoEngine::Mesh>& m);
        // One quad over the pixel-adjusted rect in the colour.
        virtual void OnPopulateMesh(const Ref<VertexHelper>& vh);
        // False once a filter of the object or an ancestor refuses the point.
        virtual bool Raycast(TarvoEngine::Vector2 sp, const Ref<TarvoEngine::Camera>& eventCamera);
        virtual void CrossFadeColor(TarvoEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
        virtual void SetNativeSize() {}

        void CrossFadeColor(TarvoEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
        {
            CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
        }
        // Fades the renderer's alpha only.
        void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
        static TarvoEngine::Color CreateColorFromAlpha(float alpha) { return TarvoEngine::Color(0, 0, 0, alpha); }

        // The renderer's absolute depth; -1 while not drawn.
        int32_t get_depth();
        Ref<TarvoEngine::RectTransform> get_rectTransform();
        Ref<TarvoEngine::Canvas> get_canvas();
        Ref<TarvoEngine::CanvasRenderer> get_canvasRenderer();
        static Ref<TarvoEngine::Material> get_defaultGraphicMaterial();
        // The mesh every graphic fills in turn: the renderer copies it.
        static Ref<TarvoEngine::Mesh> get_workerMesh();
        bool get_useLegacyMeshGeneration() const { return m_UseLegacyMeshGeneration; }
        void set_useLegacyMeshGeneration(bool value) { m_UseLegacyMeshGeneration = value; }
        TarvoEngine::Rect GetPixelAdjustedRect();
        TarvoEngine::Vector2 PixelAdjustPoint(TarvoEngine::Vector2 point);

        void RegisterDirtyLayoutCallback(const Ref<DirtyCallback>& action) { m_OnDirtyLayoutCallback = Combined(m_OnDirtyLayoutCallback, action); }
        void UnregisterDirtyLayoutCallback(const Ref<DirtyCallback>& action) { m_OnDirtyLayoutCallback = Removed(m_OnDirtyLayoutCallback, action); }
        void RegisterDirtyVerticesCallback(const Ref<DirtyCallback>& action) { m_OnDirtyVertsCallback = Combined(m_OnDirtyVertsCallback, action); }
        void UnregisterDirtyVerticesCallback(const Ref<DirtyCallback>& action) { m_OnDirtyVertsCallback = Removed(m_OnDirtyVertsCallback, action); }
        void RegisterDirtyMaterialCallback(const Ref<DirtyCallback>& action) { m_OnDirtyMaterialCallback = Combined(m_OnDirtyMaterialCallback, action); }
        void UnregisterDirtyMaterialCallback(const Ref<DirtyCallback>& action) { m_OnDirtyMaterialCallback = Removed(m_OnDirtyMaterialCallback, action); }

        // The rebuild: nothing while culled (the flags stay); the geometry
        // and the material in PreRender.
        void Rebuild(RebuildStage update) override;
        Ref<TarvoEngine::Transform> get_transform() override { return Component::get_transform(); }
        void LayoutComplete() override {}
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override { return UIComponent::IsDestroyed(); }

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;
        void OnBeforeTransformParentChanged() override;
        void OnTransformParentChanged() override;
        void OnCanvasHierarchyChanged() override;
        void OnDidApplyAnimationProperties() override { SetAllDirty(); }

        bool get_vertsDirty() const { return m_VertsDirty; }
        bool get_materialDirty() const { return m_MaterialDirty; }

        Ref<TarvoEngine::Material> m_Material;
        TarvoEngine::Color m_Color = TarvoEngine::Color(1, 1, 1, 1);
        bool m_RaycastTarget = true;
        Ref<TarvoEngine::RectTransform> m_RectTransform;
        Ref<TarvoEngine::CanvasRenderer> m_CanvasRenderer;
        Ref<TarvoEngine::Canvas> m_Canvas;
        bool m_VertsDirty = false;
        bool m_MaterialDirty = false;
        Ref<DirtyCallback> m_OnDirtyLayoutCallback;
        Ref<DirtyCallback> m_OnDirtyVertsCallback;
        Ref<DirtyCallback> m_OnDirtyMaterialCallback;
        Ref<TweenDriver<ColorTween>> m_ColorTweenRunner;
        bool m_UseLegacyMeshGeneration = true;

        static Ref<VertexHelper> GetVertexHelper();

    private:
        void CacheCanvas();
        void DoMeshGeneration();
        void DoLegacyMeshGeneration();
        // Whether the canvas snaps this graphic to pixels.
        bool PixelSnapping();
        static Ref<DirtyCallback> Combined(const Ref<DirtyCallback>& a, const Ref<DirtyCallback>& b);
        static Ref<DirtyCallback> Removed(const Ref<DirtyCallback>& a, const Ref<DirtyCallback>& b);

        static inline StaticRef<TarvoEngine::Material> s_DefaultUI;
        static inline StaticRef<TarvoEngine::Texture> s_WhiteTexture;
        static inline StaticRef<TarvoEngine::Mesh> s_Mesh;
        static inline StaticRef<VertexHelper> s_VertexHelper;
    };
}
