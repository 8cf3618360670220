/*
 * Registers one animated width property for line renderers and one for trail renderers, and frees
 * both again. The four public functions pick the class, its type record and its static pointer,
 * and shared templates do the work. That pointer also serves as the registered flag, so a new
 * registration takes effect only after a clean-up.
 */
#include "Runtime/Rendering/Lines/LineWidthBinding.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"

namespace
{
GenericPropertyBinding* s_LineWidthBinding = nullptr;
GenericPropertyBinding* s_TrailWidthBinding = nullptr;

// An object of another class reads as 0 and is left unchanged by the setter below.
template<class Ribbon>
float GetRibbonWidthMultiplier(Object& target, const BoundCurve&)
{
    Ribbon* ribbon = dynamic_cast<Ribbon*>(&target);
    return ribbon != nullptr ? ribbon->GetParameters().widthMultiplier : 0.0f;
}

template<class Ribbon>
void SetRibbonWidthMultiplier(Object& target, const BoundCurve&, float value)
{
    if (Ribbon* ribbon = dynamic_cast<Ribbon*>(&target))
        ribbon->GetWritableParameters().widthMultiplier = value;
}

template<class Ribbon>
void RegisterRibbonWidthBinding(GenericPropertyBinding*& binding, const TypeRecord& type, int32_t kind)
{
    IAnimation* animation = GetIAnimation();
    // A second call, or one without an animation module, leaves everything as it was.
    if (animation == nullptr || binding != nullptr)
        return;
    binding = NewWithLabel<GenericPropertyBinding>(kMemAnimation);
    if (binding == nullptr)
        return;
    binding->AddProperty("m_Parameters.widthMultiplier", &TypeRecords::Float, &GetRibbonWidthMultiplier<Ribbon>, &SetRibbonWidthMultiplier<Ribbon>);
    animation->RegisterIAnimationBinding(type, kind, binding);
}

void CleanupRibbonWidthBinding(GenericPropertyBinding*& binding)
{
    DeleteWithLabel(binding, kMemAnimation);
    // Nulling the pointer through the reference lets a later registration make a new binding.
    binding = nullptr;
}
}

void RegisterLineRendererWidthBinding()
{
    RegisterRibbonWidthBinding<LineRenderer>(s_LineWidthBinding, TypeRecords::LineRenderer, kBindLineRendererWidth);
}

void CleanupLineRendererWidthBinding()
{
    CleanupRibbonWidthBinding(s_LineWidthBinding);
}

void RegisterTrailRendererWidthBinding()
{
    RegisterRibbonWidthBinding<TrailRenderer>(s_TrailWidthBinding, TypeRecords::TrailRenderer, kBindTrailRendererWidth);
}

void CleanupTrailRendererWidthBinding()
{
    CleanupRibbonWidthBinding(s_TrailWidthBinding);
}
