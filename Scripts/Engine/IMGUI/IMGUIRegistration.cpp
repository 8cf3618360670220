#include "Scripts/Engine/IMGUI/IMGUIRegistration.h"

#include "Scripts/Engine/IMGUI/GUIClip.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUITargetAttribute.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutRegistration.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

void RegisterIMGUIScriptClasses(ScriptRegistration& r)
{
    RegisterGUIContentScriptClasses(r);
    RegisterGUIClipScriptClasses(r);
    RegisterGUIUtilityScriptClasses(r);
    RegisterGUITargetAttributeScriptClass(r);
    RegisterGUIStyleScriptClasses(r);
    RegisterGUISkinScriptClasses(r);
    RegisterAutoLayoutScriptClasses(r);
    RegisterGUITextEditorScriptClasses(r);
}
