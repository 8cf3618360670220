#pragma once
// "TarvoEngine.AutoLayoutOption": one sizing option an automatic-layout
// request passes. The value is a boxed float for the size kinds and a boxed
// int for the stretch and spacing kinds; kinds 8 to 12 have no meaning.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    enum class AutoLayoutOptionKind : int32_t
    {
        FixedWidth = 0,
        FixedHeight = 1,
        MinWidth = 2,
        MaxWidth = 3,
        MinHeight = 4,
        MaxHeight = 5,
        StretchWidth = 6,
        StretchHeight = 7,
        Spacing = 13,
    };

    class AutoLayoutOption : public ScriptObject
    {
        TARVO_CLASS_NAMED(AutoLayoutOption, ScriptObject, "AutoLayoutOption", "TarvoEngine", kEngineImage)
    public:
        void Ctor(AutoLayoutOptionKind kind, const Ref<ScriptObject>& value)
        {
            this->kind = kind;
            this->value = value;
        }

        AutoLayoutOptionKind kind = AutoLayoutOptionKind::FixedWidth;
        Ref<ScriptObject> value;
    };
}
