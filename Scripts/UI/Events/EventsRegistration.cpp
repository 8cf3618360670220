#include "Scripts/UI/Events/EventsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Events/OrderedSet.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/RecyclingPool.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    namespace
    {
        constexpr const char* kNamespace = UITexts::kUINamespace;

        void RegisterCollections(ScriptRegistration& r)
        {
            r.GenericDefinition(kNamespace, "OrderedSet", 1, 0, &OrderedSet<Ref<ScriptObject>>::StaticClass);
            r.GenericDefinition(kNamespace, "RecyclingPool", 1);
            r.Class<PropertySetter>(kNamespace, "PropertySetter")
                .TARVO_METHOD(PropertySetter, SetColor);
        }

        void RegisterComponentBase(ScriptRegistration& r)
        {
            r.Class<UIComponent>(kNamespace, "UIComponent")
                .TARVO_METHOD(UIComponent, IsActive)
                .TARVO_METHOD(UIComponent, IsDestroyed)
                .MessageMethods();
        }
    }

    void RegisterEventClasses(ScriptRegistration& r)
    {
        RegisterCollections(r);
        RegisterComponentBase(r);
    }
}
