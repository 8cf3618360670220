// The analytics calls through the script API, with and without the
// analytics manager: the manager's analytics object gets the events (the
// connect client, not started here, holds them), without it every send
// answers 1 and nothing is sent; a destroyed event or a null name raises
// its null-reference error.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Analytics/Bindings/AnalyticsBindings.h"
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Manager/TarvoAnalyticsManager.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Analytics/Analytics.h"

namespace
{
using namespace TarvoEngine::Analytics;
typedef Dictionary<Ref<String>, Ref<ScriptObject>> EventParameterTable;

Ref<String> EventText(const char* text) { return String::NewFromUTF8(text); }

// The client's held records since the mark.
std::vector<std::string> HeldSince(size_t mark)
{
    std::vector<std::string> texts;
    const std::vector<core::string> held = TarvoEngine::Connect::GetTarvoConnectClient().GetPendingTexts();
    for (size_t i = mark; i < held.size(); ++i)
        texts.push_back(held[i].c_str());
    return texts;
}

class AnalyticsBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnalyticsBindings();
        Analytics::s_Handler = Ref<TarvoAnalyticsHandler>();
        mark = TarvoEngine::Connect::GetTarvoConnectClient().GetPendingCount();
    }
    void TearDown() override { Analytics::s_Handler = Ref<TarvoAnalyticsHandler>(); }

    TarvoEngine::Connect::MemoryPreferences preferences;
    ScriptFrameScope frame;
    size_t mark = 0;
};
} // namespace

TEST_F(AnalyticsBindings, WithTheManagerEventsReachTheClientWithTheirFirstValues)
{
    ScopedGlobalManager<TarvoAnalyticsManager> manager(kTarvoAnalyticsManagerSlot, &TypeRecords::TarvoAnalyticsManager);
    EXPECT_EQ(0, Analytics::CustomEvent(EventText("Opened"), Ref<EventParameterTable>()));

    Ref<CustomEventData> event = New<CustomEventData>(EventText("Won"));
    EXPECT_TRUE(event->AddInt32(EventText("xp"), 10));
    EXPECT_FALSE(event->AddString(EventText("xp"), EventText("again")));
    EXPECT_TRUE(event->AddUInt64(EventText("big"), 9223372036854775808ull));
    EXPECT_TRUE(event->AddUInt16(EventText("small"), 60000));
    Ref<TarvoAnalyticsHandler> handler = New<TarvoAnalyticsHandler>();
    EXPECT_NE(0, handler->m_Ptr);
    EXPECT_EQ(0, handler->SendCustomEvent(event));

    const std::vector<std::string> held = HeldSince(mark);
    ASSERT_EQ(2u, held.size());
    EXPECT_NE(std::string::npos, held[0].find("\"msg\":{\"ts\":")) << held[0];
    EXPECT_NE(std::string::npos, held[0].find("\"name\":\"Opened\"}")) << held[0];
    // 2^63 is kept as the signed value with the same bits, which the event
    // writes back as its unsigned 64-bit number.
    EXPECT_NE(std::string::npos, held[1].find("\"custom_params\":{\"xp\":10,\"big\":9223372036854775808,\"small\":60000}")) << held[1];
    handler->Dispose();
    EXPECT_EQ(0, handler->m_Ptr);
}

TEST_F(AnalyticsBindings, WithoutAnAnalyticsManagerEventsAreBuiltButNeverSent)
{
    Ref<EventParameterTable> parameters = New<EventParameterTable>();
    parameters->Add(EventText("kills"), Box<int32_t>::New(3));
    EXPECT_EQ(1, Analytics::CustomEvent(EventText("LevelWon"), parameters));
    EXPECT_EQ(1, Analytics::CustomEvent(EventText("Opened"), Ref<EventParameterTable>()));
    EXPECT_TRUE(HeldSince(mark).empty());

    Ref<CustomEventData> event = New<CustomEventData>(EventText("Custom"));
    Ref<TarvoAnalyticsHandler> handler = New<TarvoAnalyticsHandler>();
    EXPECT_EQ(0, handler->m_Ptr);
    EXPECT_EQ(1, handler->SendCustomEvent(event));
    EXPECT_EQ("System.NullReferenceException: customEventName is null", RaisedBy([&] { handler->SendCustomEventName(Ref<String>()); }));
    event->Dispose();
    EXPECT_EQ(0, event->m_Ptr);
    EXPECT_EQ("System.NullReferenceException: UserCustomEvent has already been destroyed", RaisedBy([&] { event->AddBool(EventText("won"), true); }));
    EXPECT_EQ("System.NullReferenceException: UserCustomEvent is null", RaisedBy([&] { handler->SendCustomEvent(event); }));
}
