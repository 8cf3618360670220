// The unused-asset collection's script roots through the script bridge
// itself: the runtime's liveness walk from the statics reports the wrappers
// script code still reaches.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
    StaticRef<ScriptObject> s_Held;

    void CollectQuietly(bool includeScriptReferences)
    {
        ConsoleCapture quiet;
        CollectUnusedAssets(includeScriptReferences);
    }
}

TEST(UnusedAssetsThroughTheBridge, AnObjectWhoseWrapperAStaticReachesSurvivesUntilReleased)
{
    ScriptFrameScope frame;
    // A run-time object nothing else references: a candidate of the scan.
    Object* asset = Object::Produce(&TypeRecords::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, asset);
    const int32_t instanceID = asset->GetInstanceID();
    ScriptingObjectPtr wrapper = Scripting::NewWrapperForObject(TarvoEngine::Object::StaticClass(), *asset);
    ASSERT_NE(nullptr, wrapper);
    s_Held = Ref<ScriptObject>::FromObject(ToScriptObject(wrapper));

    CollectQuietly(true);
    EXPECT_NE(nullptr, FindObjectInMemory(instanceID)) << "held by script code";
    CollectQuietly(false);
    EXPECT_EQ(nullptr, FindObjectInMemory(instanceID)) << "script references left out";
    s_Held = nullptr;
}
