#pragma once
// What the front end's buttons share: the controller's command button and
// the Escape key as this frame reports them, the per-class debounce of
// controller presses in game time (which stands still while paused), and
// the click listener registered on the button of a component's object.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Game/FrontEnd/FrontEndUi.h"

namespace TarvoGame::ButtonPresses
{
    // The input kit's active device pressed its command button this frame.
    bool CommandWasPressed();
    bool EscapeWentDown();
    // A press pressDelay or more seconds of game time after the class's
    // last accepted one is accepted and becomes the last one.
    bool Accept(float& lastPressTime, float pressDelay);
    // The command button pressed this frame and accepted.
    inline bool DebouncedCommand(float& lastPressTime, float pressDelay) { return CommandWasPressed() && Accept(lastPressTime, pressDelay); }

    // Registers Method (a registered, parameterless method) of the component
    // as the click listener of its object's button.
    template<auto Method, class T>
    void ListenForClicks(T* component)
    {
        Ui::AddClickListener(component->get_gameObject(), TarvoEngine::Events::TarvoAction<>::template Bind<Method>(RefTo(component)));
    }

    // Active when the object is set.
    inline void SetActive(const Ref<TarvoEngine::GameObject>& object, bool active)
    {
        if (object)
            object->SetActive(active);
    }
}
