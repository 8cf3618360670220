// The player connection's script end: messages dispatched by message type,
// their data, the connection events and the listed players, and the
// instance made again once its native object is gone.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Networking/PlayerConnection.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/LogSink.h"

namespace PlayerConnectionTests
{
    using namespace ObjectApiTests;
    using namespace TarvoEngine::Networking::PlayerConnection;
    using TarvoEngine::Events::TarvoAction;

    constexpr const char* kImage = "PlayerConnectionTests.dll";

    // Shared by all listeners, so the order of its entries shows the order in which the events
    // were raised across them.
    std::vector<std::string>& Heard()
    {
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }

    class Listener : public ScriptObject
    {
        TARVO_CLASS_NAMED(Listener, ScriptObject, "Listener", "PlayerConnectionTests", kImage)
    public:
        void OnMessage(const Ref<PlayerMessageArgs>& args)
        {
            // A null array is written as "null" and an empty one as nothing, so the two can be
            // told apart in the expected texts.
            std::string data = args->data == nullptr ? "null" : "";
            for (int32_t i = 0; args->data != nullptr && i < args->data->GetLength(); ++i)
                data += std::to_string(int((*args->data)[i])) + ";";
            // A three-byte message from player 7 heard by listener A reads "A player 7 data
            // 1;2;250;".
            Heard().push_back(std::string(1, name) + " player " + std::to_string(args->playerID) + " data " + data);
        }
        void OnPlayer(int32_t player) { Heard().push_back(std::string(1, name) + " " + std::to_string(player)); }

        char name = '?';
    };

    class PlayerConnectionTest : public ObjectApiTest
    {
    protected:
        void SetUp() override
        {
            ObjectApiTest::SetUp();
            // SetUp runs for each test, but the static's initializer runs once, so the class is
            // registered a single time per process. Later tests check the stored result again.
            static const bool s_Registered = [] {
                ScriptRegistration r(kImage);
                r.Class<Listener>("PlayerConnectionTests", "Listener").TARVO_METHOD(Listener, OnMessage).TARVO_METHOD(Listener, OnPlayer);
                MonoScript::CreateForClass(PlayerConnection::StaticClass());
                return r.GetErrorCount() == 0;
            }();
            ASSERT_TRUE(s_Registered);
            // The list is static and outlives a test, so entries from the previous one have to go.
            Heard().clear();
        }

        void TearDown() override
        {
            // The conversion is false for a missing instance and for one whose native object is
            // already destroyed, so only a live one is destroyed here.
            if (TE::Object::op_Implicit(PlayerConnection::s_Instance.Get()))
                TE::Object::DestroyImmediate(PlayerConnection::s_Instance.Get());
            // Dropping the reference makes the next test start with a new instance, without this
            // test's subscriptions or players.
            PlayerConnection::s_Instance = nullptr;
        }

        Ref<Listener> NewListener(char name)
        {
            Ref<Listener> listener = New<Listener>();
            listener->name = name;
            return listener;
        }

        // Each call makes its own subscription and listener, even for a type already in the list,
        // and appends them. The type text is stored as given and only parsed when a message is
        // dispatched.
        void Subscribe(const char* type, char name)
        {
            Ref<MessageSubscription> subscription = New<MessageSubscription>();
            subscription->messageTypeId = Text(type);
            subscription->messageEvent->AddListener(TarvoAction<Ref<PlayerMessageArgs>>::Bind<&Listener::OnMessage>(NewListener(name)));
            PlayerConnection::get_instance()->events->subscriptions->Add(subscription);
        }

        // A fixture member, so one script frame spans SetUp, the test body and TearDown.
        ScriptFrameScope m_Frame;
    };

    TEST_F(PlayerConnectionTest, AMessageReachesTheSubscriptionsOfItsTypeInOrder)
    {
        // One type in two spellings, and another type.
        Subscribe("0123456789abcdef0123456789ABCDEF", 'A');
        // Hyphens and letter case do not count: A and B parse to the same 128 bits and both hear
        // the first message. C differs in its last digit, e instead of f.
        Subscribe("01234567-89ab-cdef-0123-456789abcdef", 'B');
        Subscribe("0123456789abcdef0123456789abcdee", 'C');
        const uint8_t bytes[] = { 1, 2, 250 };
        // The sender's upper bits go.
        PlayerConnection::MessageCallbackInternal(reinterpret_cast<intptr_t>(bytes), sizeof(bytes), 0x100000007ull, Text("0123456789ABCDEF0123456789abcdef"));
        // The pointer is valid but the size is 0, so it is the size that makes the data null.
        PlayerConnection::MessageCallbackInternal(reinterpret_cast<intptr_t>(bytes), 0, 2, Text("0123456789abcdef0123456789abcdee"));
        EXPECT_EQ((std::vector<std::string>{ "A player 7 data 1;2;250;", "B player 7 data 1;2;250;", "C player 2 data null" }), Heard());

        Heard().clear();
        {
            LogCapture log;
            // No subscription has this type, so the message reaches nobody and must be logged
            // instead.
            PlayerConnection::MessageCallbackInternal(reinterpret_cast<intptr_t>(bytes), sizeof(bytes), 1, Text("ffffffffffffffffffffffffffffffff"));
            log.ExpectMessage("No handler is subscribed to the player connection message type ffffffffffffffffffffffffffffffff", kLogTypeError);
            // Exactly one entry: the error is logged once per message, not once per subscription
            // that failed to match.
            EXPECT_EQ(1u, log.GetMessages().size());
        }
        EXPECT_TRUE(Heard().empty());

        // A subscription without its event.
        Ref<MessageSubscription> broken = New<MessageSubscription>();
        broken->messageTypeId = Text("00000000000000000000000000000001");
        // The constructor has already made an event, so it is removed by hand to reach the failing
        // case.
        broken->messageEvent = nullptr;
        PlayerConnection::get_instance()->events->subscriptions->Add(broken);
        bool raised = false;
        try
        {
            // The type matches, so the dispatch gets as far as invoking the missing event, and the
            // exception passes through the callback to its caller.
            PlayerConnection::MessageCallbackInternal(reinterpret_cast<intptr_t>(bytes), 1, 1, Text("00000000000000000000000000000001"));
        }
        catch (NullReferenceException*)
        {
            HandledScriptException handled;
            raised = true;
        }
        EXPECT_TRUE(raised);
    }

    TEST_F(PlayerConnectionTest, ConnectionsAreListedAndRaisedAndANewInstanceStartsEmpty)
    {
        Ref<PlayerConnection> instance = PlayerConnection::get_instance();
        EXPECT_EQ(int32_t(TarvoEngine::HideFlags::HideAndDontSave), int32_t(instance->get_hideFlags()));
        instance->events->connectEvent->AddListener(TarvoAction<int32_t>::Bind<&Listener::OnPlayer>(NewListener('+')));
        instance->events->disconnectEvent->AddListener(TarvoAction<int32_t>::Bind<&Listener::OnPlayer>(NewListener('-')));
        PlayerConnection::ConnectedCallbackInternal(3);
        // The same player is reported twice on purpose, to show that neither the list nor the
        // event filters duplicates.
        PlayerConnection::ConnectedCallbackInternal(3);
        PlayerConnection::DisconnectedCallback(3);
        EXPECT_EQ((std::vector<std::string>{ "+ 3", "+ 3", "- 3" }), Heard());
        // Both entries remain although player 3 has disconnected in between.
        ASSERT_EQ(2, instance->connectedPlayers->get_Count());
        EXPECT_EQ(3, instance->connectedPlayers->get_Item(1));
        EXPECT_EQ(instance, PlayerConnection::get_instance());

        // Only the native object goes; s_Instance still refers to the script object, so
        // get_instance has to notice the loss by itself.
        TE::Object::DestroyImmediate(instance);
        Ref<PlayerConnection> again = PlayerConnection::get_instance();
        EXPECT_NE(instance, again);
        // The new instance has its own lists, so players and subscriptions of the destroyed one
        // are not carried over.
        EXPECT_EQ(0, again->connectedPlayers->get_Count());
        EXPECT_EQ(0, again->events->subscriptions->get_Count());
    }
}
