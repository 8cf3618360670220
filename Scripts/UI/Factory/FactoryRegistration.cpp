/*
 * Makes the control factory and its sprite record known to the script runtime under their script
 * names. RegisterFactoryClasses has to be given the registration object that collects them; it
 * builds no control itself.
 */
#include "Scripts/UI/Factory/FactoryRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Factory/StandardControlFactory.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    // Registers the outer class first and the nested record after it.
    void RegisterFactoryClasses(ScriptRegistration& r)
    {
        using Factory = StandardControlFactory;
        // The building steps, such as CreateRoot and AttachToParent, are registered beside the
        // finished controls, so they can be looked up as well.
        r.Class<Factory>(UITexts::kUINamespace, "StandardControlFactory")
            .TARVO_METHOD(Factory, CreatePanel)
            .TARVO_METHOD(Factory, CreateButton)
            .TARVO_METHOD(Factory, CreateText)
            .TARVO_METHOD(Factory, CreateImage)
            .TARVO_METHOD(Factory, CreateRawImage)
            .TARVO_METHOD(Factory, CreateSlider)
            .TARVO_METHOD(Factory, CreateScrollbar)
            .TARVO_METHOD(Factory, CreateToggle)
            .TARVO_METHOD(Factory, CreateInputField)
            .TARVO_METHOD(Factory, CreateDropdown)
            .TARVO_METHOD(Factory, CreateScrollView)
            .TARVO_METHOD(Factory, CreateRoot)
            .TARVO_METHOD(Factory, CreateChild)
            .TARVO_METHOD(Factory, AttachToParent)
            .TARVO_METHOD(Factory, SetLayerRecursive)
            .TARVO_METHOD(Factory, ApplyTextDefaults);
        // The namespace is empty because DeclaredIn places the record inside the factory class.
        // Its fields are the sprites that the Create methods read; a sprite added to the record
        // needs its own line here.
        r.Class<Factory::Resources>("", "Resources")
            .DeclaredIn<Factory>()
            .TARVO_FIELD(Factory::Resources, standard, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, background, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, inputField, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, knob, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, checkmark, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, dropdown, kFieldPublic)
            .TARVO_FIELD(Factory::Resources, mask, kFieldPublic);
    }
}
