#pragma once
// The object-set services of the script API: finding every loaded object of
// a script type, making ScriptableObject instances, destroying and unloading
// objects. Main thread only; problems are logged, not raised.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

class Object;

enum FindObjectsMode : int32_t
{
    // Scene objects and assets; objects hidden by flag 4 are skipped.
    kFindObjectsIncludingAssets = 0,
    // Only live objects of the scene (ScriptableObjects count as such).
    kFindObjectsInScene = 1,
    // Every loaded object.
    kFindObjectsAll = 2
};

// A new array of the type holding the wrappers of the loaded objects of that
// type in instance-ID order, or null (logged) for a type that is no engine
// object type.
ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr scriptType, int32_t mode);

namespace Scripting
{
    // A new ScriptableObject of the class (awoken when asked); null for no
    // class.
    ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr scriptType, bool awake);
    // Of the known script with that (full) class name; null, logged, when
    // there is none or it is no ScriptableObject script.
    ScriptingObjectPtr CreateScriptableObjectFromName(const char* className);
    // The script-side constructor: gives the wrapper its native object unless
    // it has one, with a warning that CreateInstance is the way.
    void CreateScriptableObjectForNew(ScriptingObjectPtr wrapper);

    // A delay of 0 or less first disables the behaviours it can at once.
    void DestroyObjectFromScript(int32_t instanceID, float delay);
    // At once, when the object may be destroyed now; null does nothing.
    void DestroyObjectFromScriptImmediate(Object* object);
    // Unloads an asset from memory; it can be loaded again from its file.
    void UnloadAssetFromScript(Object* object);
}
