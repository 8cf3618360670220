/*
 * Lets animation curves read and write a light through one table of named getter and setter pairs.
 * An accessor takes a plain Object, finds the Light in it, and either writes the light's record
 * directly or calls the light's own setter. A direct write first makes the record private, so a
 * job holding the old one keeps its values; what follows depends on the property: nothing, a halo
 * update, a refresh, or a consistency check and then a refresh. The table lives from
 * RegisterLightAnimationBindings to CleanupLightAnimationBindings, and the animation module is
 * handed a pointer to it.
 */
#include "Runtime/Lighting/Lights/LightAnimationBindings.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"

namespace
{
// Within this of zero an animated flag reads as off.
const float kLightFlagEpsilon = 0.001f;

// Owned here. Non-null means the table is registered, which turns a second registration into a
// no-op.
GenericPropertyBinding* s_LightBinding = nullptr;

Light* BoundLight(Object& target)
{
    // Null when the target is not a Light; getters then answer 0 and setters do nothing.
    return dynamic_cast<Light*>(&target);
}

bool IsFlagOn(float value)
{
    // Negative values count as on and the bounds themselves as off: -0.5 is on, 0.0005 and 0.001
    // are off.
    return value < -kLightFlagEpsilon || value > kLightFlagEpsilon;
}

// What a writer does after storing: nothing more, the consistency check
// first, or a refresh alone.
enum AfterStore
{
    kStoreOnly,
    kStoreAndRefresh,
    kStoreCheckAndRefresh
};

// The field and the follow-up step are template arguments, so each instantiation gives plain
// static functions that fit the table without any captured state.
template<float SharedLightData::* Field, AfterStore After>
struct FloatField
{
    static float Get(Object& target, const BoundCurve&)
    {
        Light* light = BoundLight(target);
        return light != nullptr ? light->GetLightData().*Field : 0.0f;
    }
    static void Set(Object& target, const BoundCurve&, float value)
    {
        Light* light = BoundLight(target);
        if (light == nullptr)
            return;
        light->GetWritableLightData().*Field = value;
        // The check comes before the refresh so that derived data is computed from the corrected
        // value: a spot angle of 500 is 179 by then.
        if (After == kStoreCheckAndRefresh)
            light->CheckConsistency();
        if (After != kStoreOnly)
            light->RefreshLightData();
    }
};

template<float ColorRGBAf::* Component>
struct ColorComponent
{
    static float Get(Object& target, const BoundCurve&)
    {
        Light* light = BoundLight(target);
        return light != nullptr ? light->GetColor().*Component : 0.0f;
    }
    static void Set(Object& target, const BoundCurve&, float value)
    {
        if (Light* light = BoundLight(target))
        {
            // Only one component changes, so a curve set that drives all four refreshes the light
            // once per component.
            light->GetWritableLightData().m_Color.*Component = value;
            light->RefreshLightData();
        }
    }
};

template<float ShadowSettings::* Field>
struct ShadowField
{
    static float Get(Object& target, const BoundCurve&)
    {
        Light* light = BoundLight(target);
        return light != nullptr ? light->GetLightData().m_Shadows.*Field : 0.0f;
    }
    static void Set(Object& target, const BoundCurve&, float value)
    {
        // No check and no refresh follow, so an out-of-range value stays as written: a strength of
        // 5 reads back as 5.
        if (Light* light = BoundLight(target))
            light->GetWritableLightData().m_Shadows.*Field = value;
    }
};

float GetAnimatedDrawHalo(Object& target, const BoundCurve&)
{
    Light* light = BoundLight(target);
    // The && binds tighter than the ?:, so a missing light reads as 0.
    return light != nullptr && light->GetLightData().m_DrawHalo ? 1.0f : 0.0f;
}

void SetAnimatedDrawHalo(Object& target, const BoundCurve&, float value)
{
    if (Light* light = BoundLight(target))
    {
        light->GetWritableLightData().m_DrawHalo = IsFlagOn(value);
        // The halo entry has to follow the flag at once; the rest of the derived data is not
        // recomputed here.
        light->UpdateHalo();
    }
}

float GetAnimatedIntensity(Object& target, const BoundCurve&)
{
    Light* light = BoundLight(target);
    return light != nullptr ? light->GetIntensity() : 0.0f;
}

void SetAnimatedIntensity(Object& target, const BoundCurve&, float value)
{
    // Going through the setter keeps its rule for curves too: a negative value stores 0.
    if (Light* light = BoundLight(target))
        light->SetIntensity(value);
}

// An area light reaches as far as its derived range.
float GetAnimatedRange(Object& target, const BoundCurve&)
{
    Light* light = BoundLight(target);
    if (light == nullptr)
        return 0.0f;
    const SharedLightData& data = light->GetLightData();
    return data.m_Type == kLightTypeArea ? data.areaRange : data.m_Range;
}

void SetAnimatedRange(Object& target, const BoundCurve&, float value)
{
    // Stores m_Range for every type, an area light included, where the getter reads areaRange
    // instead.
    if (Light* light = BoundLight(target))
        light->SetRange(value);
}
}

void RegisterLightAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_LightBinding != nullptr)
        return;
    s_LightBinding = NewWithLabel<GenericPropertyBinding>(kMemAnimation);
    if (s_LightBinding == nullptr)
        return;
    const TypeRecord* kFloat = &TypeRecords::Float;
    GenericPropertyBinding& b = *s_LightBinding;
    // A curve is bound by property name, so a renamed entry no longer binds under its old name.
    b.AddProperty("m_Color.r", kFloat, &ColorComponent<&ColorRGBAf::r>::Get, &ColorComponent<&ColorRGBAf::r>::Set);
    b.AddProperty("m_Color.g", kFloat, &ColorComponent<&ColorRGBAf::g>::Get, &ColorComponent<&ColorRGBAf::g>::Set);
    b.AddProperty("m_Color.b", kFloat, &ColorComponent<&ColorRGBAf::b>::Get, &ColorComponent<&ColorRGBAf::b>::Set);
    b.AddProperty("m_Color.a", kFloat, &ColorComponent<&ColorRGBAf::a>::Get, &ColorComponent<&ColorRGBAf::a>::Set);
    typedef FloatField<&SharedLightData::m_CookieSize, kStoreCheckAndRefresh> CookieSize;
    b.AddProperty("m_CookieSize", kFloat, &CookieSize::Get, &CookieSize::Set);
    // Typed as a bool, yet its accessors still exchange floats: 1 or 0 when read, the epsilon test
    // when written.
    b.AddProperty("m_DrawHalo", &TypeRecords::Bool, &GetAnimatedDrawHalo, &SetAnimatedDrawHalo);
    b.AddProperty("m_Intensity", kFloat, &GetAnimatedIntensity, &SetAnimatedIntensity);
    b.AddProperty("m_Range", kFloat, &GetAnimatedRange, &SetAnimatedRange);
    b.AddProperty("m_Shadows.m_Strength", kFloat, &ShadowField<&ShadowSettings::m_Strength>::Get, &ShadowField<&ShadowSettings::m_Strength>::Set);
    b.AddProperty("m_Shadows.m_Bias", kFloat, &ShadowField<&ShadowSettings::m_Bias>::Get, &ShadowField<&ShadowSettings::m_Bias>::Set);
    b.AddProperty("m_Shadows.m_NormalBias", kFloat, &ShadowField<&ShadowSettings::m_NormalBias>::Get, &ShadowField<&ShadowSettings::m_NormalBias>::Set);
    b.AddProperty("m_Shadows.m_NearPlane", kFloat, &ShadowField<&ShadowSettings::m_NearPlane>::Get, &ShadowField<&ShadowSettings::m_NearPlane>::Set);
    typedef FloatField<&SharedLightData::m_SpotAngle, kStoreCheckAndRefresh> SpotAngle;
    b.AddProperty("m_SpotAngle", kFloat, &SpotAngle::Get, &SpotAngle::Set);
    // An animated temperature is a temperature: stored and refreshed.
    typedef FloatField<&SharedLightData::m_ColorTemperature, kStoreAndRefresh> ColorTemperature;
    b.AddProperty("m_ColorTemperature", kFloat, &ColorTemperature::Get, &ColorTemperature::Set);
    // Handed over last, once the table holds all its properties.
    animation->RegisterIAnimationBinding(TypeRecords::Light, kLightBindingType, s_LightBinding);
}

void CleanupLightAnimationBindings()
{
    DeleteWithLabel(s_LightBinding, kMemAnimation);
    // Cleared so that a later registration builds a new table.
    s_LightBinding = nullptr;
}
