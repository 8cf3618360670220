/*
 * Turns descriptions of scenes into a set of player data files. Script assets are made once for
 * the whole build; then each scene's objects, components and behaviours are made live, filled
 * through its callback, checked, and written as a level file and a shared assets file. Cross-file
 * references work by local ID, so the functions that announce an object's ID and those that write
 * the object must count in the same order. Errors travel as false results, and the folder is
 * written only after every file was built.
 */
#include "tools/DataBuilder/ScriptedData.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Events/TarvoEventBase.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

const ScriptClass* FindRegisteredClass(const char* fullName)
{
    // Splits at the last dot: "TarvoGame.LevelEntryMenu" becomes namespace "TarvoGame" and name
    // "LevelEntryMenu". A name without a dot is looked up in the empty namespace.
    const char* dot = strrchr(fullName, '.');
    const core::string nameSpace = dot != nullptr ? core::string(fullName, size_t(dot - fullName)) : core::string();
    const char* name = dot != nullptr ? dot + 1 : fullName;
    // The first image that has the class wins.
    for (const ScriptImage* image : ScriptImages::GetAll())
        if (const ScriptClass* klass = image->FindClass(nameSpace.c_str(), name))
            return klass;
    ErrorString(FormatString("Sample data: the script class %s is not registered.", fullName).c_str());
    return nullptr;
}

namespace
{

// A class without an entry gets 0, so the result does not tell it from a class listed with order
// 0.
int32_t OrderOf(const ScriptedLevel& level, const char* className)
{
    for (const ScriptedClassOrder& order : level.orders)
        if (strcmp(order.className, className) == 0)
            return order.order;
    return 0;
}

// Compares the text, since equal names from different sources may be different pointers.
bool IsListed(const std::vector<const char*>& classNames, const char* className)
{
    for (const char* name : classNames)
        if (strcmp(name, className) == 0)
            return true;
    return false;
}

// One script asset per class, in the order the scenes' behaviours name
// them, then the further classes of the scenes' orders.
bool MakeScripts(const ScriptedBuild& build, SampleObjects& objects, SampleScripts& scripts, std::vector<const char*>& classNames)
{
    std::vector<const char*> wanted;
    for (const ScriptedLevel& level : build.scenes)
        for (const ScriptedLevelBehaviour& behaviour : level.behaviours)
            if (!IsListed(wanted, behaviour.className))
                wanted.push_back(behaviour.className);
    for (const ScriptedLevel& level : build.scenes)
        for (const ScriptedClassOrder& order : level.orders)
            if (!IsListed(wanted, order.className))
                wanted.push_back(order.className);
    for (const char* className : wanted)
    {
        const ScriptClass* klass = FindRegisteredClass(className);
        // A class that is not registered ends the build here, already logged by the lookup.
        MonoScript* script = klass != nullptr ? static_cast<MonoScript*>(objects.Keep(MonoScript::CreateForClass(klass))) : nullptr;
        if (script == nullptr)
            return false;
        // The script is shared by all scenes, so it can have one order only: the first that is not
        // 0. Orders of 0, 50 and -10 in three scenes give 50.
        int32_t order = 0;
        for (const ScriptedLevel& level : build.scenes)
            order = order != 0 ? order : OrderOf(level, className);
        script->SetExecutionOrder(order);
        // Scripts and class names grow together; AddBehaviours finds a name's index and uses it
        // for the script.
        scripts.scripts.push_back(script);
        classNames.push_back(className);
    }
    return true;
}

void ReportUnresolvedListener(const char* className, const char* methodName, const char* object)
{
    ErrorString(FormatString("Sample data: the listener method %s.%s on %s does not resolve.", className, methodName, object).c_str());
}

// Works on class and method names alone, so it can run before any object is made.
bool CheckListeners(const ScriptedLevel& level)
{
    for (const ScriptedListener& listener : level.listeners)
    {
        const ScriptClass* klass = FindRegisteredClass(listener.className);
        if (klass == nullptr)
            return false;
        if (ScriptLookup::FindMethod(klass, listener.methodName, -1) == nullptr)
        {
            ReportUnresolvedListener(listener.className, listener.methodName, listener.object);
            return false;
        }
    }
    return true;
}

// Each complete listener stored in the behaviour's event fields must name a
// method its target's class has for the listener's argument mode, as the
// event resolves it when first invoked.
bool CheckEventListeners(ScriptObject& behaviour, const char* object)
{
    using namespace TarvoEngine::Events;
    ScriptFrameScope frame;
    const ScriptClass* eventClass = TarvoEventBase::StaticClass();
    // Climbs through the base classes, because each class's metadata is searched for its own
    // fields; one without metadata is passed over and its parent is still visited.
    for (const ScriptClass* klass = behaviour.GetClass(); klass != nullptr; klass = klass->parent)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (metadata == nullptr)
            continue;
        for (const ScriptFieldInfo* field : metadata->fields)
        {
            // Skips fields without a usable offset or type and those that hold no event. The read
            // below relies on this: it treats the field as an object reference.
            if (field->offset < 0 || field->type == nullptr || !field->type->IsSubclassOf(eventClass, false))
                continue;
            // Reads the reference straight out of the object's memory at the field's offset.
            ScriptObject* stored = *reinterpret_cast<ScriptObject* const*>(reinterpret_cast<const char*>(&behaviour) + field->offset);
            const Ref<TarvoEventBase> event = As<TarvoEventBase>(Ref<ScriptObject>::FromObject(stored));
            // An event that was never created, or has no listener list, has nothing to check.
            if (event.IsNull() || event->m_SerializedListeners.IsNull() || event->m_SerializedListeners->m_Entries.IsNull())
                continue;
            const Ref<List<Ref<SerializedListener>>>& entries = event->m_SerializedListeners->m_Entries;
            for (int32_t i = 0; i < entries->get_Count(); ++i)
            {
                const Ref<SerializedListener> entry = entries->get_Item(i);
                // Incomplete entries are passed over rather than reported; a complete one fails
                // only if the event itself cannot resolve its method.
                if (entry.IsNull() || !entry->IsComplete() || !event->ResolveListenerMethod(entry).IsNull())
                    continue;
                // The message names the class of the listener's target, but the object that holds
                // the event.
                const core::string className = Scripting::GetTypeName(entry->m_TargetObject.GetObject()->GetClass());
                ReportUnresolvedListener(className.c_str(), entry->m_Method->ToUTF8().c_str(), object);
                return false;
            }
        }
    }
    return true;
}

// Matches the full class name exactly, so a behaviour of a derived class is not found by its
// base's name. Of several on one object, the first is returned.
MonoBehaviour* FindMonoBehaviour(GameObject& gameObject, const char* className)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The cast gives null for components that are not script behaviours, which are skipped.
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentAt(i));
        if (behaviour != nullptr && behaviour->GetScriptFullClassName() == className)
            return behaviour;
    }
    return nullptr;
}

// The objects are made inactive, so that adding a behaviour runs none of
// its methods; the stored active state is copied in from an object that
// has it, which starts no activation pass either.
bool MakeLevelObjects(const ScriptedLevel& level, SampleObjects& objects, ScriptedLevelContents& contents, GameObject*& activeState)
{
    // A nameless object without components, used only as the source of the active state that
    // StoreActiveStates copies.
    activeState = static_cast<GameObject*>(objects.Keep(CreateGameObjectWithHideFlags("", false, 0, {})));
    if (activeState == nullptr)
        return false;
    activeState->Activate();
    for (const ScriptedLevelObject& entry : level.objects)
    {
        // The kind of transform is chosen at creation, and the other components are added to it
        // later.
        GameObject* gameObject =
            static_cast<GameObject*>(objects.Keep(CreateGameObjectWithHideFlags(entry.name, false, 0, { entry.rectTransform ? "RectTransform" : "Transform" })));
        if (gameObject == nullptr || gameObject->FindTransform() == nullptr)
            return false;
        gameObject->Deactivate(kNormalDeactivate);
        gameObject->SetLayer(entry.layer);
        Transform& transform = *gameObject->FindTransform();
        transform.SetLocalPosition(entry.localPosition);
        if (entry.parent != nullptr)
        {
            // The search covers only the objects made so far, so a parent must come before its
            // children in the level's list. A missing or later parent fails the level.
            GameObject* parent = contents.FindGameObject(entry.parent);
            if (parent == nullptr || !transform.SetParent(parent->FindTransform(), kLocalValuesStay))
                return false;
        }
        // Appended in the level's order, so index i here is entry i of level.objects;
        // StoreActiveStates depends on that.
        contents.gameObjects.push_back(gameObject);
    }
    return true;
}

bool AddComponents(const ScriptedLevel& level, SampleObjects& objects, ScriptedLevelContents& contents)
{
    for (const ScriptedLevelComponent& entry : level.components)
    {
        GameObject* gameObject = contents.FindGameObject(entry.object);
        // Nothing is produced when the object is missing; the null then fails the level.
        Tarvo::Component* component = gameObject != nullptr ? dynamic_cast<Tarvo::Component*>(objects.Keep(ProduceSampleObject(*entry.type))) : nullptr;
        if (component == nullptr)
            return false;
        // Added before it is configured, so the callback sees the component already on its object.
        gameObject->AddComponentInternal(component);
        if (entry.configure && !entry.configure(*component))
        {
            ErrorString(FormatString("Sample data: the %s of %s could not be set up.", entry.type->className, entry.object).c_str());
            return false;
        }
    }
    return true;
}

bool AddBehaviours(const ScriptedLevel& level, const SampleScripts& scripts, const std::vector<const char*>& classNames, SampleObjects& objects,
    ScriptedLevelContents& contents)
{
    for (const ScriptedLevelBehaviour& entry : level.behaviours)
    {
        GameObject* gameObject = contents.FindGameObject(entry.object);
        // Finds the class's position in the list MakeScripts filled; reaching the end means no
        // script was made for it.
        size_t index = 0;
        while (index < classNames.size() && strcmp(classNames[index], entry.className) != 0)
            ++index;
        MonoBehaviour* behaviour = objects.Make<MonoBehaviour>(TypeRecords::MonoBehaviour);
        if (gameObject == nullptr || behaviour == nullptr || index == classNames.size())
            return false;
        // The script is set before the behaviour joins its object, and the check below expects a
        // script object to exist after both steps.
        behaviour->SetScript(scripts.scripts[index]->GetInstanceID());
        behaviour->SetEnabled(entry.enabled);
        gameObject->AddComponentInternal(behaviour);
        if (behaviour->GetInstance() == nullptr)
        {
            ErrorString(FormatString("Sample data: no script object of %s could be made.", entry.className).c_str());
            return false;
        }
    }
    return true;
}

// The copy keeps the tag and layer the fields' callback gave the object.
void StoreActiveStates(const ScriptedLevel& level, GameObject& activeState, const ScriptedLevelContents& contents)
{
    // Runs over the level's own entries, not over the contents.
    for (size_t i = 0; i < level.objects.size(); ++i)
    {
        if (!level.objects[i].active)
            continue;
        GameObject& gameObject = *contents.gameObjects[i];
        // The source object takes on the target's tag and layer first, so that copying its
        // settings changes neither; the name is put back afterwards for the same reason.
        activeState.SetTag(gameObject.GetTag());
        activeState.SetLayer(gameObject.GetLayer());
        gameObject.CopySettingsFrom(activeState);
        gameObject.SetName(level.objects[i].name);
    }
}

// Decides by the name of the topmost ancestor, so a whole tree goes with its root, including
// objects the fill made under it.
bool IsUnderPrefab(const ScriptedLevel& level, const GameObject& gameObject)
{
    const Transform* root = gameObject.FindTransform();
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    for (const char* prefab : level.prefabs)
        if (strcmp(root->GetGameObject()->GetName(), prefab) == 0)
            return true;
    return false;
}

// The objects fill made under the level's objects (a tile system's chunks
// and merged colliders), each after its parent.
void AddDescendants(ScriptedLevelContents& contents)
{
    // The size is read anew on each pass, so children appended here are visited in turn and whole
    // subtrees are gathered. Indices are used because appending may move the vector's storage.
    for (size_t i = 0; i < contents.gameObjects.size(); ++i)
    {
        const Transform& transform = *contents.gameObjects[i]->FindTransform();
        for (int32_t k = 0; k < transform.GetChildrenCount(); ++k)
        {
            GameObject* child = transform.GetChild(k)->GetGameObject();
            // Objects the level itself listed are already there and must not be written twice.
            if (std::find(contents.gameObjects.begin(), contents.gameObjects.end(), child) == contents.gameObjects.end())
                contents.gameObjects.push_back(child);
        }
    }
}

// Each GameObject, then its components in order, from local ID first on;
// the behaviours' script types name the global assets. False, logged, for
// a behaviour whose script is not one of them.
// A behaviour's entry names its script's type: its own script's, or for a
// script asset made before the scripts, the one of its class. False,
// logged, for a behaviour whose class has no script.
bool AddScriptType(SerializedFileWriter& writer, int32_t scriptsFile, const SampleScripts& scripts, SerializedFileWriterObject& entry, const char* owner)
{
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(entry.object);
    // Other objects need no script type and pass unchanged.
    if (behaviour == nullptr)
        return true;
    // Both loops stop as soon as an index is set, so the second runs only if no script matched by
    // instance ID.
    for (size_t k = 0; k < scripts.scripts.size() && entry.scriptTypeIndex < 0; ++k)
        if (scripts.scripts[k]->GetInstanceID() == behaviour->GetScriptInstanceID())
            entry.scriptTypeIndex = writer.AddScriptType(scriptsFile, ScriptLocalID(k));
    // Limited to behaviours without a GameObject, that is, script assets; one on an object must
    // match by its script's ID.
    for (size_t k = 0; k < scripts.scripts.size() && entry.scriptTypeIndex < 0 && behaviour->GetGameObject() == nullptr; ++k)
        if (scripts.scripts[k]->GetScriptFullClassName() == behaviour->GetScriptFullClassName())
        {
            // Points the asset at the build's own script while handing over the instance it
            // already has.
            behaviour->SetScript(scripts.scripts[k]->GetInstanceID(), behaviour->GetInstance());
            entry.scriptTypeIndex = writer.AddScriptType(scriptsFile, ScriptLocalID(k));
        }
    if (entry.scriptTypeIndex >= 0)
        return true;
    const core::string className = behaviour->GetScriptFullClassName();
    ErrorString(FormatString("Sample data: the %s on %s has no script asset.", className.c_str(), owner).c_str());
    return false;
}

bool AddLevelObjects(SerializedFileWriter& writer, const std::vector<GameObject*>& gameObjects, const SampleScripts& scripts, int64_t firstLocalID)
{
    AddScriptsAsForeignObjects(writer, scripts);
    SerializedFileWriterExternal globalAssets;
    globalAssets.pathName = kGlobalAssetsFileName;
    const int32_t scriptsFile = writer.AddExternal(globalAssets);
    // IDs are consecutive: an object with two components starting at 1 takes 1 to 3, and the next
    // object gets 4. AddPrefabsAsForeignObjects and CountObjectsAndComponents rely on this
    // numbering.
    int64_t localID = firstLocalID;
    for (GameObject* gameObject : gameObjects)
    {
        writer.AddObject(*gameObject, localID++);
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            SerializedFileWriterObject entry;
            entry.localID = localID++;
            entry.object = gameObject->GetComponentAt(i);
            // The type index has to be in the entry before the entry goes to the writer.
            if (!AddScriptType(writer, scriptsFile, scripts, entry, gameObject->GetName()))
                return false;
            writer.AddObject(entry);
        }
    }
    return true;
}

// References from the level to the prefabs' objects and the assets become
// references into the scene's shared assets, at the local IDs
// AddLevelObjects and AddAssets give them.
void AddPrefabsAsForeignObjects(SerializedFileWriter& writer, const std::vector<GameObject*>& prefabObjects, const std::vector<Object*>& assets,
    const core::string& sharedAssetsName)
{
    SerializedFileWriterExternal sharedAssets;
    sharedAssets.pathName = sharedAssetsName;
    // Must count just as AddLevelObjects does for the same list; a different order would make the
    // level's references land on the wrong objects.
    int64_t localID = kFirstPrefabLocalID;
    for (GameObject* gameObject : prefabObjects)
    {
        writer.AddForeignObject(gameObject->GetInstanceID(), sharedAssets, localID++);
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
            writer.AddForeignObject(gameObject->GetComponentAt(i)->GetInstanceID(), sharedAssets, localID++);
    }
    // The caller passes assets, preloaded assets and shaders in one list, in the order the shared
    // file stores them.
    for (Object* asset : assets)
        writer.AddForeignObject(asset->GetInstanceID(), sharedAssets, localID++);
}

// The assets after the prefabs' objects.
bool AddAssets(SerializedFileWriter& writer, const std::vector<Object*>& assets, const SampleScripts& scripts, int64_t firstLocalID)
{
    SerializedFileWriterExternal globalAssets;
    globalAssets.pathName = kGlobalAssetsFileName;
    const int32_t scriptsFile = writer.AddExternal(globalAssets);
    int64_t localID = firstLocalID;
    for (Object* asset : assets)
    {
        SerializedFileWriterObject entry;
        entry.localID = localID++;
        entry.object = asset;
        if (!AddScriptType(writer, scriptsFile, scripts, entry, asset->GetName()))
            return false;
        writer.AddObject(entry);
    }
    return true;
}

// One ID for each object and one for each of its components; the result is the distance from a
// list's first ID to the first free one after it.
int64_t CountObjectsAndComponents(const std::vector<GameObject*>& gameObjects)
{
    int64_t count = 0;
    for (GameObject* gameObject : gameObjects)
        count += 1 + gameObject->GetComponentCount();
    return count;
}

bool WriteScriptedLevel(const ScriptedLevel& level, const core::string& sharedAssetsName, const SampleScripts& scripts, const std::vector<const char*>& classNames,
    dynamic_array<uint8_t>& bytes, dynamic_array<uint8_t>& sharedBytes)
{
    SampleObjects objects;
    ScriptedLevelContents contents;
    GameObject* activeState = nullptr;
    // Objects come first because the other two find them by name; all three stop at the first
    // failure.
    if (!MakeLevelObjects(level, objects, contents, activeState) || !AddComponents(level, objects, contents) ||
        !AddBehaviours(level, scripts, classNames, objects, contents))
        return false;
    for (const char* root : level.prefabs)
    {
        GameObject* gameObject = contents.FindGameObject(root);
        // Only a root can be a prefab, since IsUnderPrefab compares the names of roots.
        if (gameObject == nullptr || gameObject->FindTransform()->GetParent() != nullptr)
        {
            ErrorString(FormatString("Sample data: the prefab %s is not a root of the level's objects.", root).c_str());
            return false;
        }
    }
    // Runs once all objects, components and behaviours exist, so it can refer to them freely; the
    // listener check follows because the fill is what stores calls in events.
    if (level.fill && !level.fill(contents))
    {
        ErrorString("Sample data: the scripted level's fields could not be set.");
        return false;
    }
    for (const ScriptedLevelBehaviour& entry : level.behaviours)
    {
        ScriptObject* behaviour = ToScriptObject(contents.FindBehaviour(entry.object, entry.className));
        if (behaviour != nullptr && !CheckEventListeners(*behaviour, entry.object))
            return false;
    }
    StoreActiveStates(level, *activeState, contents);
    // After the fill, which may have made new children, and before the split, so these reach a
    // file too.
    AddDescendants(contents);
    std::vector<GameObject*> sceneObjects;
    std::vector<GameObject*> prefabObjects;
    // Splitting keeps the order within each list, so parents still precede their children.
    for (GameObject* gameObject : contents.gameObjects)
        (IsUnderPrefab(level, *gameObject) ? prefabObjects : sceneObjects).push_back(gameObject);
    SerializedFileWriter writer;
    // The level's references reach the assets and the preloaded assets,
    // which follow them in the shared file.
    std::vector<Object*> sharedAssetObjects(level.assets);
    // Assets, then preloaded assets, then shaders: the same order is used for the IDs in the
    // shared file below, and the two must stay in step.
    sharedAssetObjects.insert(sharedAssetObjects.end(), level.preloadedAssets.begin(), level.preloadedAssets.end());
    for (const ScriptedShaderRecord& shader : level.shaders)
    {
        if (shader.shader == nullptr || shader.record.empty())
        {
            ErrorString("Sample data: a scene's own shader lacks its object or its record.");
            return false;
        }
        sharedAssetObjects.push_back(shader.shader);
    }
    // Announced before anything is added to the level's writer, while the objects themselves are
    // written to the shared file later on.
    AddPrefabsAsForeignObjects(writer, prefabObjects, sharedAssetObjects, sharedAssetsName);
    if (level.addForeignObjects)
        level.addForeignObjects(writer);
    SampleObjects settingsObjects;
    // The first ID after the scene's objects: three objects with two components each take 1 to 9,
    // so the render settings get 10 and the lightmap settings 11.
    const int64_t settingsID = 1 + CountObjectsAndComponents(sceneObjects);
    if (!AddLevelObjects(writer, sceneObjects, scripts, 1) || !AddSampleRenderSettings(settingsObjects, writer, settingsID, level.ambient)
        || !AddSampleLightmapSettings(settingsObjects, writer, settingsID + 1, level.lightProbes) || !WriteSampleFile(writer, bytes))
        return false;
    SampleObjects sharedObjects;
    Object* preload = sharedObjects.Make<Object>(TypeRecords::PreloadData);
    if (preload == nullptr)
        return false;
    PreloadData& preloadData = static_cast<PreloadData&>(*preload);
    // Only the preloaded assets are listed here; the level's other assets are written but not
    // named in the preload object.
    for (Object* asset : level.preloadedAssets)
        preloadData.m_Assets.push_back(PPtr<Object>(asset->GetInstanceID()));
    SerializedFileWriter shared;
    shared.AddObject(*preload, 1);
    if (level.addForeignObjects)
        level.addForeignObjects(shared);
    // One prefab object with two components puts the first asset 3 after kFirstPrefabLocalID. With
    // three assets and two preloaded ones, the first shader comes 8 after it.
    const int64_t firstAssetID = kFirstPrefabLocalID + CountObjectsAndComponents(prefabObjects);
    if (!AddLevelObjects(shared, prefabObjects, scripts, kFirstPrefabLocalID) || !AddAssets(shared, level.assets, scripts, firstAssetID)
        || !AddAssets(shared, level.preloadedAssets, scripts, firstAssetID + int64_t(level.assets.size())))
        return false;
    int64_t shaderID = firstAssetID + int64_t(level.assets.size() + level.preloadedAssets.size());
    // Shaders go in as ready-made records instead of being serialized from their objects.
    for (const ScriptedShaderRecord& shader : level.shaders)
        AddShaderRecord(shared, shaderID++, shader.shader, shader.record);
    return WriteSampleFile(shared, sharedBytes);
}
}

// Returns the first object with exactly this name, so of two sharing a name the later cannot be
// reached. Null when there is none.
GameObject* ScriptedLevelContents::FindGameObject(const char* name) const
{
    for (GameObject* gameObject : gameObjects)
        if (strcmp(gameObject->GetName(), name) == 0)
            return gameObject;
    return nullptr;
}

// Null when the object or the behaviour is missing; fills have to check for it before using the
// result.
ScriptingObjectPtr ScriptedLevelContents::FindBehaviour(const char* object, const char* className) const
{
    GameObject* gameObject = FindGameObject(object);
    MonoBehaviour* behaviour = gameObject != nullptr ? FindMonoBehaviour(*gameObject, className) : nullptr;
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

// Gives the script-side wrapper of the transform, which is what script fields hold, not the native
// transform.
ScriptingObjectPtr ScriptedLevelContents::FindTransform(const char* object) const
{
    GameObject* gameObject = FindGameObject(object);
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    return transform != nullptr ? Scripting::GetScriptingWrapper(transform) : nullptr;
}

bool BuildScriptedDataFiles(const ScriptedBuild& build, SampleDataFiles& files)
{
    files.clear();
    // All scenes are checked before anything is made, so a wrong listener name ends the build
    // early.
    for (const ScriptedLevel& level : build.scenes)
        if (!CheckListeners(level))
            return false;
    SampleObjects objects;
    // Shared by the global files and all scenes, which is why the scripts are made once, before
    // either is written.
    SampleScripts scripts;
    std::vector<const char*> classNames;
    if (!MakeScripts(build, objects, scripts, classNames))
        return false;
    scripts.sharedAssets = build.sharedAssets;
    SampleResources resources;
    const bool withResources = CanMakeSampleResources();
    if (withResources && !MakeSampleResources(objects, resources))
        return false;
    // These two buffers are reused: each writer fills one, and AddSampleFile takes it into the set
    // before the next write.
    SampleDataFile file;
    SampleDataFile shared;
    // Called with a manager object; the scene paths are applied after the caller's own callback,
    // so they win over scenes it set. An empty list leaves the settings as they are.
    const auto configure = [&build](Object& manager) {
        if (build.configureManager != nullptr)
            build.configureManager(manager);
        BuildSettings* settings = dynamic_cast<BuildSettings*>(&manager);
        if (settings != nullptr && !build.scenePaths.empty())
            settings->scenes.assign(build.scenePaths.begin(), build.scenePaths.end());
    };
    const bool managersWritten = WriteGlobalGameManagers(file.bytes, &scripts, withResources ? &resources : nullptr, false, configure);
    if (!AddSampleFile(files, "globalgamemanagers", managersWritten, file)
        || !AddSampleFile(files, kGlobalAssetsFileName, WriteGlobalGameManagersAssets(true, file.bytes, &scripts), file))
        return false;
    for (size_t i = 0; i < build.scenes.size(); ++i)
    {
        // Scene 0 becomes "level0" with "sharedassets0.assets"; the position in build.scenes
        // decides the number.
        const core::string levelName = FormatString("level%d", int32_t(i));
        const core::string sharedName = FormatString("sharedassets%d.assets", int32_t(i));
        // One call fills both buffers. The second file can thus be added with a plain true, as it
        // is reached only if the first succeeded.
        if (!AddSampleFile(files, levelName.c_str(), WriteScriptedLevel(build.scenes[i], sharedName, scripts, classNames, file.bytes, shared.bytes), file)
            || !AddSampleFile(files, sharedName.c_str(), true, shared))
            return false;
        files.insert(files.end(), build.scenes[i].resourceFiles.begin(), build.scenes[i].resourceFiles.end());
    }
    files.insert(files.end(), build.sharedResourceFiles.begin(), build.sharedResourceFiles.end());
    // The resources file is added only when resources can be made here; without them the build
    // still succeeds, and the built-in resources file is added in either case.
    return (!withResources || AddSampleFile(files, kResourcesFileName, WriteResourcesAssets(resources, file.bytes), file)) && AddSampleBuiltinResourcesFile(files);
}

bool BuildScriptedData(const core::string& folder, const ScriptedBuild& build)
{
    SampleDataFiles files;
    // Nothing is written to the folder unless the whole build succeeded.
    return BuildScriptedDataFiles(build, files) && WriteSampleDataFiles(folder, files);
}

bool BuildScriptedDataFiles(const ScriptedLevel& level, SampleDataFiles& files)
{
    // Wraps a copy of the level as the only scene of a build whose other settings keep their
    // defaults.
    ScriptedBuild build;
    build.scenes.push_back(level);
    return BuildScriptedDataFiles(build, files);
}

bool BuildScriptedData(const core::string& folder, const ScriptedLevel& level)
{
    SampleDataFiles files;
    return BuildScriptedDataFiles(level, files) && WriteSampleDataFiles(folder, files);
}
