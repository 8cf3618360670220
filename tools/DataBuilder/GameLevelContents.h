#pragma once
// The game level's objects as its fill reaches them: script references to
// the level's GameObjects, Transforms, native components and behaviours,
// and the game's tags. Inside a script frame scope. Tools and tests only.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "tools/DataBuilder/ScriptedData.h"

struct TypeRecord;

// The script object as a T; null when none or not a T.
template<class T>
Ref<T> ScriptOf(ScriptingObjectPtr object)
{
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(object)));
}

// Null when no object has the name.
Ref<TarvoEngine::GameObject> GameObjectOf(const ScriptedLevelContents& contents, const char* name);
Ref<TarvoEngine::Transform> TransformOf(const ScriptedLevelContents& contents, const char* name);
// The object's first behaviour of the class as a T.
template<class T>
Ref<T> BehaviourOf(const ScriptedLevelContents& contents, const char* name, const char* className)
{
    return ScriptOf<T>(contents.FindBehaviour(name, className));
}
// False when no object has the name.
bool SetGameTag(const ScriptedLevelContents& contents, const char* object, const char* tag);

// The script wrapper of the object's first component of the native type;
// null when none.
ScriptingObjectPtr ComponentWrapperOf(const ScriptedLevelContents& contents, const char* name, const TypeRecord& type);
template<class T>
Ref<T> ComponentOf(const ScriptedLevelContents& contents, const char* name, const TypeRecord& type)
{
    return ScriptOf<T>(ComponentWrapperOf(contents, name, type));
}
