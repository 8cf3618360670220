// The component-adding tests' classes, fixture and bridge double. The file
// name ends in "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/RendererMaterials.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

using Tarvo::Component;

// Component-adding test classes: IDs 90600-90619.
TypeRecord AddRecorder::s_TypeRecord = MakeUnregisteredTypeRecord();

ComponentEventLog& GetComponentEventLog()
{
    // Made on first use and shared by all cases, which is why the fixture empties it both when it
    // starts and when it ends.
    static ComponentEventLog s_Log;
    return s_Log;
}

void LogComponentEvent(const char* what, const Object& object)
{
    GetComponentEventLog().push_back(std::string(what) + " " + object.GetTypeRecord()->className);
}

void AddRecorder::OnComponentDestroying()
{
    // Logged before the hook runs, so whatever the hook causes appears after this entry.
    LogComponentEvent("Destroying", *this);
    if (onDestroying != nullptr)
        onDestroying(*this);
}

void AddRecorder::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnDidAddComponent,
        [](Object* receiver, int32_t, const MessageData& data) {
            // The cast holds because the callback is registered for AddRecorder's own record. The
            // pointer in the message is the Component that AddComponentOfEntry put there.
            AddRecorder& self = *static_cast<AddRecorder*>(receiver);
            Component& added = *static_cast<Component*>(data.value.pointerValue);
            LogComponentEvent("Added", added);
            if (self.onAdded != nullptr)
                self.onAdded(self, added);
        },
        &TypeRecords::Component);
}

void RegisterComponentAddingTestClasses()
{
    RegisterTestClass<AddRecorder>(AddRecorder::s_TypeRecord, TypeRecords::Component, "AddRecorder", 90600, &AddRecorder::InitializeClass);
}

ComponentAddingTest::ComponentAddingTest()
    : m_SavedMeshModule(GetMeshModule())
    , m_SavedRendererMaterials(GetRendererMaterials())
{
    // The initializer list has already saved both modules, so clearing them here loses nothing.
    SetMeshModule(nullptr);
    SetRendererMaterials(nullptr);
    const SavedFactory lent[] = {
        { &TypeRecords::MeshFilter, &ObjectFactoryOf<StandIn<TypeRecords::MeshFilter> > },
        { &TypeRecords::MeshRenderer, &ObjectFactoryOf<StandIn<TypeRecords::MeshRenderer> > },
        { &TypeRecords::SpriteRenderer, &ObjectFactoryOf<StandIn<TypeRecords::SpriteRenderer> > },
        { &TypeRecords::TextMesh, &ObjectFactoryOf<StandIn<TypeRecords::TextMesh> > },
        { &TypeRecords::BoxCollider, &ObjectFactoryOf<StandIn<TypeRecords::BoxCollider> > },
        { &TypeRecords::SphereCollider, &ObjectFactoryOf<StandIn<TypeRecords::SphereCollider> > },
        { &TypeRecords::CapsuleCollider, &ObjectFactoryOf<StandIn<TypeRecords::CapsuleCollider> > },
        { &TypeRecords::MeshCollider, &ObjectFactoryOf<StandIn<TypeRecords::MeshCollider> > },
        { &TypeRecords::Rigidbody, &ObjectFactoryOf<StandIn<TypeRecords::Rigidbody> > },
        { &TypeRecords::Camera, &ObjectFactoryOf<StandIn<TypeRecords::Camera, ManagerlessBehaviour> > },
        { &TypeRecords::MonoBehaviour, &ObjectFactoryOf<StandIn<TypeRecords::MonoBehaviour, ManagerlessBehaviour> > },
    };
    for (const SavedFactory& entry : lent)
    {
        m_SavedFactories.push_back(SavedFactory{ entry.record, entry.record->factory });
        entry.record->factory = entry.factory;
    }
// Turns every entry of the message list into the address of its identifier followed by a comma,
// which fills the array below. Further arguments of an entry are dropped.
#define TARVO_LIST_ENGINE_MESSAGE(name, ...) &EngineMessages::name,
    const MessageIdentifier* const messages[] = { TARVO_ENGINE_MESSAGE_LIST(TARVO_LIST_ENGINE_MESSAGE) };
#undef TARVO_LIST_ENGINE_MESSAGE
    MessageHandler& handler = GetMessageHandler();
    // Every lent record: a handler of a built class would take the smaller
    // stand-in for its own class and read and write past its end.
    for (const SavedFactory& entry : lent)
        for (const MessageIdentifier* message : messages)
            if (handler.HasMessageCallback(entry.record->runtimeTypeIndex, *message))
            {
                // Just the callbacks found here are switched off and noted, so the destructor
                // switches on those and no others.
                handler.SetMessageCallbackEnabled(entry.record->runtimeTypeIndex, *message, false);
                m_SilencedHandlers.push_back(SilencedHandler{ entry.record->runtimeTypeIndex, message });
            }
    GetComponentEventLog().clear();
}

ComponentAddingTest::~ComponentAddingTest()
{
    // Newest first. The list holds instance IDs, so a GameObject the case already destroyed
    // resolves to null and is skipped.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
    {
        GameObject* gameObject = static_cast<GameObject*>(InstanceIDToObject(*it));
        if (gameObject == nullptr)
            continue;
        // Counting down keeps the lower indexes valid while components go, and the Transform at
        // index 0 goes last.
        for (int32_t i = gameObject->GetComponentCount() - 1; i >= 0; --i)
            DestroySingleObject(gameObject->GetComponentAt(i));
        // Empties the list before the GameObject itself is destroyed, so that step meets no
        // pointers to components that are already gone.
        gameObject->GetComponentContainerInternal().clear();
        DestroySingleObject(gameObject);
    }
    for (const SavedFactory& saved : m_SavedFactories)
        saved.record->factory = saved.factory;
    for (const SilencedHandler& silenced : m_SilencedHandlers)
        GetMessageHandler().SetMessageCallbackEnabled(silenced.typeIndex, *silenced.message, true);
    SetMeshModule(m_SavedMeshModule);
    SetRendererMaterials(m_SavedRendererMaterials);
    GetComponentEventLog().clear();
}

GameObject* ComponentAddingTest::Track(GameObject* gameObject)
{
    // Null passes through unrecorded, so a creation call can be wrapped directly and its result
    // still tested by the case.
    if (gameObject != nullptr)
        m_GameObjects.push_back(gameObject->GetInstanceID());
    return gameObject;
}

GameObject* ComponentAddingTest::MakeGameObject(const char* name)
{
    GameObject* gameObject = Track(CreateGameObject(name, { "Transform" }));
    // The recorder is attached directly, without the rules or the OnDidAddComponent message. It
    // lands at index 1 behind the Transform, where cases fetch it.
    AddRecorder* recorder = static_cast<AddRecorder*>(Object::Produce(AddRecorder::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->AddComponentInternal(recorder);
    // Drops what the setup logged, so a case sees just the events it causes.
    GetComponentEventLog().clear();
    return gameObject;
}

std::vector<std::string> ComponentAddingTest::ComponentClassNames(const GameObject& gameObject)
{
    // Names are kept in container order, duplicates included, so one comparison checks both the
    // set of components and their places.
    std::vector<std::string> names;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(gameObject.GetComponentAt(i)->GetTypeRecord()->className);
    return names;
}

bool TestScriptBridge::GetScriptFullClassName(Object& behaviour, core::string& name)
{
    // A behaviour with no recorded class gives false and leaves name as it was. For Player the
    // result is "Game.Player".
    const ScriptClass* klass = GetBehaviourScriptClass(behaviour);
    if (klass == nullptr)
        return false;
    name = Format("%s.%s", klass->nameSpace, klass->name);
    return true;
}

const ScriptClass* TestScriptBridge::FindScriptClassByName(const char* className)
{
    // Compares the bare class name: "Player" is found, "Game.Player" is not. The map is ordered by
    // address, so names should be unique among the scripts of a case.
    for (const auto& entry : scripts)
        if (std::string(entry.first->name) == className)
            return entry.first;
    return nullptr;
}

bool TestScriptBridge::FindMonoScriptForClass(const ScriptClass* klass, MonoScriptInfo& info)
{
    const auto found = scripts.find(klass);
    if (found == scripts.end())
        return false;
    // info is written on a hit alone; after false it still holds what the caller put in.
    info = found->second;
    return true;
}

void TestScriptBridge::CreateMonoScriptForClass(const ScriptClass* klass)
{
    // Notes the call for the case to check, then stores a script named after the class, so a later
    // FindMonoScriptForClass succeeds.
    createdScripts.push_back(klass);
    MonoScriptInfo info;
    info.name = klass->name;
    scripts[klass] = info;
}

const ScriptClass* TestScriptBridge::GetDisallowMultipleClass(const ScriptClass* klass)
{
    // Walks up the parents and returns the class stored for the nearest one listed. Boss has no
    // entry, its parent Enemy has, so Boss yields Enemy; Player reaches the end and yields null.
    for (const ScriptClass* c = klass; c != nullptr; c = c->parent)
    {
        const auto found = disallowMultiple.find(c);
        if (found != disallowMultiple.end())
            return found->second;
    }
    return nullptr;
}

void TestScriptBridge::GetRequiredComponentTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out)
{
    // Looks at the class itself and not at its parents, so a case must list the requirements of a
    // derived class separately. Found classes are appended in listed order.
    const auto found = requirements.find(klass);
    if (found != requirements.end())
        for (const ScriptClass* required : found->second)
            out.push_back(required);
}

const ScriptClass* TestScriptBridge::ScriptClassOfNativeType(const TypeRecord* type)
{
    // A type without an entry of its own takes the class of its nearest listed base; null means
    // that no type up the chain is listed.
    for (const TypeRecord* t = type; t != nullptr; t = t->base)
    {
        const auto found = nativeClasses.find(t);
        if (found != nativeClasses.end())
            return found->second;
    }
    return nullptr;
}

const ScriptClass* TestScriptBridge::GetBehaviourScriptClass(Object& behaviour)
{
    // Uses find rather than the index operator, so asking about an unknown behaviour adds no
    // entry.
    const auto found = behaviourClasses.find(behaviour.GetInstanceID());
    return found != behaviourClasses.end() ? found->second : nullptr;
}

void TestScriptBridge::SetBehaviourScript(Object& behaviour, const ScriptClass* klass)
{
    // The class is stored under the instance ID before the hook runs, so the hook can look it up
    // or destroy the behaviour without this function touching the object again.
    behaviourClasses[behaviour.GetInstanceID()] = klass;
    if (onSetScript != nullptr)
        onSetScript(behaviour);
}

const ScriptClass* TestScriptBridge::GetClassFromTypeObject(ScriptingObjectPtr typeObject)
{
    // Reverses TypeObjectOf. The pointer must come from there, since nothing here can check what
    // it points to.
    return reinterpret_cast<const ScriptClass*>(typeObject);
}

ScriptingObjectPtr TestScriptBridge::GetScriptingWrapper(Object& object)
{
    // The wrapper is the object's own address, so a case can compare a returned wrapper with the
    // component directly.
    return reinterpret_cast<ScriptingObjectPtr>(&object);
}

core::string TestScriptBridge::ScriptStringToUTF8(ScriptingObjectPtr string)
{
    // Expects a pointer from ScriptStringOf whose string is still alive; null is not handled.
    return core::string(reinterpret_cast<const std::string*>(string)->c_str());
}

void TestScriptBridge::RaiseNullException(const char* message)
{
    // The exception is noted, not thrown, so the calling code runs on after this returns.
    raised.push_back(std::string("NullReferenceException: ") + message);
}

void TestScriptBridge::RaiseTarvoException(const char* message)
{
    raised.push_back(std::string("TarvoException: ") + message);
}

ScriptingObjectPtr TestScriptBridge::TypeObjectOf(const ScriptClass* klass)
{
    return reinterpret_cast<ScriptingObjectPtr>(const_cast<ScriptClass*>(klass));
}

ScriptingObjectPtr TestScriptBridge::ScriptStringOf(const std::string& text)
{
    // Passes on the address and makes no copy, so the text must outlive the use of the pointer; a
    // temporary lasts only to the end of the full expression.
    return reinterpret_cast<ScriptingObjectPtr>(const_cast<std::string*>(&text));
}

const TestScriptClasses& TestScriptClasses::Get()
{
    // The lambda runs once, on the first call. Parents are made before the classes that name them:
    // mono first, enemy before boss, collider before boxCollider.
    static const TestScriptClasses s_Classes = [] {
        TestScriptClasses classes;
        const ScriptClass* mono = NewScriptClass("MonoBehaviour", "TarvoEngine", "TarvoEngine.dll", nullptr, 0);
        classes.monoBehaviour = mono;
        classes.player = NewScriptClass("Player", "Game", "Game.dll", mono, 0);
        classes.enemy = NewScriptClass("Enemy", "Game", "Game.dll", mono, 0);
        classes.boss = NewScriptClass("Boss", "Game", "Game.dll", classes.enemy, 0);
        classes.helper = NewScriptClass("Helper", "Game", "Game.dll", mono, 0);
        // The script classes of engine classes do not have MonoBehaviour as a parent, so walking
        // up from them never reaches it.
        classes.rigidbody = NewScriptClass("Rigidbody", "TarvoEngine", "TarvoEngine.dll", nullptr, 0);
        classes.collider = NewScriptClass("Collider", "TarvoEngine", "TarvoEngine.dll", nullptr, kScriptClassAbstract);
        classes.boxCollider = NewScriptClass("BoxCollider", "TarvoEngine", "TarvoEngine.dll", classes.collider, 0);
        return classes;
    }();
    return s_Classes;
}

void TestScriptClasses::Describe(TestScriptBridge& bridge) const
{
    bridge.monoBehaviourClass = monoBehaviour;
    // Just these four get a MonoScript. FindScriptClassByName searches the same map, so it finds
    // "Enemy" but not "Rigidbody" or "MonoBehaviour".
    for (const ScriptClass* klass : { player, enemy, boss, helper })
    {
        MonoScriptInfo info;
        info.name = klass->name;
        bridge.scripts[klass] = info;
    }
    // The key is the class that carries the attribute and the value is the class reported for it.
    // Boss needs no entry, as the look-up climbs to Enemy.
    bridge.disallowMultiple[enemy] = enemy;
    bridge.nativeClasses[&TypeRecords::Rigidbody] = rigidbody;
    bridge.nativeClasses[&TypeRecords::Collider] = collider;
    bridge.nativeClasses[&TypeRecords::BoxCollider] = boxCollider;
    bridge.nativeClasses[&TypeRecords::MonoBehaviour] = monoBehaviour;
}
