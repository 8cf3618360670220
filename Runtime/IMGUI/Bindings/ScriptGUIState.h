#pragma once
// The GUI state the script's static GUI calls act on: that of the display
// whose event runs. Raises InvalidOperationException before the GUI is
// initialised.
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"

inline DisplayGUIState& ScriptGUIState()
{
    if (!GUIStatesExist())
        Scripting::RaiseInvalidOperationException("The immediate-mode GUI is not initialised");
    return GetCurrentGUIState();
}
