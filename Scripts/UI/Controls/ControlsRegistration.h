#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The interactive controls: the selectable base and its records.
    void RegisterControlClasses(ScriptRegistration& r);
}
