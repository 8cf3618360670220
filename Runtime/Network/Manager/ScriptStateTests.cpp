// A script behaviour as a view's observed component: its
// OnSerializeNetworkView packs and unpacks through the stream, which holds
// the packer only while the call runs.
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/State/DeltaStatePacker.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"
#include "Tests/Support/LogSink.h"

namespace ScriptStateTests
{
    using namespace CoroutineTests;
    constexpr const char* kStateImage = "NetworkStateScriptTests.dll";

    class StateScript : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StateScript, TarvoEngine::MonoBehaviour, "StateScript", "NetworkStateTests", kStateImage)
    public:
        void OnSerializeNetworkView(const Ref<TarvoEngine::BitStream>& stream, TarvoEngine::NetworkMessageInfo info)
        {
            m_Stream = stream;
            m_Sender = info.sender.index;
            m_PackerSeen = stream->m_Ptr != 0;
            if (m_PackerSeen)
                reinterpret_cast<DeltaStatePacker*>(stream->m_Ptr)->Serialize(m_Value);
        }

        int32_t m_Value = 0;
        int32_t m_Sender = 0;
        bool m_PackerSeen = false;
        Ref<TarvoEngine::BitStream> m_Stream;
    };

    class ScriptState : public CoroutineTest
    {
    protected:
        void SetUp() override
        {
            CoroutineTest::SetUp();
            static const int32_t s_Errors = [] {
                ScriptRegistration r(kStateImage);
                r.Class<StateScript>("NetworkStateTests", "StateScript").MessageMethods();
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            m_Manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            m_Manager->Reset();
        }
        void TearDown() override
        {
            DestroySingleObject(m_Manager);
            CoroutineTest::TearDown();
        }

        static StateScript& Script(::MonoBehaviour& behaviour) { return *static_cast<StateScript*>(ToScriptObject(behaviour.GetInstance())); }

        NetworkView ViewOf(::MonoBehaviour& behaviour)
        {
            NetworkView view;
            view.gameObject = behaviour.GetGameObject();
            view.observedID = behaviour.GetInstanceID();
            view.stateSynchronization = 1;
            view.viewID = NetworkViewID::Scene(4, 0);
            return view;
        }

        NetworkManager* m_Manager = nullptr;
    };

    TEST_F(ScriptState, AScriptPacksAndUnpacksItsStateThroughTheStreamForTheCallOnly)
    {
        ::MonoBehaviour* sender = MakeBehaviour(StateScript::StaticClass());
        ::MonoBehaviour* receiver = MakeBehaviour(StateScript::StaticClass());
        Script(*sender).m_Value = 41;
        NetworkView sent = ViewOf(*sender);
        BitStream stream;
        dynamic_array<uint8_t> state(kMemNetwork);
        const dynamic_array<uint8_t> none(kMemNetwork);
        EXPECT_TRUE(m_Manager->PackState(sent, stream, &state, &none, kNetworkMessageInitialState));
        EXPECT_TRUE(Script(*sender).m_PackerSeen);
        EXPECT_EQ(-1, Script(*sender).m_Sender);
        ASSERT_NE(nullptr, Script(*sender).m_Stream);
        EXPECT_EQ(0, Script(*sender).m_Stream->m_Ptr);
        // An unchanged value reports no change.
        BitStream again;
        EXPECT_FALSE(m_Manager->PackState(sent, again, nullptr, &state, kNetworkMessageStateUpdate));

        // The message's header read as the receive does, then the values.
        NetworkView received = ViewOf(*receiver);
        uint8_t byte = 0;
        uint64_t time = 0;
        NetworkViewID id;
        ASSERT_TRUE(stream.Read(byte) && stream.Read(time) && stream.Read(byte) && id.Read(stream));
        TarvoEngine::NetworkMessageInfo info;
        info.sender.index = 3;
        m_Manager->UnpackState(received, stream, info, kNetworkMessageInitialState);
        EXPECT_EQ(41, Script(*receiver).m_Value);
        EXPECT_EQ(3, Script(*receiver).m_Sender);
        EXPECT_TRUE(received.initialStateReceived);

        // An inactive object's script is not called.
        ::MonoBehaviour* inactive = MakeBehaviour(StateScript::StaticClass(), false);
        NetworkView idle = ViewOf(*inactive);
        BitStream unused;
        EXPECT_FALSE(m_Manager->PackState(idle, unused, nullptr, &none, kNetworkMessageStateUpdate));
        EXPECT_FALSE(Script(*inactive).m_PackerSeen);
    }
}
