// The builder's scripted data: every behaviour stores the tree the reader
// generates for its class; a class that is not registered, or a listener
// method its class does not have (declared by the level or stored in an
// event field), fails the build with a message naming it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Tests/Player/ScriptedTestLevel.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
using ScriptedDataLayouts = SerializedFileFixture;

// A layout that differs would send every behaviour through the safe reader
// and hide layout faults.
TEST_F(ScriptedDataLayouts, EveryWrittenBehaviourStoresTheTreeTheReaderGeneratesForItsClass)
{
    const ScriptedLevel level = MakeScriptedTestLevel(0);
    SampleDataFiles files;
    ASSERT_TRUE(BuildScriptedDataFiles(level, files));
    // The two global files, the level, its shared assets, the resources
    // and the built-in resources.
    ASSERT_EQ(6u, files.size());
    ASSERT_EQ(kSerializedFileOpened, Open(files[2].bytes));
    // The script assets are written from local ID 2 on, in the order the
    // behaviours first name their classes.
    std::vector<std::string> classes;
    for (const ScriptedLevelBehaviour& behaviour : level.behaviours)
        if (std::find(classes.begin(), classes.end(), behaviour.className) == classes.end())
            classes.push_back(behaviour.className);
    size_t compared = 0;
    for (const SerializedFileType& type : file->GetTypes())
    {
        if (type.type != &TypeRecords::MonoBehaviour)
            continue;
        ASSERT_NE(nullptr, type.typeTree);
        ASSERT_GE(type.scriptTypeIndex, 0);
        const int64_t scriptID = file->GetScriptTypes()[size_t(type.scriptTypeIndex)].localIdentifier;
        ASSERT_LT(size_t(scriptID - 2), classes.size());
        const std::string& className = classes[size_t(scriptID - 2)];
        SCOPED_TRACE(className);
        const ScriptClass* klass = Scripting::FindClassInAssembly("PlayerTests.dll", "PlayerTests", className.c_str() + strlen("PlayerTests."));
        ASSERT_NE(nullptr, klass);
        MonoScript* script = MonoScript::CreateForClass(klass);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(script->GetInstanceID());
        TypeTree current(kMemTypeTree);
        // As the reader compares: its flags, the current layout.
        GenerateTypeTree(*behaviour, current, file->GetReadFlags() | kTransferGenerateCurrentTypeTree);
        EXPECT_TRUE(current.Root().IsEqual(type.typeTree->Root()));
        DestroySingleObject(behaviour);
        DestroySingleObject(script);
        ++compared;
    }
    EXPECT_EQ(level.behaviours.size(), compared);
}

// A native component is written after the Transform and before the
// behaviours, with what its set-up gave it; a set-up that fails names the
// component and its object.
TEST_F(ScriptedDataLayouts, NativeComponentsPrecedeTheBehavioursWithTheirSetUp)
{
    for (const bool setUpSucceeds : { true, false })
    {
        SCOPED_TRACE(setUpSucceeds);
        ScriptedLevel level;
        level.objects = { { "Eye", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
        level.components = { { "Eye", &TypeRecords::Camera, [setUpSucceeds](Object& component) {
                                  static_cast<Camera&>(component).SetOrthographicSize(7.5f);
                                  return setUpSucceeds;
                              } } };
        level.behaviours = { { "Eye", "PlayerTests.Messenger", true } };
        LogCapture log;
        SampleDataFiles files;
        ASSERT_EQ(setUpSucceeds, BuildScriptedDataFiles(level, files));
        if (!setUpSucceeds)
        {
            log.ExpectMessage("Sample data: the Camera of Eye could not be set up.", kLogTypeError);
            log.ExpectMessage("Sample data: \"level0\" could not be written.", kLogTypeError);
            continue;
        }
        ASSERT_EQ(kSerializedFileOpened, Open(files[2].bytes));
        // The GameObject, its Transform, the camera, the behaviour.
        const TypeRecord* const order[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::Camera, &TypeRecords::MonoBehaviour };
        for (int64_t localID = 1; localID <= 4; ++localID)
            EXPECT_EQ(order[localID - 1], file->FindObjectType(localID)) << localID;
        Camera* camera = Make<Camera>();
        file->ReadObject(3, 1, true, nullptr, nullptr, *camera);
        EXPECT_EQ(7.5f, camera->GetOrthographicSize());
    }
}

TEST(ScriptedData, AnUnregisteredClassOrAnUnresolvedListenerFailsTheBuildNamingIt)
{
    // A stored listener is either declared by the level or held in the
    // holder's event field (signalMethod, called on the holder itself).
    const struct
    {
        const char* className;
        ScriptedListener listener;
        const char* signalMethod;
        const char* error;
    } cases[] = {
        { "PlayerTests.Messenger", { "Only", "PlayerTests.Messenger", "OnDestroy" }, nullptr, nullptr },
        { "PlayerTests.Missing", { "Only", "PlayerTests.Messenger", "OnDestroy" }, nullptr,
            "Sample data: the script class PlayerTests.Missing is not registered." },
        { "PlayerTests.Messenger", { "Only", "PlayerTests.Messenger", "Vanish" }, nullptr,
            "Sample data: the listener method PlayerTests.Messenger.Vanish on Only does not resolve." },
        { "PlayerTests.FieldHolder", { "Only", "PlayerTests.FieldHolder", "OnDestroy" }, "OnDestroy", nullptr },
        // OnApplicationPause takes a bool: a listener without arguments does
        // not resolve to it.
        { "PlayerTests.FieldHolder", { "Only", "PlayerTests.FieldHolder", "OnDestroy" }, "OnApplicationPause",
            "Sample data: the listener method PlayerTests.FieldHolder.OnApplicationPause on Only does not resolve." },
        { "PlayerTests.FieldHolder", { "Only", "PlayerTests.FieldHolder", "OnDestroy" }, "Vanish",
            "Sample data: the listener method PlayerTests.FieldHolder.Vanish on Only does not resolve." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error != nullptr ? c.error : "resolves");
        ScriptedLevel level;
        level.objects = { { "Only", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
        level.behaviours = { { "Only", c.className, true } };
        level.listeners = { c.listener };
        if (c.signalMethod != nullptr)
            level.fill = [&c](const ScriptedLevelContents& contents) { return SetSignalListener(contents, "Only", "Only", c.className, c.signalMethod); };
        LogCapture log;
        SampleDataFiles files;
        EXPECT_EQ(c.error == nullptr, BuildScriptedDataFiles(level, files));
        if (c.error != nullptr)
        {
            log.ExpectMessage(c.error, kLogTypeError);
            // Found while the level is written.
            if (c.signalMethod != nullptr)
                log.ExpectMessage("Sample data: \"level0\" could not be written.", kLogTypeError);
        }
        else
        {
            EXPECT_EQ(6u, files.size());
        }
    }
}
}

namespace
{
// The fill makes a child of the level's object and adds a behaviour to it,
// as painting makes chunks: the child is written after its parent with its
// behaviour when the level's orders give the class a script asset, and the
// build fails naming it otherwise.
TEST_F(ScriptedDataLayouts, ObjectsTheFillMakesAreWrittenAndTheirBehavioursNeedAScriptAsset)
{
    for (const bool listed : { true, false })
    {
        SCOPED_TRACE(listed);
        ScriptedLevel level;
        level.objects = { { "Only", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
        if (listed)
            level.orders = { { "PlayerTests.EarlyMessenger", 0 } };
        level.fill = [](const ScriptedLevelContents& contents) {
            ScriptFrameScope frame;
            Ref<TarvoEngine::GameObject> child = New<TarvoEngine::GameObject>(String::NewFromUTF8("Made"));
            child->get_transform()->SetParent(As<TarvoEngine::Transform>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindTransform("Only")))), false);
            return child->AddComponent<PlayerTests::EarlyMessenger>() != nullptr;
        };
        LogCapture log;
        SampleDataFiles files;
        ASSERT_EQ(listed, BuildScriptedDataFiles(level, files));
        if (!listed)
        {
            log.ExpectMessage("Sample data: the PlayerTests.EarlyMessenger on Made has no script asset.", kLogTypeError);
            log.ExpectMessage("Sample data: \"level0\" could not be written.", kLogTypeError);
            // The script asset the engine made for the class goes too.
            for (const int32_t id : GetKnownMonoScripts())
                if (MonoScript* script = dynamic_cast<MonoScript*>(InstanceIDToObject(id)); script != nullptr && script->GetScriptClassName() == "EarlyMessenger")
                    DestroySingleObject(script);
            continue;
        }
        ASSERT_EQ(kSerializedFileOpened, Open(files[2].bytes));
        // Only, its Transform, then Made with its Transform and behaviour,
        // then the scene's render and lightmap settings.
        const TypeRecord* const order[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::GameObject, &TypeRecords::Transform,
            &TypeRecords::MonoBehaviour, &TypeRecords::RenderSettings, &TypeRecords::LightmapSettings };
        for (int64_t localID = 1; localID <= 7; ++localID)
            EXPECT_EQ(order[localID - 1], file->FindObjectType(localID)) << localID;
        GameObject* made = Make<GameObject>();
        file->ReadObject(3, 1, true, nullptr, nullptr, *made);
        EXPECT_STREQ("Made", made->GetName());
        EXPECT_EQ(nullptr, file->FindObjectType(8));
    }
}
}
