/*
 * Dims a light frame by frame and destroys its object at zero. Start must run first, since it
 * finds the light and computes the scale Update uses.
 */
#include "Scripts/Game/Scene/LightFades.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void LightBurstFade::Start()
    {
        fadingLight = GetComponent<Light>();
        fadingLight->set_intensity(StartIntensity());
        const float intensity = fadingLight->get_intensity();
        // Squares the intensity but keeps its sign: 7 gives 49.
        fadeScale = intensity * intensity * Mathf::Sign(intensity);
    }

    void LightBurstFade::Update()
    {
        const float step = Time::get_deltaTime();
        if (step == 0.0f)
            return;
        // At 1/60 s: 60 x 49 x 0.0001 = 0.294 lost per frame, so 7 is gone in 24 frames.
        const float intensity = fadingLight->get_intensity() - (1.0f / step) * fadeScale * Factor();
        fadingLight->set_intensity(intensity);
        if (intensity <= 0.0f)
            Object::Destroy(get_gameObject());
    }
}
