#pragma once
// Registration of the input and screen script classes into the engine image.
class ScriptRegistration;

void RegisterInputScriptClasses(ScriptRegistration& r);
