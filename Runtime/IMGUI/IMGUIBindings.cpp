#include "Runtime/IMGUI/IMGUIBindings.h"

void RegisterIMGUIBindings()
{
    RegisterEventBindings();
    RegisterGUIStateBindings();
}
