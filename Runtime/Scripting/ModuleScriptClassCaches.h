#pragma once
// The script classes and methods physics, 2D physics, audio, the canvas
// and the immediate-mode GUI use to
// build script objects or call back into scripts, each table looked up in
// "TarvoEngine.dll" (namespace "TarvoEngine") on first use and kept in the
// bridge, so those modules reach them without linking each other. A table
// is rebuilt when the script domain initialises again and freed when it
// goes away; a missing entry stays null.
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptMethodInfo;

struct PhysicsScriptClasses
{
    const ScriptClass* collision;
    const ScriptClass* contactPoint;
    const ScriptClass* controllerColliderHit;
    const ScriptMethodInfo* raycast;
    const ScriptMethodInfo* raycastAll;
    const ScriptClass* raycastHit;
};

struct Physics2DScriptClasses
{
    const ScriptClass* collision2D;
    const ScriptClass* contactPoint2D;
    const ScriptMethodInfo* raycast;
    const ScriptMethodInfo* getRayIntersectionAll;
    const ScriptClass* raycastHit2D;
};

struct AudioScriptClasses
{
    const ScriptMethodInfo* invokePCMReaderCallback;
    const ScriptMethodInfo* invokePCMSetPositionCallback;
    const ScriptMethodInfo* invokeOnAudioConfigurationChanged;
    const ScriptClass* webCamDevice;
};

// The immediate-mode GUI's: the script side of its passes and events.
struct IMGUIScriptClasses
{
    const ScriptMethodInfo* makeMasterEventCurrent;
    const ScriptMethodInfo* callWindowDelegate;
    const ScriptClass* guiSkin;
    const ScriptClass* guiStyle;
    const ScriptMethodInfo* getGUITargetAttrValue;
    const ScriptMethodInfo* endContainerGUIFromException;
    const ScriptMethodInfo* endGUIFromException;
    const ScriptMethodInfo* processEvent;
    const ScriptMethodInfo* beginGUI;
    const ScriptMethodInfo* endGUI;
    const ScriptClass* sliderState;
};

// The canvas's: what it runs before it updates its batches.
struct UIScriptClasses
{
    const ScriptMethodInfo* sendWillRenderCanvases;
};

// Text rendering's: the script font's texture-rebuilt hook and the record
// classes of the text generator and vertex bindings.
struct TextRenderingScriptClasses
{
    const ScriptMethodInfo* invokeTextureRebuilt;
    const ScriptClass* uiCharInfo;
    const ScriptClass* uiLineInfo;
    const ScriptClass* uiVertex;
};

// Required classes and every method are found with the logging finders
// ("Unable to find type [%s]%s.%s", "Unable to find method %s in
// [%s]%s.%s"), the other classes silently. Main thread.
const PhysicsScriptClasses& GetPhysicsScriptClasses();
const Physics2DScriptClasses& GetPhysics2DScriptClasses();
const AudioScriptClasses& GetAudioScriptClasses();
const UIScriptClasses& GetUIScriptClasses();
const TextRenderingScriptClasses& GetTextRenderingScriptClasses();
// Every entry looked up silently: a GUI the scripts leave out stays absent.
const IMGUIScriptClasses& GetIMGUIScriptClasses();
