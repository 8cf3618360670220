#pragma once
// "TarvoEngine.Light": a light's type, colour, intensity and range. The
// native side comes with the lighting module; a member whose native side is
// not registered raises MissingMethodException.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

namespace TarvoEngine
{
    enum class LightType : int32_t
    {
        Spot = 0,
        Directional = 1,
        Point = 2,
        Area = 3
    };

    class Light : public Behaviour
    {
        TARVO_CLASS_NAMED(Light, Behaviour, "Light", "TarvoEngine", kEngineImage)
    public:
        void set_type(LightType value);
        void set_color(Color value);
        float get_intensity();
        // Negative values store 0.
        void set_intensity(float value);
        // Values not above 0 store 0.
        void set_range(float value);
    };
}

class ScriptRegistration;

void RegisterLightScriptClasses(ScriptRegistration& r);
