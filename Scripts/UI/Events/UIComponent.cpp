/*
 * Both answers are read from the engine at each call; nothing is cached.
 */
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    bool UIComponent::IsActive()
    {
        return get_isActiveAndEnabled();
    }

    bool UIComponent::IsDestroyed()
    {
        return RefTo(this) == nullptr;
    }
}
