/*
 * Each update colours the cube from its action set and turns it by the rotate value, falling back
 * to the idle colour and no turning while no set is assigned.
 */
#include "Scripts/Game/Demo/DemoActionsCube.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Demo/DemoCube.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    void DemoActionsCube::Start()
    {
        cubeRenderer = GetComponent<TE::Renderer>();
    }

    TE::Color DemoActionsCube::CurrentColour() const
    {
        return actions.IsNull() ? DemoIdleColour() : actions->ButtonColour();
    }

    void DemoActionsCube::Update()
    {
        cubeRenderer->get_material()->set_color(CurrentColour());
        if (!actions.IsNull())
            TurnDemoCube(get_transform(), actions->rotate->get_Value());
    }

    // The set may already be gone: DemoActionsJoin clears this reference after destroying the set
    // itself.
    void DemoActionsCube::OnDestroy()
    {
        if (!actions.IsNull())
            actions->Destroy();
    }
}
