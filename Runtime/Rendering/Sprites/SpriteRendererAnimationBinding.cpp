/*
 * Lets animation curves swap a sprite renderer's sprite by instance ID: the binding first accepts
 * a curve's attribute, then reads and writes go through the curve's bound target. One instance
 * sits in a file-level pointer; registration fills it and the matching clean-up takes it back.
 */
#include "Runtime/Rendering/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/Animation/FloatAttributeBinding.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
SpriteRendererAnimationBinding* s_SpriteRendererBinding = nullptr;

SpriteRenderer* BoundSpriteRenderer(const BoundCurve& bind)
{
    // A missing target or one of another class gives null: a write is then dropped, and a read
    // returns 0.
    return bind.targetObject != nullptr ? dynamic_cast<SpriteRenderer*>(bind.targetObject) : nullptr;
}
}

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = BoundSpriteRenderer(bind))
        renderer->SetSprite(PPtr<Sprite>(instanceID));
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundCurve& bind) const
{
    SpriteRenderer* renderer = BoundSpriteRenderer(bind);
    return renderer != nullptr ? renderer->GetSpriteReference().GetInstanceID() : 0;
}

bool SpriteRendererAnimationBinding::GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    if (!pptrCurve || attribute != "m_Sprite")
        return false;
    // The one attribute is numbered 0; a refused curve leaves outBinding untouched.
    outBinding.attribute = 0;
    return true;
}

const TypeRecord* SpriteRendererAnimationBinding::GetBindingType(const GenericBinding&) const
{
    return &TypeRecords::Sprite;
}

void RegisterSpriteRendererAnimationBinding()
{
    RegisterFloatAttributeBinding(s_SpriteRendererBinding, TypeRecords::SpriteRenderer, kBindSpriteRendererSprite);
}

void CleanupSpriteRendererAnimationBinding()
{
    CleanupFloatAttributeBinding(s_SpriteRendererBinding);
}
