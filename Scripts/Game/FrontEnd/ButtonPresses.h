#pragma once
// What the front end's buttons share: the controller's command button and
// the Escape key as this frame reports them, the per-class debounce of
// controller presses in game time (which stands still while paused), and
// the click listener registered on the UI button of a component's object.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/TarvoAction.h"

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

    // Adds the listener to the click event of the Button on the object; an
    // object without one raises the null-reference error.
    void AddClickListener(const Ref<TarvoEngine::GameObject>& buttonObject, const Ref<TarvoEngine::Events::TarvoAction<>>& listener);

    // Registers Method (a registered, parameterless method) of the component
    // as the click listener of its object's button.
    template<auto Method, class T>
    void ListenForClicks(T* component)
    {
        AddClickListener(component->get_gameObject(), TarvoEngine::Events::TarvoAction<>::template Bind<Method>(RefTo(component)));
    }

    // Active when the object is set.
    inline void SetActive(const Ref<TarvoEngine::GameObject>& object, bool active)
    {
        if (object)
            object->SetActive(active);
    }
}
