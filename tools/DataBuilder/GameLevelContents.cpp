/*
 * Finds a level's objects by name and hands their script side to the fill. The contents give a
 * native object or component, its scripting wrapper is fetched, and ScriptOf casts that to the
 * wanted class. A miss on the way comes back as null, so a caller tests only the final result.
 */
#include "tools/DataBuilder/GameLevelContents.h"

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "tools/DataBuilder/GameLevelData.h"

Ref<TarvoEngine::GameObject> GameObjectOf(const ScriptedLevelContents& contents, const char* name)
{
    GameObject* gameObject = contents.FindGameObject(name);
    return gameObject != nullptr ? ScriptOf<TarvoEngine::GameObject>(Scripting::GetScriptingWrapper(gameObject)) : Ref<TarvoEngine::GameObject>();
}

Ref<TarvoEngine::Transform> TransformOf(const ScriptedLevelContents& contents, const char* name)
{
    return ScriptOf<TarvoEngine::Transform>(contents.FindTransform(name));
}

ScriptingObjectPtr ComponentWrapperOf(const ScriptedLevelContents& contents, const char* name, const TypeRecord& type)
{
    GameObject* gameObject = contents.FindGameObject(name);
    Tarvo::Component* component = gameObject != nullptr ? gameObject->FindComponentOfType(&type) : nullptr;
    return component != nullptr ? Scripting::GetScriptingWrapper(component) : nullptr;
}

// True says only that the object was found: a tag unknown to GameTagID sets 0, untagged.
bool SetGameTag(const ScriptedLevelContents& contents, const char* object, const char* tag)
{
    GameObject* gameObject = contents.FindGameObject(object);
    if (gameObject == nullptr)
        return false;
    gameObject->SetTag(GameTagID(tag));
    return true;
}
