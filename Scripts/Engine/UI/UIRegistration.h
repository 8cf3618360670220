#pragma once
// The UI classes of "TarvoEngine.dll": Canvas with its render event,
// CanvasGroup, CanvasRenderer and UIVertex.
class ScriptRegistration;

void RegisterUIScriptClasses(ScriptRegistration& r);
