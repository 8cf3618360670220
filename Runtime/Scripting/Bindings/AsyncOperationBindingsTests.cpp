// The AsyncOperation and asset-bundle request internal calls over native
// operations.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/BundleAssetLoadOperation.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Mono/MonoScript/TextAsset.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Scripting/Bindings/AsyncOperationBindings.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjectTestSupport.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    namespace S = TarvoEngine;
    // The form in which RaisedBy reports an exception: type name, colon, message.
    constexpr const char* kGetRef = "System.NullReferenceException: GetRef";

    ScriptObject* ObjectOf(AsyncOperation* operation) { return ToScriptObject(Scripting::NewAsyncOperationObject(operation)); }
    ScriptObject* TypeOf(const ScriptClass* klass) { return ToScriptObject(Scripting::GetSystemTypeOfClass(klass)); }
    // The tests compare wrappers by pointer, which works because a native object keeps giving the
    // same wrapper while it lives.
    ScriptObject* Wrapper(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

    // The name carries a parameter list here but not where it is registered, so these calls also
    // exercise the matching of the two forms.
    int32_t Priority(ScriptObject* self) { return CallInternal<int32_t(ScriptObject*)>("TarvoEngine.AsyncOperation::get_priority()", self); }
    void SetPriority(ScriptObject* self, int32_t priority)
    {
        CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.AsyncOperation::set_priority(System.Int32)", self, priority);
    }
    void Destroy(ScriptObject* self) { DestroyAsyncOperationObject(self); }
    ScriptObject* Asset(ScriptObject* self) { return CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.AssetBundleRequest::get_asset()", self); }
    ScriptObject* AllAssets(ScriptObject* self) { return CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.AssetBundleRequest::get_allAssets()", self); }
    ScriptObject* AssetBundleOf(ScriptObject* self)
    {
        return CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.AssetBundleCreateRequest::get_assetBundle()", self);
    }

    // Registration runs again before each test, so it has to stand being repeated within one
    // process. Releasing the preload manager afterwards keeps an operation left in its queue from
    // reaching the next test.
    class AsyncOperationBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterAsyncOperationBindings();
            RegisterAssetBundleRequestBindings();
        }
        void TearDown() override { ReleasePreloadManager(); }
    };

    // Runs each call on a null receiver and on an object with a zero native pointer; both must end
    // in the same error.
    TEST_F(AsyncOperationBindingsTest, EveryCallButInternalDestroyNeedsAnOperation)
    {
        // The text beside each call only labels a failure. The priority passed is 1, since a
        // negative one would also log an error.
        const std::vector<std::pair<const char*, std::function<void(ScriptObject*)>>> calls = {
            { "get_isDone", [](ScriptObject* o) { CallInternal<bool(ScriptObject*)>("TarvoEngine.AsyncOperation::get_isDone()", o); } },
            { "get_progress", [](ScriptObject* o) { CallInternal<float(ScriptObject*)>("TarvoEngine.AsyncOperation::get_progress()", o); } },
            { "get_priority", [](ScriptObject* o) { Priority(o); } },
            { "set_priority", [](ScriptObject* o) { SetPriority(o, 1); } },
            { "get_allowSceneActivation",
                [](ScriptObject* o) { CallInternal<bool(ScriptObject*)>("TarvoEngine.AsyncOperation::get_allowSceneActivation()", o); } },
            { "set_allowSceneActivation",
                [](ScriptObject* o) { CallInternal<void(ScriptObject*, bool)>("TarvoEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)", o, true); } },
            { "get_assetBundle", [](ScriptObject* o) { AssetBundleOf(o); } },
            { "DisableCompatibilityChecks",
                [](ScriptObject* o) { CallInternal<void(ScriptObject*)>("TarvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()", o); } },
            { "get_asset", [](ScriptObject* o) { Asset(o); } },
            { "get_allAssets", [](ScriptObject* o) { AllAssets(o); } },
        };
        // Created without a native operation, so its pointer field stays zero.
        const Ref<S::AsyncOperation> unlinked = New<S::AsyncOperation>();
        // Both entries are cast because a braced list in a range loop needs a single element type.
        for (ScriptObject* receiver : { static_cast<ScriptObject*>(nullptr), static_cast<ScriptObject*>(unlinked.GetObject()) })
        {
            for (const auto& call : calls)
                EXPECT_EQ(kGetRef, RaisedBy([&] { call.second(receiver); })) << call.first << (receiver != nullptr ? " on a zero pointer" : " on null");
            EXPECT_EQ("<none>", RaisedBy([&] { Destroy(receiver); }));
        }
    }

    // Pins the order inside the setter: log, clamp to 0, and only then look up the operation.
    TEST_F(AsyncOperationBindingsTest, ANegativePriorityIsLoggedOnceAndStoredAsZeroBeforeTheReceiverIsRead)
    {
        // No requested type is needed, as this test reads no loaded assets.
        BundleAssetLoadOperation* operation = BundleAssetLoadOperation::Create(nullptr);
        // Keeps the operation alive after the script object has let go, so that its count can
        // still be read.
        operation->Retain();
        ScriptObject* self = ObjectOf(operation);
        // Storing 7 first shows that the later 0 was written by the clamp and is not just the
        // starting value.
        SetPriority(self, 7);
        EXPECT_EQ(7, Priority(self));
        {
            LogCapture log;
            SetPriority(self, -5);
            EXPECT_EQ(0, Priority(self));
            EXPECT_TRUE(log.ExpectMessage("Priority can't be set to negative value", kLogTypeError));
        }
        {
            LogCapture log;
            // This object has no operation, so the call raises; the message must have been logged
            // by then.
            EXPECT_EQ(kGetRef, RaisedBy([] { SetPriority(New<S::AsyncOperation>().GetObject(), -1); }));
            EXPECT_TRUE(log.ExpectMessage("Priority can't be set to negative value", kLogTypeError));
        }
        // The object's reference goes, and only once.
        Destroy(self);
        Destroy(self);
        // The one left is the test's own reference. Had the second Destroy released again, it
        // would be gone too.
        EXPECT_EQ(1, operation->GetRefCount());
        // The operation still lives here; the call raises because the object's field was cleared.
        EXPECT_EQ(kGetRef, RaisedBy([&] { Priority(self); }));
        operation->Release();
    }

    // What a request's getters answer for one requested class.
    struct MatchCase
    {
        const ScriptClass* (*requested)();
        // Here and in the list below, numbers are positions in the test's array of loaded objects;
        // -1 means that get_asset answers null.
        int first;
        std::vector<int> all;
    };

    TEST_F(AsyncOperationBindingsTest, RequestsAnswerTheLoadedObjectsOfTheRequestedClassInLoadOrder)
    {
        TestGameObjects objects;
        GameObject* first = objects.MakeGameObject("First");
        GameObject* second = objects.MakeGameObject("Second", false);
        // Same order as the AddLoadedAsset calls below, leaving out the ID that has no object, so
        // positions here also give the expected order of the answers.
        Object* const loaded[] = { first, first->FindTransform(), second };
        // GameObject matches positions 0 and 2, and the base class Object matches all three.
        // Component matches only the transform at 1, so the first match need not be the first
        // object loaded. MonoBehaviour matches nothing, which gives null and an empty array.
        const MatchCase cases[] = {
            { &S::GameObject::StaticClass, 0, { 0, 2 } },
            { &S::Object::StaticClass, 0, { 0, 1, 2 } },
            { &S::Component::StaticClass, 1, { 1 } },
            { &S::MonoBehaviour::StaticClass, -1, {} },
        };
        for (const MatchCase& c : cases)
        {
            // A new operation for each case, because the requested type is given at creation.
            BundleAssetLoadOperation* operation = BundleAssetLoadOperation::Create(TypeOf(c.requested()));
            operation->AddLoadedAsset(first->GetInstanceID());
            // An object that no longer exists is passed over.
            operation->AddLoadedAsset(987654321);
            operation->AddLoadedAsset(first->FindTransform()->GetInstanceID());
            operation->AddLoadedAsset(second->GetInstanceID());
            // Queued, not run: the getters wait for the load.
            GetPreloadManager().AddToQueue(operation);
            ScriptObject* self = ObjectOf(operation);
            // Read before anything else, so this getter is the one that has to complete the queued
            // load; get_allAssets then finds it done.
            EXPECT_EQ(c.first >= 0 ? Wrapper(loaded[c.first]) : nullptr, Asset(self)) << c.requested()->name;
            EXPECT_TRUE(operation->IsDone());
            ScriptObject* all = AllAssets(self);
            // Also holds for the class without matches: the array is empty but never null.
            ASSERT_NE(nullptr, all);
            const ScriptingObjectPtr array = ToScriptingObject(all);
            // Asserted, not just expected, because the loop below indexes the array by the
            // expected length.
            ASSERT_EQ(static_cast<int32_t>(c.all.size()), Scripting::GetArrayLength(array)) << c.requested()->name;
            for (size_t i = 0; i < c.all.size(); ++i)
                EXPECT_EQ(Wrapper(loaded[c.all[i]]), ToScriptObject(Scripting::GetArrayObjectElement(array, static_cast<int32_t>(i)))) << c.requested()->name;
            Destroy(self);
        }
    }

    // A bundle archive of one serialized file holding a text asset.
    void WriteBundleArchive(const char* path)
    {
        SerializedFileWriter writer;
        TestGameObjects objects;
        TextAsset* text = objects.Make<TextAsset>();
        writer.AddObject(*text, 1);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // A failed assertion leaves only this function; the calling test carries on and would fail
        // later for want of the archive.
        ASSERT_TRUE(writer.WriteToBytes(bytes));
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        // The single entry starts at 0 and spans data.size() bytes, which is the length before
        // compression and not that of the packed block.
        const std::vector<uint8_t> archive = BuildCurrentArchive({ Lz4Block(data) }, { { "CAB-request", 0, data.size(), kNodeFlagSerializedFile } });
        ASSERT_TRUE(WriteBytesToFile(archive.data(), archive.size(), path));
    }

    // Loads the same archive twice, first with the checks switched off and then with them on.
    TEST_F(AsyncOperationBindingsTest, ReadingTheBundleRightAfterTheStartFinishesTheLoad)
    {
        constexpr const char* kArchive = "mem:/bundles/request.bundle";
        // Comes before the archive is written, as the mem: path needs this file system.
        GetFileSystem()->AcquireMemoryFileSystem();
        ScopedPersistentManager installed{ *GetPersistentManager() };
        WriteBundleArchive(kArchive);
        // With the compatibility checks this file's types are refused, so the
        // disabling call decides whether a bundle comes back.
        for (bool checks : { false, true })
        {
            AssetBundleLoadFromAsyncOperation* operation = AssetBundleLoadFromAsyncOperation::Create("request.bundle");
            ASSERT_EQ(0, operation->OpenArchive(kArchive, 0));
            GetPreloadManager().AddToQueue(operation);
            // The pointer is still read below, but no longer once Destroy has run.
            operation->Release();
            ScriptObject* self = ObjectOf(operation);
            // Has to come before the bundle is read, because that read runs the load to its end.
            if (!checks)
                CallInternal<void(ScriptObject*)>("TarvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()", self);
            // The pass with checks is meant to fail, so errors in the log must not fail the test.
            LogCapture log(LogCapture::kAllowErrors);
            ScriptObject* bundle = AssetBundleOf(self);
            // Holds in both passes: a refused load counts as done too.
            EXPECT_TRUE(operation->IsDone());
            if (checks)
            {
                EXPECT_EQ(nullptr, bundle);
                // Null alone could also mean that the load never ran; the error code shows that it
                // ran and was refused.
                EXPECT_NE(kAssetBundleLoadNoError, operation->GetErrorCode());
            }
            else
            {
                ASSERT_NE(nullptr, bundle);
                AssetBundle* native = static_cast<AssetBundle*>(InstanceIDToObject(operation->GetAssetBundleInstanceID()));
                ASSERT_NE(nullptr, native);
                EXPECT_EQ(Wrapper(native), bundle);
                // Unloads the bundle before the next pass, which opens the same archive again.
                native->Unload(true);
            }
            Destroy(self);
        }
        // The file goes first, while the file system that holds it is still acquired.
        GetFileSystem()->Delete(kArchive, false);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // The operation is never queued, so the getter finds the manager idle on its first turn and
    // gives up.
    TEST_F(AsyncOperationBindingsTest, ABundleLoadThatNothingRunsGivesNullInsteadOfWaitingForever)
    {
        AssetBundleLoadFromAsyncOperation* operation = AssetBundleLoadFromAsyncOperation::Create("never.bundle");
        operation->Release();
        ScriptObject* self = ObjectOf(operation);
        // If it were done already, the getter would skip its waiting loop and the null below would
        // say nothing about it.
        ASSERT_FALSE(operation->IsDone());
        EXPECT_EQ(nullptr, AssetBundleOf(self));
        Destroy(self);
    }
}
