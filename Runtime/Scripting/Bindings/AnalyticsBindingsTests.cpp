// The analytics calls without an analytics manager, through the script
// API: nothing is sent (every send answers 1, not initialised) but the
// event is built, so a repeated key is refused and a destroyed event or a
// null name raises its null-reference error.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Scripting/Bindings/AnalyticsBindings.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Analytics/Analytics.h"

namespace
{
    using namespace TarvoEngine::Analytics;
    typedef Dictionary<Ref<String>, Ref<ScriptObject>> EventParameterTable;

    Ref<String> EventText(const char* text) { return String::NewFromUTF8(text); }

    TEST(AnalyticsBindings, WithoutAnAnalyticsManagerEventsAreBuiltButNeverSent)
    {
        RegisterAnalyticsBindings();
        ScriptFrameScope frame;
        Ref<EventParameterTable> parameters = New<EventParameterTable>();
        parameters->Add(EventText("kills"), Box<int32_t>::New(3));
        parameters->Add(EventText("name"), EventText("Level1"));
        EXPECT_EQ(1, Analytics::CustomEvent(EventText("LevelWon"), parameters));
        EXPECT_EQ(1, Analytics::CustomEvent(EventText("Opened"), Ref<EventParameterTable>()));

        Ref<CustomEventData> event = New<CustomEventData>(EventText("Custom"));
        EXPECT_TRUE(event->AddInt32(EventText("xp"), 10));
        EXPECT_FALSE(event->AddString(EventText("xp"), EventText("again")));
        Ref<TarvoAnalyticsHandler> handler = New<TarvoAnalyticsHandler>();
        EXPECT_EQ(0, handler->m_Ptr);
        EXPECT_EQ(1, handler->SendCustomEvent(event));
        EXPECT_EQ("System.NullReferenceException: customEventName is null", RaisedBy([&] { handler->SendCustomEventName(Ref<String>()); }));
        event->Dispose();
        EXPECT_EQ(0, event->m_Ptr);
        EXPECT_EQ("System.NullReferenceException: UserCustomEvent has already been destroyed", RaisedBy([&] { event->AddBool(EventText("won"), true); }));
        EXPECT_EQ("System.NullReferenceException: UserCustomEvent is null", RaisedBy([&] { handler->SendCustomEvent(event); }));
    }
}
