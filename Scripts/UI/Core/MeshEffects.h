#pragma once
// "TarvoUI.IMeshModifier", "TarvoUI.BaseMeshEffect" and the three effects
// "TarvoUI.Shadow", "TarvoUI.Outline" and "TarvoUI.PositionAsUV1": components
// that rewrite their graphic's mesh after it is populated, in component
// order, and dirty its vertices when they change.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/UI/UIVertex.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoEngine
{
    class Mesh;
}

namespace TarvoUI
{
    class Graphic;
    class VertexHelper;

    class IMeshModifier
    {
        TARVO_INTERFACE_NAMED(IMeshModifier, "IMeshModifier", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // The form graphics with legacy mesh generation call.
        virtual void ModifyMesh(const Ref<TarvoEngine::Mesh>& mesh) = 0;
        virtual void ModifyMesh(const Ref<VertexHelper>& vh) = 0;
    };

    class BaseMeshEffect : public UIComponent, public IMeshModifier
    {
        TARVO_CLASS_NAMED(BaseMeshEffect, UIComponent, "BaseMeshEffect", UITexts::kUINamespace, UITexts::kUIImage, IMeshModifier)
    public:
        // The object's graphic, looked up again once the cached one is gone.
        Ref<Graphic> get_graphic();
        void OnEnable() override { DirtyGraphic(); }
        void OnDisable() override { DirtyGraphic(); }
        void OnDidApplyAnimationProperties() override { DirtyGraphic(); }
        // Through a temporary helper, disposed whatever happens.
        void ModifyMesh(const Ref<TarvoEngine::Mesh>& mesh) override;
        void ModifyMesh(const Ref<VertexHelper>& vh) override = 0;

        Ref<Graphic> m_Graphic;

    protected:
        void DirtyGraphic();
    };

    class Shadow : public BaseMeshEffect
    {
        TARVO_CLASS_NAMED(Shadow, BaseMeshEffect, "Shadow", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        static constexpr float kMaxEffectDistance = 600;

        TarvoEngine::Color get_effectColor() const { return m_EffectColor; }
        void set_effectColor(TarvoEngine::Color value);
        TarvoEngine::Vector2 get_effectDistance() const { return m_EffectDistance; }
        // Each component clamped to ±600; an approximately equal value is no
        // change.
        void set_effectDistance(TarvoEngine::Vector2 value);
        bool get_useGraphicAlpha() const { return m_UseGraphicAlpha; }
        void set_useGraphicAlpha(bool value);

        // The entries of [start, end) become the shadow, offset by (x, y) in
        // the effect colour; their unshadowed copies go to the list's end.
        void ApplyShadowZeroAlloc(const Ref<List<TarvoEngine::UIVertex>>& verts, TarvoEngine::Color32 color, int32_t start, int32_t end, float x, float y);
        void ApplyShadow(const Ref<List<TarvoEngine::UIVertex>>& verts, TarvoEngine::Color32 color, int32_t start, int32_t end, float x, float y)
        {
            ApplyShadowZeroAlloc(verts, color, start, end, x, y);
        }
        void ModifyMesh(const Ref<VertexHelper>& vh) override;
        using BaseMeshEffect::ModifyMesh;

        TarvoEngine::Color m_EffectColor = TarvoEngine::Color(0, 0, 0, 0.5f);
        TarvoEngine::Vector2 m_EffectDistance = TarvoEngine::Vector2(1, -1);
        bool m_UseGraphicAlpha = true;
    };

    // Four shadows, one per diagonal, under the unshadowed mesh.
    class Outline : public Shadow
    {
        TARVO_CLASS_NAMED(Outline, Shadow, "Outline", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void ModifyMesh(const Ref<VertexHelper>& vh) override;
        using BaseMeshEffect::ModifyMesh;
    };

    // Each vertex's x and y into its second texture coordinate, enabled or
    // not.
    class PositionAsUV1 : public BaseMeshEffect
    {
        TARVO_CLASS_NAMED(PositionAsUV1, BaseMeshEffect, "PositionAsUV1", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void ModifyMesh(const Ref<VertexHelper>& vh) override;
        using BaseMeshEffect::ModifyMesh;
    };
}
