#pragma once
// "TarvoEngine.RectTransform": the script class of the engine's rectangle
// transform, with the members script code calls so far.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"

namespace TarvoEngine
{
    class RectTransform : public Transform
    {
        TARVO_CLASS_NAMED(RectTransform, Transform, "RectTransform", "TarvoEngine", kEngineImage)
    public:
        // The rectangle in the transform's own space, the pivot at the origin.
        Rect get_rect();
    };
}

class ScriptRegistration;

void RegisterRectTransformScriptClasses(ScriptRegistration& r);
