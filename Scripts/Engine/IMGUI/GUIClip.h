#pragma once
// "TarvoEngine.GUIClip": the script face of the native clip stack, push and
// pop of clip rectangles and the GUI matrix. The native side checks
// balance and invertibility.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoEngine
{
    class GUIClip : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIClip, ScriptObject, "GUIClip", "TarvoEngine", kEngineImage)
    public:
        static void Internal_Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
        static void Internal_Pop();
        static Matrix4x4 GetMatrix();
        static void SetMatrix(Matrix4x4 matrix);
    };
}

class ScriptRegistration;

void RegisterGUIClipScriptClasses(ScriptRegistration& r);
