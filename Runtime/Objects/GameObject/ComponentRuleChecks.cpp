// The component rules a request must pass before anything is made, and the
// list of components (required ones first) that an accepted request makes.
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/ComponentRules.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

using Tarvo::Component;

namespace
{
// Objects carry hide flag 8 when they are generated prefabs.
constexpr uint32_t kHideFlagGeneratedPrefab = 8;

// Returns false on every path, so a check can refuse and leave in one statement. The text is
// dropped when the caller passes no error string.
bool Refuse(core::string* error, const core::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Pending entries count as present, so a requirement that the same request is already going to
// make is not collected twice. A pending class derived from the wanted one meets it as well.
bool HasComponentOrPendingOfClass(const GameObject& gameObject, const ComponentAddList& pending, const TypeRecord* type)
{
    if (gameObject.FindComponentOfType(type) != nullptr)
        return true;
    for (const ComponentToAdd& entry : pending)
        if (entry.type->IsDerivedFrom(type))
            return true;
    return false;
}

// A required class that is abstract cannot be added for the caller: name the
// classes that could be, "'A' or 'B'".
bool RefuseAbstractRequirement(const GameObject& gameObject, const TypeRecord* required, core::string* error)
{
    dynamic_array<const TypeRecord*> concrete(kMemTempAlloc);
    GetTypeRegistry().FindAllDerivedTypes(required, concrete, true);
    core::string classes;
    for (const TypeRecord* type : concrete)
        classes = JoinStrings(classes, " or ", Format("'%s'", type->className));
    return Refuse(error, Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
        classes.c_str(), gameObject.GetName()));
}

// Steps that refuse before the request enters the pending list.
bool PassesEngineRules(GameObject& gameObject, const TypeRecord* type, const ComponentAddList& pending, core::string* error)
{
    const char* className = type->className;
    const char* name = gameObject.GetName();
    if (gameObject.IsBeingDestroyed())
        return Refuse(error, "Can't add component to object that is being destroyed.");
    if (!type->IsDerivedFrom(&TypeRecords::Component))
        return Refuse(error, Format("Can't add component because '%s' is not derived from Component.", className));

    // The set belongs to the new class and already includes rows stated for its bases. Adding a
    // BoxCollider to an object with a Rigidbody2D refuses, because Collider's rows give
    // BoxCollider the set Rigidbody2D and Collider2D. The existing component's own set is not
    // read, so a conflict that must hold in either order of adding needs a row each way.
    const ComponentClassSet& conflicts = GetConflictingComponents(type);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Component* existing = gameObject.GetComponentAt(i);
        for (const TypeRecord* conflict : conflicts)
            if (existing != nullptr && existing->IsDerivedFrom(conflict))
                return Refuse(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                    className, name, existing->GetTypeRecord()->className));
    }
    // Components of one request must not conflict with each other either. A script that requires
    // Rigidbody and then BoxCollider2D is refused at the second: Rigidbody is pending by then, and
    // Collider2D's row against it reaches BoxCollider2D. The message names the class from the
    // conflict row, not the pending entry's own class.
    for (const ComponentToAdd& entry : pending)
        for (const TypeRecord* conflict : conflicts)
            if (entry.type->IsDerivedFrom(conflict))
                return Refuse(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                    className, name, conflict->className));

    // A second plain Transform is refused with its own text when it would be
    // made; any other Transform-type component already there refuses here.
    const bool secondPlainTransform = type == &TypeRecords::Transform && gameObject.FindComponentOfExactType(type) != nullptr;
    // The permission is looked up for the exact class being added. A second BoxCollider passes
    // because BoxCollider is listed; a second Light is refused because Light is not.
    if (!secondPlainTransform && gameObject.FindComponentOfType(type) != nullptr && !IsMultipleComponentAllowed(type))
        return Refuse(error, Format("Can't add component '%s' to %s because such a component is already added to the game object!",
            className, name));
    // Both conditions must hold for a refusal. The flag is tested as a bit, so hide flags 9 match
    // (9 & 8 is 8) and 7 do not (7 & 8 is 0).
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagGeneratedPrefab) != 0)
        return Refuse(error, Format("Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
            className, name));
    // Tested last, so an abstract class that also breaks an earlier rule gets that rule's text
    // instead.
    if (type->isAbstract)
        return Refuse(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
            className, className));
    return true;
}

bool CollectRequiredEngineComponents(GameObject& gameObject, const TypeRecord* type, ComponentAddList& addList,
    ComponentAddList& pending, core::string* error)
{
    // Each missing class goes through the full recursive pass, so requirements of requirements
    // come along. The set is a reference into the rule tables; it stays valid while nested queries
    // add entries for other classes, because inserting into a std::map moves no element.
    for (const TypeRecord* required : GetRequiredComponents(type))
    {
        // Tested anew for each class, since a nested pass may just have supplied it. If TextMesh's
        // MeshRenderer is collected first, it brings Transform, and TextMesh's own need for
        // Transform is then met.
        if (HasComponentOrPendingOfClass(gameObject, pending, required))
            continue;
        // Caught before the recursive call, because PassesEngineRules would refuse too but name
        // only the abstract class, not the concrete choices.
        if (required->isAbstract)
            return RefuseAbstractRequirement(gameObject, required, error);
        if (!CollectComponentsToAdd(gameObject, required, nullptr, addList, pending, error))
            return false;
    }
    return true;
}

// The refusal for a MonoScript whose status is not 0; the editor-script test
// comes after the name test and before the others.
core::string ScriptStatusRefusal(const MonoScriptInfo& script)
{
    const char* name = script.name.c_str();
    if (script.status == -3)
        return Format("Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!", name);
    // An editor script with status -5 therefore ends here and does not get the interface text
    // below.
    if (script.isEditorScript)
        return Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.", name);
    switch (script.status)
    {
        case -5:
            return Format("Can't add script behaviour %s. The script can't be an interface!", name);
        case -4:
            return Format("Can't add script behaviour %s. The script class can't be abstract!", name);
        case -1:
            return Format("Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.", name);
        case -6:
            return Format("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
        // A status without a case of its own, -2 for example, is reported as a wrong base class.
        default:
            return Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
    }
}

bool PassesOnePerGameObjectRule(ScriptingBridge& bridge, const GameObject& gameObject, const ScriptClass* scriptClass, core::string* error)
{
    // The class that sets the limit need not be the one being added. Null means no limit applies.
    const ScriptClass* single = bridge.GetDisallowMultipleClass(scriptClass);
    if (single == nullptr)
        return true;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* existing = gameObject.GetComponentAt(i);
        if (existing == nullptr || !existing->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            continue;
        const ScriptClass* existingClass = bridge.GetBehaviourScriptClass(*existing);
        // Relies on IsSubclassOf being true for the class itself; otherwise the equality test
        // below could not be reached. A behaviour with no script class does not count against the
        // limit.
        if (existingClass == nullptr || !existingClass->IsSubclassOf(single))
            continue;
        // If the limit is set on class A and an A is present, the short text is enough. If a B
        // derived from A is present, the longer text below names both, since B alone would not
        // explain the refusal.
        if (existingClass == single)
            return Refuse(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!",
                scriptClass->name, gameObject.GetName(), existingClass->name));
        return Refuse(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only contain one '%s' component.",
            scriptClass->name, gameObject.GetName(), existingClass->name, single->name));
    }
    return true;
}

bool IsScriptRequirementMet(ScriptingBridge& bridge, GameObject& gameObject, const ComponentAddList& pending, const ScriptClass* required)
{
    for (const ComponentToAdd& entry : pending)
    {
        // An entry without a script class is compared through the script class of its native type,
        // so a pending engine component can meet a script's requirement.
        const ScriptClass* entryClass = entry.scriptClass != nullptr ? entry.scriptClass : bridge.ScriptClassOfNativeType(entry.type);
        if (entryClass != nullptr && entryClass->IsSubclassOf(required))
            return true;
    }
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* existing = gameObject.GetComponentAt(i);
        if (existing != nullptr && IsComponentOfScriptClass(*existing, required))
            return true;
    }
    return false;
}

// The engine component class a script class of the engine's namespace stands
// for; null for a script class of the game.
const TypeRecord* EngineComponentClassOf(const ScriptClass* klass)
{
    const char* nameSpace = klass->nameSpace != nullptr ? klass->nameSpace : "";
    // The prefix test includes the dot, so "TarvoEngine.UI" matches and "TarvoEngineTools" does
    // not.
    if (StrICmp(nameSpace, "TarvoEngine") != 0 && !StrStartsWith(nameSpace, "TarvoEngine."))
        return nullptr;
    // The namespace alone is not enough: the name must also be a registered type derived from
    // Component. Otherwise the result is null and the caller looks for a MonoScript instead.
    const TypeRecord* type = GetTypeRegistry().FindTypeByName(klass->name);
    return type != nullptr && type->IsDerivedFrom(&TypeRecords::Component) ? type : nullptr;
}

bool CollectScriptRequirements(ScriptingBridge& bridge, GameObject& gameObject, const ScriptClass* scriptClass,
    ComponentAddList& addList, ComponentAddList& pending, core::string* error)
{
    dynamic_array<const ScriptClass*> requirements(kMemTempAlloc);
    bridge.GetRequiredComponentTypes(scriptClass, requirements);
    for (const ScriptClass* required : requirements)
    {
        // The pending list is part of this test, which ends the recursion for scripts that require
        // each other: when B asks for A, A is already pending.
        if (required == nullptr || IsScriptRequirementMet(bridge, gameObject, pending, required))
            continue;
        if (const TypeRecord* engineType = EngineComponentClassOf(required))
        {
            if (engineType->isAbstract)
                return RefuseAbstractRequirement(gameObject, engineType, error);
            if (!CollectComponentsToAdd(gameObject, engineType, nullptr, addList, pending, error))
                return false;
            continue;
        }
        MonoScriptInfo script;
        // A class with no MonoScript is passed over without refusing the request. The record found
        // is not read here; the nested pass fetches it again and tests its status.
        if (!bridge.FindMonoScriptForClass(required, script))
            continue;
        if (!CollectComponentsToAdd(gameObject, &TypeRecords::MonoBehaviour, required, addList, pending, error))
            return false;
    }
    return true;
}

bool PassesScriptRules(GameObject& gameObject, const ScriptClass* scriptClass, ComponentAddList& addList,
    ComponentAddList& pending, core::string* error)
{
    // Without a bridge there are no scripts, and nothing to test.
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr || scriptClass == nullptr)
        return true;
    MonoScriptInfo script;
    // Only a MonoScript that is found with a nonzero status refuses. A class without one goes on
    // to the next rules.
    if (bridge->FindMonoScriptForClass(scriptClass, script) && script.status != 0)
        return Refuse(error, ScriptStatusRefusal(script));
    // The limit is tested first, so a script it refuses collects no requirements.
    return PassesOnePerGameObjectRule(*bridge, gameObject, scriptClass, error)
        && CollectScriptRequirements(*bridge, gameObject, scriptClass, addList, pending, error);
}
}

// Checks one class and everything it needs, calling itself for each missing requirement. On false,
// both lists may still hold entries from the parts that passed, so the add list is usable only
// after true.
bool CollectComponentsToAdd(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass,
    ComponentAddList& addList, ComponentAddList& pending, core::string* error)
{
    // A null type returns false and leaves the error text as it was.
    if (type == nullptr || !PassesEngineRules(gameObject, type, pending, error))
        return false;
    // Entered before the requirements are walked, so that nested passes see this class for their
    // conflict and requirement tests. Entries are not removed again.
    pending.push_back(ComponentToAdd{ type, scriptClass });
    if (!CollectRequiredEngineComponents(gameObject, type, addList, pending, error))
        return false;
    if (type == &TypeRecords::MonoBehaviour && !PassesScriptRules(gameObject, scriptClass, addList, pending, error))
        return false;
    // Added only after its requirements, which gives the making order. For FlareLayer on an object
    // with no components, pending fills as FlareLayer, Camera, Transform, while the add list
    // becomes Transform, Camera, FlareLayer.
    addList.push_back(ComponentToAdd{ type, scriptClass });
    return true;
}
