#pragma once
// "TarvoUI.PropertySetter": the change-detecting assignment of the UI
// properties' setters. Each returns true when it changed the stored value,
// so a setter marks its component dirty only then.
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/DefaultEquality.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class PropertySetter : public ScriptObject
    {
        TARVO_CLASS_NAMED(PropertySetter, ScriptObject, "PropertySetter", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // Exact comparison of the four components.
        static bool SetColor(TarvoEngine::Color& currentValue, TarvoEngine::Color newValue);

        template<class T>
        static bool SetStruct(T& currentValue, const T& newValue)
        {
            if (ScriptEquality<T>::Equals(currentValue, newValue))
                return false;
            currentValue = newValue;
            return true;
        }

        // A plain null test, not the engine's: a destroyed object replaced by
        // none is a change.
        template<class T>
        static bool SetClass(Ref<T>& currentValue, const Ref<T>& newValue)
        {
            if (currentValue.IsNull() && newValue.IsNull())
                return false;
            if (!currentValue.IsNull() && ObjectEquals(currentValue, newValue))
                return false;
            currentValue = newValue;
            return true;
        }
    };
}
