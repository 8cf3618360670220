#include "Scripts/Engine/RectTransform.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    Rect RectTransform::get_rect()
    {
        static ICall<void(Ref<RectTransform>, Rectf*)> s_Call{ "TarvoEngine.RectTransform::INTERNAL_get_rect(TarvoEngine.Rect&)" };
        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &rect);
        return Rect(rect.x, rect.y, rect.width, rect.height);
    }
}

void RegisterRectTransformScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<RectTransform>("TarvoEngine", "RectTransform").TARVO_METHOD(RectTransform, get_rect);
}
