/*
 * Wraps the input and UI calls that the buttons need and keeps no state of its own: the time of
 * the last accepted press belongs to the caller, which passes it to Accept by reference.
 */
#include "Scripts/Game/FrontEnd/ButtonPresses.h"

#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Scripts/UI/Controls/Button.h"

namespace TarvoGame::ButtonPresses
{
    using namespace TarvoEngine;

    namespace
    {
        // The input manager's code of the Escape key.
        constexpr KeyCode kEscapeKey = static_cast<KeyCode>(27);
    }

    bool CommandWasPressed() { return InputKit::InputManager::get_ActiveDevice()->get_CommandWasPressed(); }

    bool EscapeWentDown() { return Input::GetKeyDown(kEscapeKey); }

    void AddClickListener(const Ref<GameObject>& buttonObject, const Ref<Events::TarvoAction<>>& listener)
    {
        buttonObject->GetComponent<TarvoUI::Button>()->get_onClick()->AddListener(listener);
    }

    bool Accept(float& lastPressTime, float pressDelay)
    {
        const float now = Time::get_time();
        // A refused press leaves lastPressTime alone, so it does not lengthen the wait: with a
        // delay of 0.5 and a last press at 10.0, 10.3 is refused and 10.5 accepted.
        if (now - lastPressTime < pressDelay)
            return false;
        lastPressTime = now;
        return true;
    }
}
