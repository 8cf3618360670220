#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The standard control factory and its resources record.
    void RegisterFactoryClasses(ScriptRegistration& r);
}
