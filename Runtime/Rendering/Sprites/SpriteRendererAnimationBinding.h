#pragma once
// The animation binding that swaps a sprite renderer's sprite: object-
// reference curves on "m_Sprite" exactly. Stateless: one instance serves
// every sprite renderer, made and registered under SpriteRenderer's type
// record at class initialisation while the animation module is present.
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"

class SpriteRendererAnimationBinding : public RendererReferenceBinding
{
public:
    // Through SpriteRenderer::SetSprite, as a script's change would.
    void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bind) const override;
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    const TypeRecord* GetBindingType(const GenericBinding& binding) const override;
};

// Class initialisation and clean-up of SpriteRenderer.
void RegisterSpriteRendererAnimationBinding();
void CleanupSpriteRendererAnimationBinding();
