// The internal calls of the script Light: its type, colour, intensity and
// range, each on the native light (a destroyed one raises
// NullReferenceException).
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/LightingRegistration.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
    // The calls below all start here, so a destroyed light raises before a getter or setter
    // touches it.
    Light& LightOf(ScriptObject* self) { return *NativeOrRaise<Light>(self); }

    void ScriptSetType(ScriptObject* self, int32_t type) { LightOf(self).SetType(type); }
    // The colour comes by pointer, where the other calls take plain values.
    void ScriptSetColor(ScriptObject* self, ColorRGBAf* color) { LightOf(self).SetColor(*color); }
    float ScriptGetIntensity(ScriptObject* self) { return LightOf(self).GetIntensity(); }
    // The rule for negative values sits in the native setter, so scripts and native callers store
    // the same result.
    void ScriptSetIntensity(ScriptObject* self, float intensity) { LightOf(self).SetIntensity(intensity); }
    void ScriptSetRange(ScriptObject* self, float range) { LightOf(self).SetRange(range); }
}

void RegisterLightBindings()
{
    // Each string must match the name the script side calls by, including the namespace and the
    // accessor prefix.
    RegisterInternalCall("TarvoEngine.Light::set_type", &ScriptSetType);
    RegisterInternalCall("TarvoEngine.Light::INTERNAL_set_color", &ScriptSetColor);
    RegisterInternalCall("TarvoEngine.Light::get_intensity", &ScriptGetIntensity);
    RegisterInternalCall("TarvoEngine.Light::set_intensity", &ScriptSetIntensity);
    RegisterInternalCall("TarvoEngine.Light::set_range", &ScriptSetRange);
}
