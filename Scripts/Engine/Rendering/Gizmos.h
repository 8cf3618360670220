#pragma once
// "TarvoEngine.Gizmos": editor-style debug drawing. The player takes the
// calls and draws nothing.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class Gizmos : public ScriptObject
    {
        TARVO_CLASS_NAMED(Gizmos, ScriptObject, "Gizmos", "TarvoEngine", kEngineImage)
    public:
        static void DrawLine(Vector3 from, Vector3 to);
        static void DrawSphere(Vector3 center, float radius);
        static void set_color(Color value);
    };
}
