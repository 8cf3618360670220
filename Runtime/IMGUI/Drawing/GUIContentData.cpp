/*
 * Holds the two shared records as function statics, built on first use. They are separate so that
 * converting a prefix label does not overwrite the control's own content.
 */
#include "Runtime/IMGUI/Drawing/GUIContentData.h"

GUIContentData& GetGUIContentRecord()
{
    static GUIContentData s_Content;
    return s_Content;
}

GUIContentData& GetGUIPrefixContentRecord()
{
    static GUIContentData s_Prefix;
    return s_Prefix;
}
