#pragma once
// The immediate-mode GUI's internal calls: those of Event, of GUIUtility,
// of GUIClip, GUI's colour, changed, enabled, materials and no-ops, and the
// record, field, drawing and measuring calls of GUIStyle and GUIStyleState,
// GUI's controls and windows, and GUILayoutUtility's window rects.
void RegisterIMGUIBindings();
void RegisterEventBindings();
void RegisterGUIStateBindings();
void RegisterGUIWindowBindings();
