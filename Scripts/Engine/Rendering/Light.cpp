/*
 * Passes light settings between script code and the native lighting calls, and registers the same
 * methods under their script names. Each accessor holds its own function-local static call object,
 * built on first use from a signature string, and hands `this` over as the first argument. Values
 * go through unchanged, so the clamping of intensity and range is left to the native side.
 */
#include "Scripts/Engine/Rendering/Light.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void Light::set_type(LightType value)
    {
        static ICall<void(Ref<Light>, int32_t)> s_Call{ "TarvoEngine.Light::set_type(TarvoEngine.LightType)" };
        // The call takes the enum as its 32-bit number, so LightType::Point goes over as 2.
        s_Call(this, static_cast<int32_t>(value));
    }

    void Light::set_color(Color value)
    {
        static ICall<void(Ref<Light>, ColorRGBAf*)> s_Call{ "TarvoEngine.Light::INTERNAL_set_color(TarvoEngine.Color&)" };
        // The signature takes the colour by reference, so a native-typed local has to supply the
        // address.
        ColorRGBAf color = ToNative(value);
        s_Call(this, &color);
    }

    float Light::get_intensity()
    {
        static ICall<float(Ref<Light>)> s_Call{ "TarvoEngine.Light::get_intensity()" };
        return s_Call(this);
    }

    void Light::set_intensity(float value)
    {
        static ICall<void(Ref<Light>, float)> s_Call{ "TarvoEngine.Light::set_intensity(System.Single)" };
        s_Call(this, value);
    }

    void Light::set_range(float value)
    {
        static ICall<void(Ref<Light>, float)> s_Call{ "TarvoEngine.Light::set_range(System.Single)" };
        s_Call(this, value);
    }
}

void RegisterLightScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<LightType>("TarvoEngine", "LightType")
        .Value("Spot", LightType::Spot)
        .Value("Directional", LightType::Directional)
        .Value("Point", LightType::Point)
        .Value("Area", LightType::Area);
    r.Class<Light>("TarvoEngine", "Light")
        .TARVO_METHOD(Light, set_type)
        .TARVO_METHOD(Light, set_color)
        .TARVO_METHOD(Light, get_intensity)
        .TARVO_METHOD(Light, set_intensity)
        .TARVO_METHOD(Light, set_range);
}
