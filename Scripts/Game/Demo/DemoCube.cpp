/*
 * Start caches the renderer that Update colours every frame, so Start has to run first. The device
 * field is assigned from outside the class and decides the rest: with a device, its buttons pick
 * the colour and its stick turns the cube; without one, the cube shows the idle colour and stays
 * still.
 */
#include "Scripts/Game/Demo/DemoCube.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    TE::Color DemoButtonColour(bool first, bool second, bool third, bool fourth)
    {
        if (first)
            return TE::Color::get_green();
        if (second)
            return TE::Color::get_red();
        if (third)
            return TE::Color::get_blue();
        if (fourth)
            return TE::Color::get_yellow();
        return TE::Color::get_white();
    }

    TE::Color DemoIdleColour()
    {
        return TE::Color(1, 1, 1, 0.2f);
    }

    void TurnDemoCube(const Ref<TE::Transform>& transform, TE::Vector2 stick)
    {
        const float step = 500.0f * TE::Time::get_deltaTime();
        // World space keeps both axes fixed however far the cube has already turned. A frame of
        // 0.02 s gives a step of 10, so x = 0.5 turns it 5 degrees.
        transform->Rotate(TE::Vector3::get_down(), step * stick.x, TE::Space::World);
        transform->Rotate(TE::Vector3::get_right(), step * stick.y, TE::Space::World);
    }

    void DemoCube::Start()
    {
        cubeRenderer = GetComponent<TE::Renderer>();
    }

    TE::Color DemoCube::CurrentColour() const
    {
        if (!device)
            return DemoIdleColour();
        return DemoButtonColour(device->get_Action1()->get_IsPressed(), device->get_Action2()->get_IsPressed(), device->get_Action3()->get_IsPressed(),
            device->get_Action4()->get_IsPressed());
    }

    void DemoCube::Update()
    {
        cubeRenderer->get_material()->set_color(CurrentColour());
        if (device)
            TurnDemoCube(get_transform(), device->get_LeftStick()->get_Value());
    }
}
