// The Resources internal calls: loads by path through the resource manager,
// the procedural-material wait, the built-in resources for scripts, finding
// every loaded object of a type and unloading assets.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjectTestSupport.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/ResourcesBindings.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A script class below Transform that no engine type is named after.
    class SpecialTransform : public TarvoEngine::Transform
    {
        // The name, namespace and library given here are repeated in EnsureTestClassesRegistered
        // and have to agree with it.
        TARVO_CLASS_NAMED(SpecialTransform, TarvoEngine::Transform, "SpecialTransform", "Tests", "ResourceBindingTests.dll")
    };

    // A ScriptableObject script, the kind of asset UnloadAsset takes.
    class Catalogue : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(Catalogue, TarvoEngine::ScriptableObject, "Catalogue", "Tests", "ResourceBindingTests.dll")
    };

    // The static initialiser runs on the first call only, so every test that needs the classes can
    // call this without registering them twice.
    void EnsureTestClassesRegistered()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("ResourceBindingTests.dll");
            r.Class<SpecialTransform>("Tests", "SpecialTransform");
            r.Class<Catalogue>("Tests", "Catalogue");
            // Only Catalogue gets a MonoScript, since it is the one of the two that a test sets as
            // the script of a MonoBehaviour.
            MonoScript::CreateForClass(Catalogue::StaticClass());
            return true;
        }();
        (void)s_Registered;
    }

    // These three helpers turn engine-side values into the script objects that the internal calls
    // take and return.
    ScriptObject* ResourcesTypeOf(const ScriptClass* klass) { return ToScriptObject(Scripting::GetSystemTypeOfClass(klass)); }
    ScriptObject* Text(const char* text) { return ToScriptObject(Scripting::NewString(text)); }
    ScriptObject* ResourcesWrapper(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

    // Goes through the registered signature and not straight to the function, so the bindings must
    // have been registered first.
    ScriptObject* Load(const char* path, const ScriptClass* klass)
    {
        return CallInternal<ScriptObject*(ScriptObject*, ScriptObject*)>("TarvoEngine.Resources::Load(System.String,System.Type)", Text(path), ResourcesTypeOf(klass));
    }

    // Generations still queued; each update finishes one.
    class QueuedMaterials : public IProceduralMaterials
    {
    public:
        // Reports work while anything is pending. Since Update lowers the count by one and stops
        // at zero, a caller that loops on the two ends after exactly as many updates as were
        // queued.
        bool IsProcessing() const override { return pending > 0; }
        void Update(bool) override { pending = std::max(0, pending - 1); }
        void AddLoadInProgress() override {}
        int pending = 0;
    };

    // What a load finds in the fixture.
    enum Found
    {
        // The values index the array in WrapperOf, so both must keep the same order.
        kFirst,
        kFirstTransform,
        kSecondTransform,
        kBare,
        kNothing
    };

    // Fills a resource manager with paths that share entries, so that tests can tell which entry a
    // load picked. Expected results are written as Found values and turned into wrappers by
    // WrapperOf.
    class ResourcesLoadTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterResourcesBindings();
            // Objects of the test are in memory; only dependencies reach the files.
            first = objects.MakeGameObject("First");
            second = objects.MakeGameObject("Second");
            bare = objects.MakeGameObject("Bare", false);
            // The order of the AddPath calls is what the tests rely on: prefabs/player holds first
            // then second, while mixed holds bare, second, first.
            resources->AddPath("prefabs/player", PPtr<Object>(first->GetInstanceID()));
            resources->AddPath("prefabs/player", PPtr<Object>(second->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(bare->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(second->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(first->GetInstanceID()));
            resources->AddPath("Prefabs/Upper", PPtr<Object>(first->GetInstanceID()));
        }

        // Declared before the game objects, so it is destroyed after them.
        ScopedGlobalManager<ResourceManager> resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
        TestGameObjects objects;
        GameObject* first = nullptr;
        GameObject* second = nullptr;
        // No Transform.
        GameObject* bare = nullptr;

        ScriptObject* WrapperOf(Found found) const
        {
            // The local array hides the fixture member of the same name. The null in the last
            // place stands for kNothing and gives a null wrapper, equal to what a failed load
            // returns.
            Object* const objects[] = { first, first->FindTransform(), second->FindTransform(), bare, nullptr };
            return ResourcesWrapper(objects[found]);
        }
    };

    // One load and the entry it must return. The class is held as a function, so it is looked up
    // only when the case runs.
    struct LoadCase
    {
        const char* path;
        const ScriptClass* (*klass)();
        Found found;
    };

    TEST_F(ResourcesLoadTest, TheFirstEntryOfTheClassOrWithAComponentOfItWins)
    {
        namespace S = TarvoEngine;
        // The Object and Component rows show that a base class is enough. For Object the game
        // object itself fits and is returned, while for Component it does not fit and its
        // Transform is taken instead.
        const LoadCase cases[] = {
            // Backslashes become slashes; letters are lower-cased.
            { "Prefabs\\Player", &S::GameObject::StaticClass, kFirst },
            { "PREFABS/PLAYER", &S::Object::StaticClass, kFirst },
            // A component of an inactive game object.
            { "prefabs/player", &S::Transform::StaticClass, kFirstTransform },
            { "prefabs/player", &S::Component::StaticClass, kFirstTransform },
            // The bare game object has none: the next entry's.
            { "mixed", &S::Transform::StaticClass, kSecondTransform },
            { "mixed", &S::GameObject::StaticClass, kBare },
            { "prefabs/player", &S::MonoBehaviour::StaticClass, kNothing },
            { "prefabs/none", &S::GameObject::StaticClass, kNothing },
            // Stored keys are lower-case: an upper-case key is never found.
            { "Prefabs/Upper", &S::GameObject::StaticClass, kNothing },
        };
        for (const LoadCase& c : cases)
            EXPECT_EQ(WrapperOf(c.found), Load(c.path, c.klass())) << c.path << " as " << c.klass()->name;
    }

    TEST_F(ResourcesLoadTest, DependenciesOfEveryVisitedEntryAreLoadedUntilAMatch)
    {
        // The dependency IDs lie far from any object's; records sorted by object.
        const int32_t kFar = 600000000;
        // Gives each object a dependency of its own, so the list of requests tells which entries
        // were visited and in what order. The map sorts by instance ID, which yields the records
        // in ascending order whatever IDs the objects received.
        std::map<int32_t, int32_t> dependencyOf = { { bare->GetInstanceID(), kFar + 1 }, { second->GetInstanceID(), kFar + 2 }, { first->GetInstanceID(), kFar + 3 } };
        for (const auto& [object, dependency] : dependencyOf)
        {
            ResourceManager_Dependency record;
            record.m_Object = PPtr<Object>(object);
            record.m_Dependencies.push_back(PPtr<Object>(dependency));
            resources->AddDependency(record);
        }
        LoadLoggingManager files;
        {
            // Installed for the load alone; the requests it recorded are read after the scope has
            // closed.
            ScopedPersistentManager installed(files);
            EXPECT_EQ(ResourcesWrapper(second->FindTransform()), Load("mixed", TarvoEngine::Transform::StaticClass()));
        }
        // The bare object is visited first and has no Transform, which gives kFar + 1. The second
        // object matches after its own request, kFar + 2. The first object comes last in the path
        // and is never reached, so kFar + 3 must be missing.
        EXPECT_EQ((std::vector<int32_t>{ kFar + 1, kFar + 2 }), files.requests);
    }

    TEST_F(ResourcesLoadTest, ANullTypeRaisesAndTheProceduralQueueDrainsBeforeLoadReturns)
    {
        EXPECT_EQ("System.NullReferenceException: (null)", RaisedBy([] {
            CallInternal<ScriptObject*(ScriptObject*, ScriptObject*)>("TarvoEngine.Resources::Load(System.String,System.Type)", Text("prefabs/player"), nullptr);
        }));
        QueuedMaterials materials;
        SetProceduralMaterials(&materials);
        // One path that is found and one that is not, because the wait must not depend on the
        // result.
        for (const char* path : { "prefabs/player", "prefabs/none" })
        {
            // Refilled for each path. One update would leave 2, so reaching 0 shows that the load
            // kept updating until nothing was pending.
            materials.pending = 3;
            Load(path, TarvoEngine::GameObject::StaticClass());
            EXPECT_EQ(0, materials.pending) << path;
        }
        // The queue is a local of this test, so the global pointer to it has to be cleared before
        // it goes out of scope.
        SetProceduralMaterials(nullptr);
    }

    // Built-in resources by (type, name); records the types asked for.
    class BuiltinStandIn : public IBuiltinResourceManager
    {
    public:
        // The type is recorded but plays no part in the lookup, which goes by name alone. A
        // request of the wrong type still gets the object back, so it is the binding that has to
        // turn it down.
        Object* GetResource(const TypeRecord* type, const char* name) override
        {
            asked.push_back(type);
            auto found = byName.find(name);
            return found != byName.end() ? found->second : nullptr;
        }
        std::map<std::string, Object*> byName;
        std::vector<const TypeRecord*> asked;
    };

    // The function type shared by the direct calls to the built-in lookup: type first, then path,
    // the reverse of Load.
    typedef ScriptObject* BuiltinCall(ScriptObject*, ScriptObject*);
    constexpr const char* kGetBuiltin = "TarvoEngine.Resources::GetBuiltinResource(System.Type,System.String)";

    TEST(ResourcesBindings, BuiltinResourcesAreAskedByTheNearestEngineTypeAndMustFitTheClass)
    {
        RegisterResourcesBindings();
        EnsureTestClassesRegistered();
        TestGameObjects objects;
        GameObject* holder = objects.MakeGameObject("Builtin");
        BuiltinStandIn builtin;
        builtin.byName["Cube.fbx"] = holder->FindTransform();
        IBuiltinResourceManager* previous = GetBuiltinResourceManager();
        SetBuiltinResourceManager(&builtin);

        // A request for Transform and one for its base Component both return the same wrapper,
        // since a Transform fits either class.
        EXPECT_EQ(ResourcesWrapper(holder->FindTransform()), CallInternal<BuiltinCall>(kGetBuiltin, ResourcesTypeOf(TarvoEngine::Transform::StaticClass()), Text("Cube.fbx")));
        EXPECT_EQ(ResourcesWrapper(holder->FindTransform()), CallInternal<BuiltinCall>(kGetBuiltin, ResourcesTypeOf(TarvoEngine::Component::StaticClass()), Text("Cube.fbx")));
        // Asked as its nearest engine type; a Transform wrapper does not fit the class below it.
        EXPECT_EQ(nullptr, CallInternal<BuiltinCall>(kGetBuiltin, ResourcesTypeOf(SpecialTransform::StaticClass()), Text("Cube.fbx")));
        EXPECT_EQ(nullptr, CallInternal<BuiltinCall>(kGetBuiltin, ResourcesTypeOf(TarvoEngine::GameObject::StaticClass()), Text("Cube.fbx")));
        const std::vector<std::string> askedTypes = [&] {
            std::vector<std::string> names;
            for (const TypeRecord* type : builtin.asked)
                names.push_back(type->className);
            return names;
        }();
        // One entry for each of the four calls, in order. The third was made for SpecialTransform
        // and arrived as Transform, its nearest engine class.
        EXPECT_EQ((std::vector<std::string>{ "Transform", "Component", "Transform", "GameObject" }), askedTypes);

        // Emptied so that the two refused calls below can be shown to raise before the manager is
        // asked.
        builtin.asked.clear();
        EXPECT_EQ("System.NullReferenceException: (null)", RaisedBy([] { CallInternal<BuiltinCall>(kGetBuiltin, nullptr, Text("Cube.fbx")); }));
        EXPECT_EQ("System.ArgumentException: Invalid path",
            RaisedBy([] { CallInternal<BuiltinCall>(kGetBuiltin, ResourcesTypeOf(TarvoEngine::Transform::StaticClass()), Text("")); }));
        EXPECT_TRUE(builtin.asked.empty());
        SetBuiltinResourceManager(previous);
    }

    TEST(ResourcesBindings, EveryUnloadOfUnusedAssetsQueuesAnOperationHeldOnceByANewObject)
    {
        RegisterResourcesBindings();
        // Both rounds are kept, so the objects and operations of two separate calls can be
        // compared with each other.
        ScriptObject* objects[2];
        AsyncOperation* operations[2];
        for (int i = 0; i < 2; ++i)
        {
            objects[i] = CallInternal<ScriptObject*()>("TarvoEngine.Resources::UnloadUnusedAssets()");
            ASSERT_NE(nullptr, objects[i]);
            EXPECT_EQ(GetEngineScriptClasses().Class(kEngineScript_AsyncOperation), objects[i]->GetClass());
            // The operation is found through the script object, which shows that the two were
            // linked before the call returned.
            operations[i] = Scripting::GetAsyncOperationOfObject(ToScriptingObject(objects[i]));
            ASSERT_NE(nullptr, operations[i]);
            EXPECT_EQ(2, operations[i]->GetRefCount()) << "the object's and the queue's";
        }
        // A second request is not merged with the first, even though that one is still waiting in
        // the queue.
        EXPECT_NE(objects[0], objects[1]);
        EXPECT_NE(operations[0], operations[1]);
        EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
        // The queue never ran them: its references go, the objects' stay.
        ReleasePreloadManager();
        // With the queue's references gone, each script object holds the last one. Destroying it
        // also clears its link, so the lookup gives null. The operation pointer is not used after
        // that, because nothing holds a reference to it any more.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(1, operations[i]->GetRefCount());
            DestroyAsyncOperationObject(objects[i]);
            EXPECT_EQ(nullptr, Scripting::GetAsyncOperationOfObject(ToScriptingObject(objects[i])));
        }
    }

    // Two game objects with their Transforms; the second is set apart by each test.
    class ResourcesObjectsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterResourcesBindings();
            EnsureTestClassesRegistered();
        }

        // Declared ahead of the two game objects because their initialisers call it, and members
        // are initialised in order of declaration.
        TestGameObjects objects;
        GameObject* shown = objects.MakeGameObject("Shown");
        GameObject* hidden = objects.MakeGameObject("Hidden");
    };

    TEST_F(ResourcesObjectsTest, FindObjectsOfTypeAllIncludesHiddenObjectsAndDerivedClasses)
    {
        // The flag that keeps an object out of the other searches.
        hidden->SetHideFlags(4);

        // Asks whether a search for the class must include this one object.
        struct Case
        {
            const ScriptClass* (*klass)();
            Object* object;
            bool found;
        };
        namespace S = TarvoEngine;
        // The first four rows ask for the object's own class or one of its bases. The last two
        // must miss: a game object is not swapped for its Transform, and a Transform does not
        // count as a class derived from it.
        const Case cases[] = {
            { &S::GameObject::StaticClass, shown, true },
            { &S::GameObject::StaticClass, hidden, true },
            { &S::Object::StaticClass, hidden, true },
            { &S::Component::StaticClass, shown->FindTransform(), true },
            { &S::Transform::StaticClass, shown, false },
            // A Transform's wrapper is not of a script class below Transform.
            { &SpecialTransform::StaticClass, shown->FindTransform(), false },
        };
        for (const Case& c : cases)
        {
            ScriptingObjectPtr array =
                ToScriptingObject(CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.Resources::FindObjectsOfTypeAll(System.Type)", ResourcesTypeOf(c.klass())));
            // Even the search for SpecialTransform, which none of the objects here has as its
            // class, must return an array and not null.
            ASSERT_NE(nullptr, array);
            bool found = false;
            // Looks for one wrapper and does not check the length, since the result covers every
            // loaded object of the type and others may exist beside the fixture's.
            for (int32_t i = 0; i < Scripting::GetArrayLength(array); ++i)
                found = found || Scripting::GetArrayObjectElement(array, i) == ToScriptingObject(ResourcesWrapper(c.object));
            EXPECT_EQ(c.found, found) << c.object->GetName() << " as " << c.klass()->name;
        }
    }

    TEST_F(ResourcesObjectsTest, UnloadAssetUnloadsAssetsAndRefusesSceneObjectsGameObjectsAndComponents)
    {
        GameObject* sceneObject = shown;
        // Loaded from a file: an asset, yet a game object and a component.
        GameObject* prefab = hidden;
        // The mark is set on the game object and on its Transform, because each is passed to
        // UnloadAsset by itself and judged by its own state.
        prefab->SetIsPersistent(true);
        prefab->FindTransform()->SetIsPersistent(true);
        // Produced directly and without a game object, as an asset of a ScriptableObject class is.
        // It needs its script set before it has an instance to unload.
        MonoBehaviour* catalogue = objects.Keep(static_cast<MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault)));
        catalogue->SetScriptFromClass(Catalogue::StaticClass());
        ASSERT_NE(nullptr, catalogue->GetInstance());
        catalogue->SetIsPersistent(true);

        const char* const kNotAnAsset = "UnloadAsset can only be used on assets;";
        const char* const kNotIndividual =
            "UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components or AssetBundles";
        struct Case
        {
            Object* object;
            const char* error;
        };
        // The scene Transform is a component too, yet it must get the first message: being no
        // asset is reported ahead of being the wrong kind of asset. Only the catalogue passes both
        // checks, so it expects no error.
        const Case cases[] = {
            { sceneObject, kNotAnAsset },
            { sceneObject->FindTransform(), kNotAnAsset },
            { prefab, kNotIndividual },
            { prefab->FindTransform(), kNotIndividual },
            { catalogue, nullptr },
        };
        for (const Case& c : cases)
        {
            // Read before the call, because the catalogue is destroyed by it and its pointer can't
            // be used afterwards. The later check and the failure text go by this number.
            const int32_t instanceID = c.object->GetInstanceID();
            LogCapture log;
            CallInternal<void(ScriptObject*)>("TarvoEngine.Resources::UnloadAsset(TarvoEngine.Object)", ResourcesWrapper(c.object));
            if (c.error != nullptr)
            {
                EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError)) << instanceID;
            }
            // A refused object must still be alive and an accepted one must be gone, so the
            // expected state follows from whether an error was expected.
            EXPECT_EQ(c.error != nullptr, TestGameObjects::IsAlive(instanceID)) << instanceID;
        }
        // Puts both marks back, so the fixture's clean-up meets the objects in the state in which
        // they were made.
        prefab->FindTransform()->SetIsPersistent(false);
        prefab->SetIsPersistent(false);
        // A null wrapper is no object: nothing to unload, nothing logged.
        LogCapture log;
        CallInternal<void(ScriptObject*)>("TarvoEngine.Resources::UnloadAsset(TarvoEngine.Object)", nullptr);
        EXPECT_TRUE(log.GetMessages().empty());
    }
}
