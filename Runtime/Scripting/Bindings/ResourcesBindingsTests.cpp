// The Resources internal calls: loads by path through the resource manager,
// the procedural-material wait and the built-in resources for scripts.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/ResourcesBindings.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
    // A script class below Transform that no engine type is named after.
    class SpecialTransform : public TarvoEngine::Transform
    {
        TARVO_CLASS_NAMED(SpecialTransform, TarvoEngine::Transform, "SpecialTransform", "Tests", "ResourceBindingTests.dll")
    };

    void EnsureTestClassesRegistered()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("ResourceBindingTests.dll");
            r.Class<SpecialTransform>("Tests", "SpecialTransform");
            return true;
        }();
        (void)s_Registered;
    }

    ScriptObject* TypeOf(const ScriptClass* klass) { return ToScriptObject(Scripting::GetSystemTypeOfClass(klass)); }
    ScriptObject* Text(const char* text) { return ToScriptObject(Scripting::NewString(text)); }
    ScriptObject* Wrapper(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

    ScriptObject* Load(const char* path, const ScriptClass* klass)
    {
        return CallInternal<ScriptObject*(ScriptObject*, ScriptObject*)>("TarvoEngine.Resources::Load(System.String,System.Type)", Text(path), TypeOf(klass));
    }

    // Generations still queued; each update finishes one.
    class QueuedMaterials : public IProceduralMaterials
    {
    public:
        bool IsProcessing() const override { return pending > 0; }
        void Update(bool) override { pending = std::max(0, pending - 1); }
        void AddLoadInProgress() override {}
        int pending = 0;
    };

    // What a load finds in the fixture.
    enum Found
    {
        kFirst,
        kFirstTransform,
        kSecondTransform,
        kBare,
        kNothing
    };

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
            resources->AddPath("prefabs/player", PPtr<Object>(first->GetInstanceID()));
            resources->AddPath("prefabs/player", PPtr<Object>(second->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(bare->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(second->GetInstanceID()));
            resources->AddPath("mixed", PPtr<Object>(first->GetInstanceID()));
            resources->AddPath("Prefabs/Upper", PPtr<Object>(first->GetInstanceID()));
        }

        ScopedGlobalManager<ResourceManager> resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
        TestGameObjects objects;
        GameObject* first = nullptr;
        GameObject* second = nullptr;
        // No Transform.
        GameObject* bare = nullptr;

        ScriptObject* WrapperOf(Found found) const
        {
            Object* const objects[] = { first, first->FindTransform(), second->FindTransform(), bare, nullptr };
            return Wrapper(objects[found]);
        }
    };

    struct LoadCase
    {
        const char* path;
        const ScriptClass* (*klass)();
        Found found;
    };

    TEST_F(ResourcesLoadTest, TheFirstEntryOfTheClassOrWithAComponentOfItWins)
    {
        namespace S = TarvoEngine;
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
            ScopedPersistentManager installed(files);
            EXPECT_EQ(Wrapper(second->FindTransform()), Load("mixed", TarvoEngine::Transform::StaticClass()));
        }
        EXPECT_EQ((std::vector<int32_t>{ kFar + 1, kFar + 2 }), files.requests);
    }

    TEST_F(ResourcesLoadTest, ANullTypeRaisesAndTheProceduralQueueDrainsBeforeLoadReturns)
    {
        EXPECT_EQ("System.NullReferenceException: (null)", RaisedBy([] {
            CallInternal<ScriptObject*(ScriptObject*, ScriptObject*)>("TarvoEngine.Resources::Load(System.String,System.Type)", Text("prefabs/player"), nullptr);
        }));
        QueuedMaterials materials;
        SetProceduralMaterials(&materials);
        for (const char* path : { "prefabs/player", "prefabs/none" })
        {
            materials.pending = 3;
            Load(path, TarvoEngine::GameObject::StaticClass());
            EXPECT_EQ(0, materials.pending) << path;
        }
        SetProceduralMaterials(nullptr);
    }

    // Built-in resources by (type, name); records the types asked for.
    class BuiltinStandIn : public IBuiltinResourceManager
    {
    public:
        Object* GetResource(const TypeRecord* type, const char* name) override
        {
            asked.push_back(type);
            auto found = byName.find(name);
            return found != byName.end() ? found->second : nullptr;
        }
        std::map<std::string, Object*> byName;
        std::vector<const TypeRecord*> asked;
    };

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

        EXPECT_EQ(Wrapper(holder->FindTransform()), CallInternal<BuiltinCall>(kGetBuiltin, TypeOf(TarvoEngine::Transform::StaticClass()), Text("Cube.fbx")));
        EXPECT_EQ(Wrapper(holder->FindTransform()), CallInternal<BuiltinCall>(kGetBuiltin, TypeOf(TarvoEngine::Component::StaticClass()), Text("Cube.fbx")));
        // Asked as its nearest engine type; a Transform wrapper does not fit the class below it.
        EXPECT_EQ(nullptr, CallInternal<BuiltinCall>(kGetBuiltin, TypeOf(SpecialTransform::StaticClass()), Text("Cube.fbx")));
        EXPECT_EQ(nullptr, CallInternal<BuiltinCall>(kGetBuiltin, TypeOf(TarvoEngine::GameObject::StaticClass()), Text("Cube.fbx")));
        const std::vector<std::string> askedTypes = [&] {
            std::vector<std::string> names;
            for (const TypeRecord* type : builtin.asked)
                names.push_back(type->className);
            return names;
        }();
        EXPECT_EQ((std::vector<std::string>{ "Transform", "Component", "Transform", "GameObject" }), askedTypes);

        builtin.asked.clear();
        EXPECT_EQ("System.NullReferenceException: (null)", RaisedBy([] { CallInternal<BuiltinCall>(kGetBuiltin, nullptr, Text("Cube.fbx")); }));
        EXPECT_EQ("System.ArgumentException: Invalid path",
            RaisedBy([] { CallInternal<BuiltinCall>(kGetBuiltin, TypeOf(TarvoEngine::Transform::StaticClass()), Text("")); }));
        EXPECT_TRUE(builtin.asked.empty());
        SetBuiltinResourceManager(previous);
    }
}
