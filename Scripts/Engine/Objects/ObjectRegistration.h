#pragma once
// Registers the object API's classes of "TarvoEngine.dll" (Object,
// Component, Behaviour, ScriptableObject, GameObject, TrackedReference,
// Cursor and their enums) with their members.
class ScriptRegistration;

void RegisterObjectScriptClasses(ScriptRegistration& r);
