#pragma once
// The immediate-mode GUI's internal calls: those of Event, of GUIUtility
// (but the default skin), of GUIClip and GUI's colour, changed and enabled.
void RegisterIMGUIBindings();
void RegisterEventBindings();
void RegisterGUIStateBindings();
