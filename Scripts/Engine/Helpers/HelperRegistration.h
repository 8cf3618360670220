#pragma once
// Registers the attribute helper, the component attributes and the internal
// script helpers into "TarvoEngine.dll".
class ScriptRegistration;

void RegisterHelperScriptClasses(ScriptRegistration& r);
