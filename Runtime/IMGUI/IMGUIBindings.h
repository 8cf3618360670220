#pragma once
// The immediate-mode GUI's internal calls: those of Event, of GUIUtility,
// of GUIClip, GUI's colour, changed, enabled, materials and no-ops, and the
// record and field calls of GUIStyle and GUIStyleState.
void RegisterIMGUIBindings();
void RegisterEventBindings();
void RegisterGUIStateBindings();
