#pragma once
// Scripted data: the sample managers with a scripting manager over every
// registered script image, a script asset for each class the level uses in
// "globalgamemanagers.assets" (listed by its PreloadData and by the
// scripting manager's m_Scripts), and a level of GameObjects holding script
// components whose serialized fields a callback sets. Built without running
// any script method. Tools and tests only; the script runtime, the script
// bridge and a scripting manager over the images run in the process.
#include <functional>
#include <memory>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "tools/DataBuilder/SampleData.h"
#include "tools/ShaderFixtureWriter/ShaderProgramDataWriter.h"

class GameObject;
class Object;
class ScriptClass;
class SerializedFileWriter;
class Shader;
struct TypeRecord;

struct ScriptedLevelObject
{
    const char* name;
    // Null for a root; a parent comes before its children.
    const char* parent;
    bool active;
    Vector3f localPosition;
    // A RectTransform in place of the Transform (user-interface objects).
    bool rectTransform = false;
    uint32_t layer = 0;
};

struct ScriptedLevelBehaviour
{
    // The GameObject's name.
    const char* object;
    // "Namespace.Class" (or "Class" without a namespace) of a registered
    // script class.
    const char* className;
    bool enabled;
};

// A native component of a level object (a rigid body, a collider, a
// camera), added before the object's behaviours so that their Awake finds
// it; configure, when given, sets it up and false fails the build.
struct ScriptedLevelComponent
{
    const char* object;
    const TypeRecord* type;
    std::function<bool(Object& component)> configure;
};

// The execution order the script asset of a class carries (0 otherwise). A
// class listed here has a script asset even when no listed behaviour names
// it: the class of behaviours that fill makes (a tile system's chunks).
struct ScriptedClassOrder
{
    const char* className;
    int32_t order;
};

// A serialized listener: the method a stored call names on a target
// behaviour of the level.
struct ScriptedListener
{
    const char* object;
    const char* className;
    const char* methodName;
};

// The level being built, for the callback that fills the fields.
class ScriptedLevelContents
{
public:
    // Null when no object has the name.
    GameObject* FindGameObject(const char* name) const;
    // The script object of the object's first behaviour of the class; null
    // when there is none.
    ScriptingObjectPtr FindBehaviour(const char* object, const char* className) const;
    // The script wrapper of the object's Transform; null when none.
    ScriptingObjectPtr FindTransform(const char* object) const;

    std::vector<GameObject*> gameObjects;
};

// The prefabs' objects in "sharedassets0.assets" start after its
// PreloadData: each GameObject, then its components in order.
constexpr int64_t kFirstPrefabLocalID = 2;

// A shader object and the stored record its data is.
struct ScriptedShaderRecord
{
    Shader* shader = nullptr;
    FixtureBytes record{ kMemTempAlloc };
};

struct ScriptedLevel
{
    std::vector<ScriptedLevelObject> objects;
    std::vector<ScriptedLevelComponent> components;
    std::vector<ScriptedLevelBehaviour> behaviours;
    std::vector<ScriptedClassOrder> orders;
    std::vector<ScriptedListener> listeners;
    // The names of root objects that are prefabs: each, with its
    // descendants, components and behaviours, is written into
    // "sharedassets0.assets" instead of the level, and references from the
    // level's fields to them point there.
    std::vector<const char*> prefabs;
    // Sets the behaviours' serialized fields once every object exists;
    // false fails the build. The objects it makes under the level's objects
    // (with their components) are written too, each after its parent.
    std::function<bool(const ScriptedLevelContents&)> fill;
    // Objects that are no GameObjects (textures, materials, sprites, script
    // assets) the level's components and fields refer to: written into the
    // scene's shared assets after the prefabs, in order, and references to
    // them point there. addForeignObjects, when given, names objects of
    // other files in both of the scene's writers.
    std::vector<Object*> assets;
    std::function<void(SerializedFileWriter& writer)> addForeignObjects;
    // Assets the scene loads with it (its audio clips): written after the
    // assets and listed in the shared assets' PreloadData.
    std::vector<Object*> preloadedAssets;
    // Shaders of the scene's own (a test's), each as its stored record:
    // written after the preloaded assets, and references to them point
    // there.
    std::vector<ScriptedShaderRecord> shaders;
    // Files beside the scene's (the resource file its clips point into),
    // added after its shared assets.
    std::vector<SampleDataFile> resourceFiles;
    // The scene's flat ambient light.
    ColorRGBAf ambient = ColorRGBAf(1, 1, 1, 1);
    // The light probes the scene's lightmap settings name: one of the
    // assets, or none.
    Object* lightProbes = nullptr;
};

// The scenes of a build in build order over one set of script assets (the
// classes of every scene): scene n is "level<n>", its prefabs go into
// "sharedassets<n>.assets".
struct ScriptedBuild
{
    std::vector<ScriptedLevel> scenes;
    // When given, sets up each global manager after the sample's settings.
    void (*configureManager)(Object& manager) = nullptr;
    // When given, the build settings' scene list (one path per scene, in
    // order), set after configureManager.
    std::vector<core::string> scenePaths;
    // Assets every scene shares (music that plays on across scene loads,
    // the one mixer): written into "globalgamemanagers.assets" after the
    // script assets and listed in its PreloadData, so that they load before
    // the first scene and stay for the run; every scene's references to
    // them point there. Their files (a clip's resource file) are added
    // beside them; sharedOwner keeps the objects alive with the build.
    std::vector<Object*> sharedAssets;
    std::vector<SampleDataFile> sharedResourceFiles;
    std::shared_ptr<const void> sharedOwner;
};

// A registered script class by "Namespace.Class" (or "Class") in any
// image; null, with a logged error, when none has it.
const ScriptClass* FindRegisteredClass(const char* fullName);

// The files of the data folder, as BuildSampleDataFiles names them, with a
// level file and its shared assets per scene. False, with a logged error,
// when a class is not registered (a script class, or a component class the
// program cannot make), a listener method does not resolve (one the level
// declares, or one stored in an event field of a behaviour once the fields
// are set), a prefab is not a root object of the level, a behaviour that
// fill made has no script asset, or an object could not be made or written.
bool BuildScriptedDataFiles(const ScriptedBuild& build, SampleDataFiles& files);
bool BuildScriptedData(const core::string& folder, const ScriptedBuild& build);
// A build of the one level.
bool BuildScriptedDataFiles(const ScriptedLevel& level, SampleDataFiles& files);
bool BuildScriptedData(const core::string& folder, const ScriptedLevel& level);
