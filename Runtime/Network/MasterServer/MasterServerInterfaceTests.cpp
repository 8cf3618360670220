// The master server's client against a fake master server over the peer
// layer on 127.0.0.1 (registration, host updates, queries), and the
// master server's replies dispatched as they would arrive: the host list's
// malformed rows, the identifier, the redirection and the text.
#include <algorithm>
#include <cstring>
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Network/NetworkClock.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tests/Network/FakeMasterServer.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::FakeMasterServer;
using NetworkTests::NetworkManagerTest;

namespace
{
const int32_t kNetworkSlot = 13;
const int32_t kMasterSlot = 14;
const char kGameType[] = "tarvo-test";

class MasterServerTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        m_Master = static_cast<MasterServerInterface*>(
            Object::Produce(MasterServerInterface::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        SetManager(kMasterSlot, m_Master);
        m_Pollers.push_back([this] { m_Master->NetworkUpdate(); });
    }

    void TearDown() override
    {
        SetManager(kNetworkSlot, nullptr);
        SetManager(kMasterSlot, nullptr);
        m_Pollers.clear();
        DestroySingleObject(m_Master);
        NetworkManagerTest::TearDown();
        m_Fake.reset();
    }

    // The network manager in its slot, a server unless told otherwise.
    NetworkManager* Network(bool server = true)
    {
        NetworkManager* network = server ? Server() : Make();
        SetManager(kNetworkSlot, network);
        return network;
    }

    FakeMasterServer& Fake()
    {
        m_Fake = std::make_unique<FakeMasterServer>();
        m_Pollers.push_back([this] { m_Fake->Poll(); });
        m_Master->SetAddress(m_Fake->Address());
        return *m_Fake;
    }

    // A reply from the master server, on the interface's own peer.
    void Reply(const BitStream& message)
    {
        PeerPacket packet;
        packet.address = m_Master->GetAddress();
        packet.data.resize_uninitialized(message.GetNumberOfBytesUsed());
        std::memcpy(packet.data.data(), message.GetData(), packet.data.size());
        m_Master->HandlePacket(packet, m_Master->GetPeer());
    }

    MasterServerInterface* m_Master = nullptr;
    std::unique_ptr<FakeMasterServer> m_Fake;
};

DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const char* value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.text = core::string(value);
    return cell;
}

DatabaseCell Raw(size_t bytes, const char* first)
{
    DatabaseCell cell;
    cell.present = true;
    cell.raw.resize_initialized(bytes, 0);
    std::memcpy(cell.raw.data(), first, std::min(std::strlen(first), bytes));
    return cell;
}
} // namespace

TEST_F(MasterServerTest, AServerRegistersKeepsItsRowUpToDateAndIsListed)
{
    FakeMasterServer& fake = Fake();
    NetworkManager* server = Network();
    LogCapture log(LogCapture::kAllowErrors);
    m_Master->RegisterHost(core::string(kGameType), core::string("Arena"), core::string("come in"));
    ASSERT_TRUE(UpdateUntil([&] { return m_Master->GetHostIdentifier() == 7; }));
    EXPECT_TRUE(m_Master->IsRegistered());
    EXPECT_EQ(1, fake.updates);
    // The registration went over the network manager's peer.
    EXPECT_EQ(server->GetPeer().GetInternalID(), fake.tables[kGameType][0].from);

    // Within 2 s a second registration does nothing; an unchanged row is
    // not sent, neither asked for nor at the periodic update.
    m_Master->RegisterHost(core::string(kGameType), core::string("Arena"), core::string("come in"));
    m_Master->SendHostUpdate();
    AdvanceNetworkClock(MasterServerInterface::kDefaultUpdateRate + 1);
    UpdateFor(300);
    EXPECT_EQ(1, fake.updates);
    // A player joins: the next periodic update sends the row under its ID.
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    AdvanceNetworkClock(MasterServerInterface::kDefaultUpdateRate + 1);
    ASSERT_TRUE(UpdateUntil([&] { return fake.updates == 2; }));
    ASSERT_EQ(1u, fake.tables[kGameType].size());
    EXPECT_EQ(7u, fake.tables[kGameType][0].rowID);

    m_Master->QueryHostList(core::string(kGameType));
    ASSERT_TRUE(UpdateUntil([&] { return m_Master->GetHostList().size() == 1; }));
    const HostRecord& host = m_Master->GetHostList()[0];
    EXPECT_EQ(kGameType, host.gameType);
    EXPECT_EQ("Arena", host.gameName);
    EXPECT_EQ("come in", host.comment);
    // The client and the server itself; the limit and the server.
    EXPECT_EQ(2, host.connectedPlayers);
    EXPECT_EQ(5, host.playerLimit);
    EXPECT_EQ(server->GetPeer().GetInternalID().port, host.port);
    EXPECT_FALSE(host.passwordProtected);
    EXPECT_EQ("42", host.guid);
    ASSERT_FALSE(host.IP.empty());
    for (const core::string& address : host.IP)
        EXPECT_NE("127.0.0.1", address);

    // Unregistered, the query connection closes 20 s after the last query.
    m_Master->UnregisterHost();
    ASSERT_TRUE(UpdateUntil([&] { return fake.removals == 1; }));
    EXPECT_TRUE(fake.tables[kGameType].empty());
    EXPECT_TRUE(m_Master->GetPeer().IsActive());
    AdvanceNetworkClock(MasterServerInterface::kQueryIdleSeconds + 1);
    m_Master->NetworkUpdate();
    EXPECT_FALSE(m_Master->GetPeer().IsActive());
}

TEST_F(MasterServerTest, ARegistrationWithoutTypeNameOrServerIsRefusedAndAOneLetterNameIsNeverUpdated)
{
    FakeMasterServer& fake = Fake();
    struct Case
    {
        const char* type;
        const char* name;
        const char* error;
    };
    Network(false);
    for (const Case& c : { Case{ "", "Arena", "Empty game type given during host registration, aborting" },
             Case{ kGameType, "", "Empty game name given during host registration, aborting" },
             Case{ kGameType, "Arena", "It's not possible to register a host until it is running." } })
    {
        LogCapture log;
        m_Master->RegisterHost(core::string(c.type), core::string(c.name), core::string());
        log.ExpectMessage(c.error, kLogTypeError);
        EXPECT_FALSE(m_Master->IsRegistered());
    }

    NetworkManager* server = Network();
    LogCapture log(LogCapture::kAllowErrors);
    m_Master->RegisterHost(core::string(kGameType), core::string("A"), core::string());
    ASSERT_TRUE(UpdateUntil([&] { return fake.updates == 1; }));
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    AdvanceNetworkClock(MasterServerInterface::kDefaultUpdateRate + 1);
    UpdateFor(300);
    EXPECT_EQ(1, fake.updates);
}

TEST_F(MasterServerTest, TheHostListSkipsMalformedRowsAndReadsAddressSlots)
{
    // The master server's four columns, then the host's nine.
    DatabaseTable table;
    const DatabaseCellType types[] = { kDatabaseNumber, kDatabaseNumber, kDatabaseNumber, kDatabaseNumber, kDatabaseNumber, kDatabaseText, kDatabaseNumber,
        kDatabaseNumber, kDatabaseNumber, kDatabaseRaw, kDatabaseNumber, kDatabaseText, kDatabaseText };
    for (DatabaseCellType type : types)
        table.columns.push_back({ core::string("c"), type });
    const auto row = [&](const char* name, std::initializer_list<std::pair<size_t, DatabaseCell>> changes) {
        DatabaseRow made;
        made.cells = { Number(0), Number(0), Number(0), Number(0), Number(1), Text(name), Number(3), Number(8), Number(0), Raw(32, "10.0.0.5"), Number(4000),
            Text("9"), Text("hi") };
        for (const auto& change : changes)
            made.cells[change.first] = change.second;
        table.rows.push_back(made);
    };
    row("Good", {});
    // A 40-byte address column: logged with its size, no addresses.
    row("Odd", { { 9, Raw(40, "10.0.0.6") } });
    row("NoName", { { 5, DatabaseCell() } });
    row("NoAddresses", { { 9, DatabaseCell() } });
    row("NoPort", { { 10, Number(0) } });
    row("NoComment", { { 12, DatabaseCell() } });
    BitStream reply;
    reply.Write(MasterServerInterface::kQueryReply);
    WriteDatabaseTable(reply, table);
    LogCapture log;
    Reply(reply);
    log.ExpectMessage("Malformed data inside IP information packet. Size was 40", kLogTypeError);
    for (int i = 0; i < 4; ++i)
        log.ExpectMessage("Received malformed data in the host list from the master server\n", kLogTypeError);
    ASSERT_EQ(2u, m_Master->GetHostList().size());
    const HostRecord& good = m_Master->GetHostList()[0];
    EXPECT_EQ("Good", good.gameName);
    // The slots up to the first empty one.
    EXPECT_EQ((std::vector<core::string>{ core::string("10.0.0.5") }), good.IP);
    EXPECT_EQ(1, good.useNat);
    EXPECT_EQ(3, good.connectedPlayers);
    EXPECT_EQ(8, good.playerLimit);
    EXPECT_EQ(4000, good.port);
    EXPECT_EQ("9", good.guid);
    EXPECT_TRUE(m_Master->GetHostList()[1].IP.empty());

    // A table that does not parse leaves the list empty.
    BitStream cut;
    cut.WriteBits(reply.GetData(), reply.GetNumberOfBitsUsed() / 2);
    Reply(cut);
    log.ExpectMessage("Received malformed data in the host list from the master server\n", kLogTypeError);
    EXPECT_TRUE(m_Master->GetHostList().empty());
}

TEST_F(MasterServerTest, TheIdentifierTheTextAndTheRedirectionAreTakenAsSent)
{
    NetworkManager* network = Network(false);
    network->SetDebugLevel(1);
    m_Master->SetAddress(SystemAddress{ 0x7F000001u, 23466 });
    {
        LogCapture log;
        BitStream identifier;
        identifier.Write(MasterServerInterface::kHostIdentifier);
        identifier.Write(uint32_t(31));
        Reply(identifier);
        log.ExpectMessage("Received identifier 31 from master server", kLogTypeLog);
        EXPECT_EQ(31, m_Master->GetHostIdentifier());
    }
    {
        LogCapture log;
        for (int32_t length : { 5, 0, 6 })
        {
            BitStream text;
            text.Write(MasterServerInterface::kTextMessage);
            text.Write(length);
            text.WriteBytes("hello", 5);
            Reply(text);
        }
        // Only the text whose length its bytes hold.
        log.ExpectMessage("Message from master server: hello", kLogTypeLog);
        EXPECT_EQ(1u, log.GetMessages().size());
    }
    // A client's queries go to the new address; the facilitator moves.
    LogCapture log(LogCapture::kAllowErrors);
    const SystemAddress moved{ 0x7F000001u, 24000 }, facilitator{ 0x7F000001u, 24001 };
    BitStream redirect;
    redirect.Write(MasterServerInterface::kRedirect);
    redirect.Write(moved);
    redirect.Write(facilitator);
    Reply(redirect);
    log.ExpectMessage("Redirecting master server host list queries to 127.0.0.1:24000", kLogTypeLog);
    EXPECT_EQ(moved, m_Master->GetAddress());
    EXPECT_EQ(facilitator, network->GetFacilitatorAddress());
}
