// The internal calls of the script Gizmos. Gizmos are editor drawing: the
// player takes the calls and draws nothing.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
    void GizmoDrawLine(Vector3f*, Vector3f*) {}
    void GizmoDrawSphere(Vector3f*, float) {}
    void GizmoSetColor(ColorRGBAf*) {}
}

void RegisterGizmosBindings()
{
    RegisterInternalCall("TarvoEngine.Gizmos::INTERNAL_CALL_DrawLine", &GizmoDrawLine);
    RegisterInternalCall("TarvoEngine.Gizmos::INTERNAL_CALL_DrawSphere", &GizmoDrawSphere);
    RegisterInternalCall("TarvoEngine.Gizmos::INTERNAL_set_color", &GizmoSetColor);
}
