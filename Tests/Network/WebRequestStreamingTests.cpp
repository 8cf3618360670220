// A bundle archive served on 127.0.0.1, streamed out of the running download
// and loaded through the bundle path; and a behaviour's coroutine that yields
// a request to the same server, resumed once it is done.
#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Classes/Engine/WWWAssetBundleStreamTestSupport.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Runtime/Mono/MonoScript/TextAsset.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/Networking/WWW.h"
#include "Tests/Network/WebRequestTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace WebRequestStreamingTests
{
    // The first fixture packs a text asset into archives in memory, serves them, and follows a
    // download through its stream and the preload manager until the asset can be read back. Its
    // polling must also run the bundle completion step, which the player loop normally does. The
    // second fixture wraps a native request in a script object, lets a coroutine yield it, and
    // runs frames until the coroutine resumes. In both, the test owns the native request and
    // releases it last.
    const char* const kText = "a level's text, downloaded";

    // A serialized file holding one text asset (local identifier 2).
    std::vector<uint8_t> TextAssetFile()
    {
        SerializedFileWriter writer;
        TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptText(core::string(kText));
        writer.AddObject(*asset, 2);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        EXPECT_TRUE(writer.WriteToBytes(bytes));
        // The source object is gone before anything is downloaded, so the text found later can
        // only come from the loaded bundle.
        DestroySingleObject(asset);
        // Copies the bytes out of the temporary allocator's array, which ends with this function.
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Built from a range and not from a C string, so zero bytes inside the archive are kept.
    std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    class WebRequestStreaming : public WebRequestTest
    {
    protected:
        void SetUp() override
        {
            WebRequestTest::SetUp();
            GetCachingManager().GetCurrentCache().WaitForIndex();
            // Both archives hold the same file. Only the node flag differs, and without it the
            // download is refused as an AssetBundle.
            const std::string bundle = AsText(BuildTestBundleArchive(TextAssetFile(), kNodeFlagSerializedFile));
            const std::string notABundle = AsText(BuildTestBundleArchive(TextAssetFile(), 0));
            // The archives are captured by value because the handler goes on answering after
            // SetUp's locals are gone.
            ASSERT_TRUE(m_Server.Start([bundle, notABundle](const LoopbackHttpRequest& request) {
                LoopbackHttpResponse response;
                response.body = request.target == "/level.bundle" ? bundle : request.target == "/other.bundle" ? notABundle : "no archive";
                return response;
            }));
        }

        // Polls as the player loop does, its completion step included; false
        // after the bound.
        static bool WaitCompleted(WWW* request)
        {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!request->IsDone())
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                // The base's WaitDone leaves this step out, so a request whose end depends on it
                // would run into the time limit there.
                CompleteWWWAssetBundleStreams();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return true;
        }

        LoopbackHttpServer m_Server;
        // Members are destroyed in reverse order, so the preload manager goes first, while the
        // persistent manager is still installed.
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
        PreloadManager m_Preload;
    };

    TEST_F(WebRequestStreaming, ABundleDownloadLoadsItsObjects)
    {
        WWW* request = Get(m_Server.Url("/level.bundle"));
        ASSERT_TRUE(WaitCompleted(request));
        EXPECT_EQ(nullptr, request->GetError());
        WWWAssetBundleStream* stream = request->GetAssetBundleStream();
        ASSERT_NE(nullptr, stream);
        AssetBundleLoadFromStreamAsyncOperation* operation = stream->GetLoadOperation();
        // No stored bundle record exists that the checks could pass.
        operation->SetPerformCompatibilityChecks(false);
        // The operation only runs once queued, and its error code and bundle identifier are read
        // after the wait, when the load has ended.
        m_Preload.AddToQueue(operation);
        m_Preload.WaitForAllAsyncOperationsToComplete();
        ASSERT_EQ(kAssetBundleLoadNoError, operation->GetErrorCode());
        AssetBundle* bundle = static_cast<AssetBundle*>(FindObjectInMemory(operation->GetAssetBundleInstanceID()));
        ASSERT_NE(nullptr, bundle);
        // The 2 is the local identifier TextAssetFile gave the asset, and the path names the
        // serialized file inside the archive. Together they lead to the instance to look up.
        const int32_t id = GetPersistentManager()->GetInstanceIDFromPathAndLocalID("archive:/CAB-7ea1/CAB-7ea1", 2);
        TextAsset* asset = dynamic_cast<TextAsset*>(InstanceIDToObject(id));
        ASSERT_NE(nullptr, asset);
        EXPECT_STREQ(kText, asset->GetScriptText().c_str());
        // The bundle is unloaded while the request that supplied its stream is still held.
        bundle->Unload(true);
        request->Release();
    }

    TEST_F(WebRequestStreaming, OnlyAnArchiveStreamsAndAFailedStreamNamesTheUrl)
    {
        WWW* plain = Get(m_Server.Url("/page"));
        ASSERT_TRUE(WaitCompleted(plain));
        // A body that is no archive gives no stream, and its bytes stay readable through the
        // request as usual.
        EXPECT_EQ(nullptr, plain->GetAssetBundleStream());
        EXPECT_EQ("no archive", Data(plain));
        plain->Release();

        const std::string url = m_Server.Url("/other.bundle");
        WWW* other = Get(url);
        ASSERT_TRUE(WaitCompleted(other));
        ASSERT_NE(nullptr, other->GetError());
        // The URL appears twice: once as the name of the rejected file and once in the suffix that
        // request errors carry.
        EXPECT_EQ("The '" + url + "' file is not a valid AssetBundle. URL: " + url, other->GetError());
        other->Release();
    }

    using namespace CoroutineTests;

    // Derives from the coroutine fixture and not from WebRequestTest, so it has to start the
    // network module itself and does not set the loopback-only policy.
    class WebRequestCoroutine : public CoroutineTest
    {
    protected:
        void SetUp() override
        {
            CoroutineTest::SetUp();
            NetworkModuleInitialize();
            ASSERT_TRUE(m_Server.Start([](const LoopbackHttpRequest&) {
                LoopbackHttpResponse response;
                response.body = "for the coroutine";
                return response;
            }));
        }
        LoopbackHttpServer m_Server;
    };

    TEST_F(WebRequestCoroutine, ACoroutineYieldingARequestResumesOnceItIsDone)
    {
        WWW* request = CreateWWW(m_Server.Url("/data").c_str(), nullptr, 0, WWWHeaders(), false, 0, 0, 0);
        ::MonoBehaviour* owner = MakeBehaviour(Stepper::StaticClass());
        {
            // Keeps the script reference inside a scope that ends before the frames are run.
            ScriptFrameScope frame;
            Ref<TarvoEngine::WWW> script = New<TarvoEngine::WWW>();
            script->m_Ptr = reinterpret_cast<intptr_t>(request);
            Wrapper(owner)->StartCoroutine(Wait(script));
            // Cleared once the coroutine has started: the script object no longer refers to the
            // request, which the test goes on using and releases itself. Resuming must therefore
            // not depend on this pointer.
            script->m_Ptr = 0;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ends on the first resume or at the deadline. A timeout leaves no match, which the count
        // below turns into a failure.
        while (Matching("resumed").empty() && std::chrono::steady_clock::now() < deadline)
        {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Exactly one match, so a coroutine resumed twice by then would fail too.
        ASSERT_EQ(1u, Matching("resumed").size());
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ("for the coroutine", std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize()));
        request->Release();
    }
}
