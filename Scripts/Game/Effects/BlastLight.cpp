/*
 * Flashes a point light and fades it out. Init builds the lamp switched off, Explode sets it to
 * full brightness and notes the time, and Update dims it frame by frame and switches it off at the
 * end. Another Explode during a fade starts it over.
 */
#include "Scripts/Game/Effects/BlastActionParts.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void BlastLight::Init()
    {
        lightObject = New<GameObject>(String::NewFromUTF8(GameTexts::kBlastLightName));
        lightObject->get_transform()->set_parent(get_transform());
        lightObject->get_transform()->set_localPosition(offset);
        pointLight = lightObject->AddComponent<Light>();
        pointLight->set_type(LightType::Point);
        pointLight->set_enabled(false);
    }

    // The light flashes whether or not the part is active.
    void BlastLight::Explode()
    {
        if (minDetail > detail || !pointLight)
            return;
        pointLight->set_color(color);
        // A size of 2 gives a range of 100.
        pointLight->set_range(size * 50.0f);
        fadeTime = duration * timeScale;
        pointLight->set_enabled(true);
        pointLight->set_intensity(intensity);
        explodeTime = Time::get_time();
    }

    void BlastLight::Update()
    {
        if (!pointLight)
            return;
        // With a fadeTime of zero this test already fails, so the division below is not reached.
        if (Time::get_time() < explodeTime + fadeTime && pointLight->get_intensity() > 0.0f)
        {
            // An intensity of 2 over a fadeTime of 4 loses 0.01 in a frame of 0.02 seconds.
            fadeStep = intensity * (Time::get_deltaTime() / fadeTime);
            pointLight->set_intensity(pointLight->get_intensity() - fadeStep);
        }
        else
            pointLight->set_enabled(false);
    }

    void BlastLight::Reset()
    {
        color = defaultColor;
        intensity = defaultIntensity;
    }
}
