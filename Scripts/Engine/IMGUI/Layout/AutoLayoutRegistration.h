#pragma once
// The automatic layout's script classes.
class ScriptRegistration;

void RegisterAutoLayoutScriptClasses(ScriptRegistration& r);
