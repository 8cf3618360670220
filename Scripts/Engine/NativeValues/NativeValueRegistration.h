#pragma once
// Registers the wrappers of native values (curves and their keyframes,
// gradients, rect offsets) into the engine image.
class ScriptRegistration;

void RegisterNativeValueScriptClasses(ScriptRegistration& r);
