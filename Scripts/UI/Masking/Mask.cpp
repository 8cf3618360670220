/*
 * Masks through the stencil buffer by swapping the material of the object's own graphic. Enabling,
 * disabling or changing the visibility setting marks that material dirty; AdjustMaterial then
 * answers with a variant that writes the stencil bit for the mask's nesting depth, and hands the
 * canvas renderer a second variant as pop material that takes the bit away again. Both variants
 * come from StencilMaterialCache and stay held until they are replaced or OnDisable gives them
 * back. Enabling and disabling also make the mask targets below search their depth again.
 */
#include "Scripts/UI/Masking/Mask.h"

#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Masking/MaskQueries.h"
#include "Scripts/UI/Masking/StencilMaterialCache.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    Ref<TE::RectTransform> Mask::get_rectTransform()
    {
        if (m_RectTransform.IsNull())
            m_RectTransform = GetComponent<TE::RectTransform>();
        return m_RectTransform;
    }

    Ref<Graphic> Mask::get_graphic()
    {
        if (m_Graphic.IsNull())
            m_Graphic = GetComponent<Graphic>();
        return m_Graphic;
    }

    void Mask::set_showMaskGraphic(bool value)
    {
        if (value == m_ShowMaskGraphic)
            return;
        m_ShowMaskGraphic = value;
        if (Ref<Graphic> graphic = get_graphic(); graphic != nullptr)
            graphic->SetMaterialDirty();
    }

    bool Mask::IsRaycastLocationValid(TE::Vector2 screenPoint, const Ref<TE::Camera>& eventCamera)
    {
        // A disabled mask filters nothing, so the point passes even outside the rectangle.
        if (!get_isActiveAndEnabled())
            return true;
        return TE::RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), screenPoint, eventCamera);
    }

    namespace
    {
        // The held variant is given back once its replacement is held.
        void Hold(Ref<TE::Material>& held, const Ref<TE::Material>& variant)
        {
            // The caller's Add has already run as an argument, so if both are the same variant its
            // use is counted up before it is counted down.
            StencilMaterialCache::Remove(held);
            held = variant;
        }
    }

    Ref<TE::Material> Mask::AdjustMaterial(const Ref<TE::Material>& baseMaterial)
    {
        if (!MaskEnabled())
            return baseMaterial;
        Ref<TE::Transform> root = MaskQueries::FindRootSortOverrideCanvas(get_transform());
        const int32_t depth = MaskQueries::GetStencilDepth(get_transform(), root);
        // Depth 7 uses bit 128 and fills the mask up to 255; depth 8 would need a ninth bit, so
        // the graphic keeps its plain material.
        if (depth >= kMaxDepth)
        {
            const std::string text = std::string(UITexts::kMaskTooDeep) + get_gameObject()->get_name()->ToUTF8().c_str();
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(text.c_str()), get_gameObject());
            return baseMaterial;
        }
        const int32_t bit = 1 << depth;
        const int32_t colour = m_ShowMaskGraphic ? StencilState::kColorAll : StencilState::kColorNone;
        Ref<TE::CanvasRenderer> renderer = get_graphic()->get_canvasRenderer();
        if (depth == 0)
        {
            // With no mask above there is nothing to test against: the graphic writes 1 wherever
            // it draws, and the pop material writes zero there.
            Hold(m_MaskMaterial, StencilMaterialCache::Add(baseMaterial, 1, StencilState::kReplace, StencilState::kAlways, colour));
            Hold(m_UnmaskMaterial, StencilMaterialCache::Add(baseMaterial, 1, StencilState::kZero, StencilState::kAlways, StencilState::kColorNone));
        }
        else
        {
            // At depth 2, bit is 4, below 3 and all 7. The mask draws only where the two lower
            // bits are both set and writes 7; the pop material writes 3 through mask 7, which
            // clears bit 4 and keeps the parents' bits.
            const int32_t below = bit - 1, all = bit | below;
            Hold(m_MaskMaterial, StencilMaterialCache::Add(baseMaterial, all, StencilState::kReplace, StencilState::kEqual, colour, below, all));
            renderer->set_hasPopInstruction(true);
            Hold(m_UnmaskMaterial,
                StencilMaterialCache::Add(baseMaterial, below, StencilState::kReplace, StencilState::kEqual, StencilState::kColorNone, below, all));
        }
        renderer->set_popMaterialCount(1);
        renderer->SetPopMaterial(m_UnmaskMaterial, 0);
        return m_MaskMaterial;
    }

    void Mask::OnEnable()
    {
        UIComponent::OnEnable();
        if (Ref<Graphic> graphic = get_graphic(); graphic != nullptr)
        {
            graphic->get_canvasRenderer()->set_hasPopInstruction(true);
            graphic->SetMaterialDirty();
        }
        MaskQueries::NotifyStencilStateChanged(RefTo(this));
    }

    void Mask::OnDisable()
    {
        UIComponent::OnDisable();
        if (Ref<Graphic> graphic = get_graphic(); graphic != nullptr)
        {
            graphic->SetMaterialDirty();
            graphic->get_canvasRenderer()->set_hasPopInstruction(false);
            graphic->get_canvasRenderer()->set_popMaterialCount(0);
        }
        // Clearing the fields after Remove keeps a later Hold or OnDisable from giving the same
        // variant back twice.
        StencilMaterialCache::Remove(m_MaskMaterial);
        m_MaskMaterial = nullptr;
        StencilMaterialCache::Remove(m_UnmaskMaterial);
        m_UnmaskMaterial = nullptr;
        MaskQueries::NotifyStencilStateChanged(RefTo(this));
    }
}
