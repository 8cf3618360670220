#pragma once
// Registers Mathf and its constants class into the engine image.
class ScriptRegistration;

void RegisterMathfScriptClasses(ScriptRegistration& r);
