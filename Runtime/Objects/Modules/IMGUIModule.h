#pragma once
// The seam to the immediate-mode GUI module. Null until the module's
// initialise callback installs it and again after its cleanup callback;
// callers skip the step. The records a script behaviour keeps for the module
// (its list node and its control-id list) are declared here, since the
// behaviour owns them and sits below the module.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Rect.h"

class MonoBehaviour;
class ScriptClass;
struct ScriptMethodInfo;

// One control id as first asked for: 28 bytes.
struct ControlIDEntry
{
    int32_t hint;
    int32_t id;
    bool focusable;
    // All -1 until recorded.
    Rectf rect;
};

// The ids of one behaviour's (or one window's) passes, in the order the
// first pass asked for them, and the Tab bookkeeping of the running pass.
struct ControlIDList
{
    ControlIDList() : entries(kMemDynamicArray) {}

    // 0 idle, 1 looking for the keyboard control, 2 found it, 3 next recorded.
    int32_t tabState = 0;
    // Focusable ids of the pass; -1 for none.
    int32_t first = -1;
    int32_t last = -1;
    int32_t previous = -1;
    int32_t next = -1;
    // The keyboard control belongs to this list in this pass.
    bool found = false;
    dynamic_array<ControlIDEntry> entries;
    // Where the next request starts matching.
    int32_t index = 0;
};

// A behaviour's place in the module's list of OnGUI behaviours.
typedef IntrusiveListOwnedNode<::MonoBehaviour> GUIBehaviourNode;

class IIMGUI
{
public:
    IIMGUI() = default;
    IIMGUI(const IIMGUI&) = delete;
    IIMGUI& operator=(const IIMGUI&) = delete;

    // Runs one behaviour's OnGUI pass for the current event of the display;
    // true when the event ended as used.
    virtual bool DoGUI(int32_t displayIndex, ControlIDList& ids, bool useLayout, int32_t skinMode,
        const ScriptMethodInfo* method, void* methodExtra, int32_t instanceID) = 0;
    // Unlinks the node if linked, then links it at the end of the list.
    virtual void AddGUIBehaviour(GUIBehaviourNode& node) = 0;
    // The script class "GUIStyle", or null.
    virtual const ScriptClass* GetGUIStyleClass() = 0;
    virtual void Slot3() = 0;
    virtual void Slot4() = 0;
    // Always false.
    virtual bool Slot5() = 0;
    // The display bit mask of the class's OnGUI.
    virtual int32_t GetGUITargetDisplays(const ScriptClass* klass) = 0;

protected:
    ~IIMGUI() = default;
};

IIMGUI* GetIIMGUI();
// Installs (or, with null, removes) the module; main thread.
void SetIIMGUI(IIMGUI* imgui);
