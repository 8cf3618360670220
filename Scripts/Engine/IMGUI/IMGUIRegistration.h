#pragma once
// The immediate-mode GUI's script classes, registered in one step.
class ScriptRegistration;

void RegisterIMGUIScriptClasses(ScriptRegistration& r);
