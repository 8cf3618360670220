// Remote calls decoded into a behaviour's script method by its parameter
// types: every type a call carries, the message info that reads nothing,
// and the calls refused before anything runs.
#include <sstream>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"
#include "Tests/Support/LogSink.h"

namespace RPCInvocationTests
{
    using namespace CoroutineTests;
    // Sends hand-written argument streams through InvokeRPCMethod to a script class made for the
    // tests. The receiver's methods put what they were given into Calls() as text, so a test
    // compares lines, and an empty list proves that nothing ran. The fixture registers the class
    // once and makes a manager and a receiver for each test. Invoke stands in for the network: it
    // passes a default sender address and a timestamp of 2500.
    constexpr const char* kRPCImage = "NetworkRPCTests.dll";

    std::vector<std::string>& Calls()
    {
        // Shared by all tests of the process, which is why SetUp clears it.
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    class RPCReceiver : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RPCReceiver, TarvoEngine::MonoBehaviour, "RPCReceiver", "NetworkRPCTests", kRPCImage)
    public:
        // One parameter for each kind of value the decoder knows, with the message info last.
        // EverythingArguments has to write its values in this same order.
        void Everything(bool flag, int32_t number, float ratio, const Ref<String>& text, TarvoEngine::NetworkPlayer player, TarvoEngine::NetworkViewID view,
            TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<Array<int32_t>>& numbers, TarvoEngine::NetworkMessageInfo info)
        {
            std::ostringstream out;
            // The order of the fields is that of the expected line in the test; of the rotation
            // only w is printed.
            out << flag << " " << number << " " << ratio << " " << (text == nullptr ? "<null>" : text->ToUTF8().c_str()) << " " << player.index << " "
                << view.id << "/" << view.isScene << " " << position.x << "," << position.y << "," << position.z << " " << rotation.w << " [";
            for (int32_t i = 0; numbers != nullptr && i < numbers->GetLength(); ++i)
                out << (*numbers)[i] << ";";
            out << "] " << info.timestamp << " " << info.sender.index;
            Calls().push_back(out.str());
        }
        void OnlyInfo(TarvoEngine::NetworkMessageInfo info)
        {
            Calls().push_back("info " + std::to_string(info.timestamp) + " " + std::to_string(info.sender.index) + " " + std::to_string(info.viewID.id));
        }
        // Color is not among the types a call carries, so this line must never be recorded.
        void Tinted(TarvoEngine::Color) { Calls().push_back("tinted"); }
        // Decodes without trouble and then throws, which separates a failure inside the method
        // from a refused call.
        void Fails(int32_t) { RaiseIndexOutOfRangeException(); }
        // Runs on as a coroutine: its second step comes a frame later.
        Ref<IEnumerator> Later(int32_t value)
        {
            // Recorded during the invocation itself, before the first yield; the line after the
            // yield needs a later frame.
            Calls().push_back("later " + std::to_string(value) + " begin");
            co_yield nullptr;
            Calls().push_back("later " + std::to_string(value) + " end");
        }
    };

    class RPCInvocation : public CoroutineTest
    {
    protected:
        void SetUp() override
        {
            CoroutineTest::SetUp();
            // A static, so the class is registered once however many tests run. The error count is
            // kept and checked again in each SetUp, so a failed registration fails every test and
            // not just the first.
            static const int32_t s_Errors = [] {
                ScriptRegistration r(kRPCImage);
                r.Class<RPCReceiver>("NetworkRPCTests", "RPCReceiver")
                    .MessageMethods()
                    .TARVO_METHOD(RPCReceiver, Everything)
                    .TARVO_METHOD(RPCReceiver, OnlyInfo)
                    .TARVO_METHOD(RPCReceiver, Tinted)
                    .TARVO_METHOD(RPCReceiver, Fails)
                    .TARVO_METHOD(RPCReceiver, Later);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            Calls().clear();
            m_Manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            // Gives the newly produced manager its default state before a test uses it.
            m_Manager->Reset();
            m_Receiver = MakeBehaviour(RPCReceiver::StaticClass());
        }
        void TearDown() override { DestroySingleObject(m_Manager); }

        bool Invoke(const char* method, BitStream& arguments)
        {
            const ScriptMethodInfo* info = ScriptLookup::FindMethod(RPCReceiver::StaticClass(), method, -1);
            EXPECT_NE(nullptr, info) << method;
            // The default address belongs to no player, so the sender's index comes out as -1;
            // 2500 milliseconds arrive as 2.5 seconds.
            return info != nullptr && m_Manager->InvokeRPCMethod(*m_Receiver, *info, arguments, SystemAddress(), 2500);
        }

        NetworkManager* m_Manager = nullptr;
        ::MonoBehaviour* m_Receiver = nullptr;
    };

    // The arguments of Everything; cut drops that many bytes of the end.
    BitStream EverythingArguments(int32_t count, size_t cut = 0)
    {
        BitStream full;
        full.Write(true);
        full.Write(int32_t(-7));
        full.Write(1.5f);
        full.WriteString(core::string("hi"));
        full.Write(int32_t(3));
        // Shows up as 60/0 in the expected line: the ID 60, not a scene view.
        NetworkViewID::Allocated(60).Write(full);
        // The first three are the position, the other four the rotation with its w of 1.
        for (float f : { 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f })
            full.Write(f);
        full.Write(count);
        // The count is written as given, but no more than two elements follow. A count of 1000000
        // thus claims 4,000,000 bytes with 8 present, and -1 is followed by none.
        for (int32_t i = 0; i < count && i < 2; ++i)
            full.WriteBytes(&i, sizeof(i));
        if (cut == 0)
            return full;
        // With two elements and a cut of 1 everything before the array is intact, and the array's
        // bytes fall short of its count.
        BitStream shorter(full.GetData(), full.GetNumberOfBytesUsed() - cut);
        return shorter;
    }

    TEST_F(RPCInvocation, EveryParameterTypeIsDecodedInOrder)
    {
        BitStream arguments = EverythingArguments(2);
        ASSERT_TRUE(Invoke("Everything", arguments));
        // The message info reads nothing: its time is the sender's in
        // seconds, its sender not a connected player.
        EXPECT_EQ((std::vector<std::string>{ "1 -7 1.5 hi 3 60/0 1,2,3 1 [0;1;] 2.5 -1" }), Calls());

        // A byte no parameter asks for: all 8 bits must still be unread after the call.
        BitStream untouched;
        untouched.Write(uint8_t(9));
        ASSERT_TRUE(Invoke("OnlyInfo", untouched));
        EXPECT_EQ(8u, untouched.GetNumberOfUnreadBits());
        // std::to_string prints six decimals, unlike the stream used by Everything. The last 0 is
        // the view ID, which the invocation leaves unset.
        EXPECT_EQ("info 2.500000 -1 0", Calls().back());
    }

    TEST_F(RPCInvocation, CallsThatDoNotMatchTheDeclarationAreRefusedUncalled)
    {
        const char* const kMismatch = "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of 'RPCReceiver'.";
        struct Case { const char* method; BitStream arguments; };
        // The first case fails on its type, before any bits matter; the others fail on the array,
        // after eight parameters were decoded correctly.
        Case cases[] = { { "Tinted", BitStream() }, { "Everything", EverythingArguments(2, 1) },
            // An element count past the bits left.
            { "Everything", EverythingArguments(1000000) }, { "Everything", EverythingArguments(-1) } };
        for (Case& c : cases)
        {
            LogCapture log;
            EXPECT_FALSE(Invoke(c.method, c.arguments)) << c.method;
            char expected[256];
            snprintf(expected, sizeof(expected), kMismatch, c.method);
            log.ExpectMessage(expected, kLogTypeError);
        }
        // Decoding most of the arguments is not enough: the method must not have run in any of the
        // cases.
        EXPECT_TRUE(Calls().empty());

        // The exception is logged as an error whose full text the test doesn't fix, so errors are
        // allowed and the log is searched for the exception's name.
        LogCapture log(LogCapture::kAllowErrors);
        BitStream number;
        number.Write(int32_t(1));
        // False although the arguments matched, because the method threw.
        EXPECT_FALSE(Invoke("Fails", number));
        bool logged = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            logged = logged || message.message.find("IndexOutOfRangeException") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

namespace RPCInvocationTests
{
    TEST_F(RPCInvocation, AMethodReturningAnEnumeratorRunsOnAsACoroutine)
    {
        BitStream number;
        number.Write(int32_t(4));
        ASSERT_TRUE(Invoke("Later", number));
        // The first step has run by the time Invoke returns, and nothing past the yield.
        EXPECT_EQ((std::vector<std::string>{ "later 4 begin" }), Calls());
        // Lets frames pass so that the coroutine resumes and records its second line.
        RunFrames(2);
        EXPECT_EQ((std::vector<std::string>{ "later 4 begin", "later 4 end" }), Calls());
    }
}
