#pragma once
// Reading a script GUIContent into a native content record, at every call
// that takes one.
class ScriptObject;
struct GUIContentData;

// The script GUIContent's fields in their order after the object header.
struct ScriptGUIContentFields
{
    ScriptObject* text;
    ScriptObject* image;
    ScriptObject* tooltip;
};

// Copies the content's text, tooltip and image instance id into record and
// returns it. A null content logs "GUIContent is null. Use GUIContent.none."
// and leaves the record empty; an object too small to be a GUIContent
// raises ArgumentException.
GUIContentData& ConvertGUIContent(ScriptObject* content, GUIContentData& record);
