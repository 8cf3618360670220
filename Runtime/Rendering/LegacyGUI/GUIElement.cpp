/*
 * Links an element's activation to the GUI element registry by instance id, and supplies the
 * abstract class's type record and factory.
 */
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"

#include "Runtime/Rendering/LegacyGUI/GUIElementRegistry.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

const TypeRecord* GUIElement::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GUIElement::GetStaticTypeRecord()
{
    return &TypeRecords::GUIElement;
}

void GUIElement::RegisterWithManager()
{
    // No registry exists before the GUI layer's class initialisation or after its clean-up; the
    // request is then dropped.
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueAdd(GetInstanceID());
}

void GUIElement::UnregisterFromManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueRemove(GetInstanceID());
}

void RegisterGUIElementClass()
{
    SetClassFactory(TypeRecords::GUIElement, &AbstractObjectFactory, sizeof(GUIElement));
}
