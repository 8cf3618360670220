#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The interactive controls: the selectable base and its records.
    void RegisterControlClasses(ScriptRegistration& r);
    // The toggle and its group, the slider and the scrollbar.
    void RegisterValueControlClasses(ScriptRegistration& r);
    // The input field with its records and events.
    void RegisterInputFieldClasses(ScriptRegistration& r);
    // The scroll rect with its movement and scrollbar records.
    void RegisterScrollRectClasses(ScriptRegistration& r);
    // The dropdown with its option records and items.
    void RegisterDropdownClasses(ScriptRegistration& r);
}
