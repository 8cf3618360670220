#pragma once
// One behaviour's OnGUI pass for the current event of a display: the clip
// stack and the per-pass state begin, the script's GUIUtility.BeginGUI, the
// OnGUI call and GUIUtility.EndGUI bracket it; an exception is handed to
// GUIUtility.EndGUIFromException and logged only when the script did not
// handle it.
#include <cstdint>

class ScriptClass;
struct ControlIDList;
struct ScriptMethodInfo;

// True when the event ended as used. Runs nothing, and answers false,
// while the GUI is suspended or the script side lacks the pass bracket.
bool DoGUIForBehaviour(int32_t display, ControlIDList& ids, bool useLayout, int32_t skinMode, const ScriptMethodInfo* method, int32_t instanceID);
// The display bit mask of the class's OnGUI: 1 without the class, the
// script query or a usable answer.
int32_t GetGUITargetDisplays(const ScriptClass* klass);
