#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The tween records, their mode and callback events, and the driver.
    void RegisterTweenClasses(ScriptRegistration& r);
}
