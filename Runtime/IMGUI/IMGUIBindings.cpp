/*
 * Registers the immediate-mode GUI's internal calls by running one registrar per family, so
 * callers need a single entry point.
 */
#include "Runtime/IMGUI/IMGUIBindings.h"

#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

void RegisterIMGUIBindings()
{
    RegisterEventBindings();
    RegisterGUIStateBindings();
    RegisterGUIStyleStateBindings();
    RegisterGUIStyleBindings();
    RegisterGUIResourceBindings();
    RegisterGUIControlBindings();
    RegisterGUIStyleMeasureBindings();
    RegisterGUIWindowBindings();
}
