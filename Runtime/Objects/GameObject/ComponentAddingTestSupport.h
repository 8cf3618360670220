#pragma once
// What the component-adding tests share: an event log, a recorder component
// (class ID 90600; IDs 90600-90619 are kept for component adding; registered
// by RegisterComponentAddingTestClasses), stand-ins for the engine classes
// whose modules are not built yet, a fixture that lends those class records
// test factories and destroys what a case made, and a script bridge double.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

class IMeshModule;
class IRendererMaterials;
struct MessageIdentifier;

// What happened to the components of a case, in order: "Reset MeshFilter",
// "ContextualReset MeshFilter", "Awake8 MeshFilter", "Added MeshFilter" (the
// recorder saw "OnDidAddComponent"), "Destroying Recorder".
typedef std::vector<std::string> ComponentEventLog;
ComponentEventLog& GetComponentEventLog();
void LogComponentEvent(const char* what, const Object& object);

// Handles "OnDidAddComponent" and runs the hooks when set.
class AddRecorder : public Tarvo::Component
{
public:
    AddRecorder(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void OnComponentDestroying() override;

    void (*onDestroying)(AddRecorder& self) = nullptr;
    void (*onAdded)(AddRecorder& self, Tarvo::Component& added) = nullptr;
    void* userData = nullptr;

private:
    friend void RegisterComponentAddingTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterComponentAddingTestClasses();

// A component of a class whose module is not built yet: it reports the
// class's record and logs its life-cycle calls.
template<TypeRecord& Record, class Base = Tarvo::Component>
class StandIn : public Base
{
public:
    StandIn(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return &Record; }
    void Reset() override
    {
        Base::Reset();
        LogComponentEvent("Reset", *this);
    }
    void ContextualReset() override { LogComponentEvent("ContextualReset", *this); }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        Base::AwakeAfterLoad(mode);
        LogComponentEvent(("Awake" + std::to_string(mode)).c_str(), *this);
    }
};

// Behaviour with no manager to join.
class ManagerlessBehaviour : public Behaviour
{
public:
    ManagerlessBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}
};

// Lends the class records test factories for the case and destroys every
// GameObject it was told about (with its components), newest first.
class ComponentAddingTest : public ::testing::Test
{
protected:
    ComponentAddingTest();
    ~ComponentAddingTest() override;

    GameObject* Track(GameObject* gameObject);
    // A new active GameObject with a Transform and a recorder.
    GameObject* MakeGameObject(const char* name);
    static std::vector<std::string> ComponentClassNames(const GameObject& gameObject);

private:
    struct SavedFactory
    {
        TypeRecord* record;
        ObjectFactory factory;
    };
    // The handlers of built classes whose records the stand-ins wear: off
    // while they are lent (a stand-in is no object of that class).
    struct SilencedHandler
    {
        uint32_t typeIndex;
        const MessageIdentifier* message;
    };
    std::vector<SavedFactory> m_SavedFactories;
    std::vector<SilencedHandler> m_SilencedHandlers;
    // The modules of those classes, which would take a stand-in for theirs:
    // out while the stand-ins are lent.
    IMeshModule* m_SavedMeshModule;
    IRendererMaterials* m_SavedRendererMaterials;
    std::vector<int32_t> m_GameObjects;
};

// The script bridge double: script classes, their MonoScripts and attributes
// as the case sets them up. Type objects and script strings are the test's
// own pointers in disguise (a ScriptClass, a std::string).
class TestScriptBridge : public InstalledTestScriptingBridge
{
public:
    bool GetScriptFullClassName(Object& behaviour, core::string& name) override;

    const ScriptClass* GetMonoBehaviourClass() override { return monoBehaviourClass; }
    const ScriptClass* FindScriptClassByName(const char* className) override;
    bool FindMonoScriptForClass(const ScriptClass* klass, MonoScriptInfo& info) override;
    void CreateMonoScriptForClass(const ScriptClass* klass) override;
    const ScriptClass* GetDisallowMultipleClass(const ScriptClass* klass) override;
    void GetRequiredComponentTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out) override;
    const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type) override;
    const ScriptClass* GetBehaviourScriptClass(Object& behaviour) override;
    void SetBehaviourScript(Object& behaviour, const ScriptClass* klass) override;
    const ScriptClass* GetClassFromTypeObject(ScriptingObjectPtr typeObject) override;
    ScriptingObjectPtr GetScriptingWrapper(Object& object) override;
    core::string ScriptStringToUTF8(ScriptingObjectPtr string) override;
    void RaiseNullException(const char* message) override;
    void RaiseTarvoException(const char* message) override;

    static ScriptingObjectPtr TypeObjectOf(const ScriptClass* klass);
    static ScriptingObjectPtr ScriptStringOf(const std::string& text);

    const ScriptClass* monoBehaviourClass = nullptr;
    // Classes with a MonoScript, and what it says.
    std::map<const ScriptClass*, MonoScriptInfo> scripts;
    std::map<const ScriptClass*, const ScriptClass*> disallowMultiple;
    std::map<const ScriptClass*, std::vector<const ScriptClass*> > requirements;
    // The script API class of each engine class that has one.
    std::map<const TypeRecord*, const ScriptClass*> nativeClasses;
    std::map<int32_t, const ScriptClass*> behaviourClasses;
    // "NullReferenceException: <message>" or "TarvoException: <message>".
    std::vector<std::string> raised;
    std::vector<const ScriptClass*> createdScripts;
    // Run by SetBehaviourScript after it recorded the class.
    void (*onSetScript)(Object& behaviour) = nullptr;
};

// Classes of the script runtime the cases share (made once, never freed).
struct TestScriptClasses
{
    const ScriptClass* monoBehaviour;
    const ScriptClass* player;
    // Enemy carries the one-per-GameObject attribute; Boss derives from it.
    const ScriptClass* enemy;
    const ScriptClass* boss;
    const ScriptClass* helper;
    // Script API classes of engine classes.
    const ScriptClass* rigidbody;
    const ScriptClass* collider;
    const ScriptClass* boxCollider;

    static const TestScriptClasses& Get();
    // Installs the classes above in the bridge: MonoScripts for the script
    // classes, the attribute of Enemy, the engine classes' script classes.
    void Describe(TestScriptBridge& bridge) const;
};
