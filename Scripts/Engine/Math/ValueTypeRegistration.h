#pragma once
// The engine image's value types, registered as layouts: fields in their
// native twins' order. Their operations register with the math API.
class ScriptRegistration;

void RegisterEngineValueTypes(ScriptRegistration& r);
