#include "Runtime/UI/UIModule.h"

#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
// The module keeps no state of its own beyond the canvas class's.
void UIModuleNoStep() {}
}

void RegisterUIClasses()
{
    RegisterCanvasClass();
    RegisterCanvasGroupClass();
    RegisterCanvasRendererClass();
}

void RegisterUIModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&UIModuleNoStep);
    registry.perModule.Register(&UIModuleNoStep);
    registry.cleanup.Register(&UIModuleNoStep);
}
