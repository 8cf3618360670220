/*
 * Writes a colour only when a component differs. A NaN component never equals itself, so it always
 * counts as a change.
 */
#include "Scripts/UI/Events/PropertySetter.h"

namespace TarvoUI
{
    bool PropertySetter::SetColor(TarvoEngine::Color& currentValue, TarvoEngine::Color newValue)
    {
        if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b && currentValue.a == newValue.a)
            return false;
        currentValue = newValue;
        return true;
    }
}
