#pragma once
// The internal calls of the script GUIStyle and GUIStyleState that reach
// the native records (creation, copies, fields, states and offsets, fonts),
// of GUISettings, of GUI's materials and no-ops, and GUIUtility's default
// skin; GUI's controls and the style's drawing and measuring calls, whose
// script contents are converted at every call. A null wrapper or record
// raises NullReferenceException "GetRef"; a state or offset index from
// script outside its range raises IndexOutOfRangeException naming it,
// changing nothing.
void RegisterGUIStyleStateBindings();
void RegisterGUIStyleBindings();
void RegisterGUIResourceBindings();
void RegisterGUIControlBindings();
void RegisterGUIStyleMeasureBindings();
