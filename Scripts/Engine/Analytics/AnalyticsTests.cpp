/*
 * Checks CustomEvent from end to end against the recorders: the refusal of bad names, both ways of
 * sending, the kind chosen for each value and the failure on an unsupported one. Every test starts
 * from an empty record and no handler, set up by the fixture.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Analytics/AnalyticsTestSupport.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace AnalyticsApiTests
{
    using namespace AnalyticsTests;
    using TarvoEngine::Analytics::Analytics;
    typedef Dictionary<Ref<String>, Ref<ScriptObject>> Parameters;

    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

    class AnalyticsEventTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            EnsureAnalyticsRecorders();
        }

        // As a member it is constructed before SetUp and destroyed after the test body, so it
        // spans the whole test.
        ScriptFrameScope m_Frame;
    };

    TEST_F(AnalyticsEventTest, ANullOrEmptyNameIsRefusedBeforeAnythingNativeRuns)
    {
        // The cast lets both elements deduce as const char*; a bare nullptr would have another
        // type and the list would not compile.
        for (const char* name : { static_cast<const char*>(nullptr), "" })
        {
            EXPECT_THROW(Analytics::CustomEvent(name == nullptr ? Ref<String>() : Text(name), New<Parameters>()), ArgumentException*);
            EXPECT_EQ(0, Recorded().nativeCalls);
        }
    }

    TEST_F(AnalyticsEventTest, NoParametersSendTheNameAloneAndWithoutAnalyticsNothingIsSent)
    {
        EXPECT_EQ(0, Analytics::CustomEvent(Text("Opened"), Ref<Parameters>()));
        ASSERT_EQ(1u, Recorded().sent.size());
        EXPECT_EQ("Opened", Recorded().sent[0].name);
        EXPECT_TRUE(Recorded().sent[0].nameOnly);

        Recorded().available = false;
        // The first call left a handler with a non-zero pointer. It must be dropped for the
        // changed flag to take effect.
        Analytics::s_Handler = Ref<TarvoAnalyticsHandler>();
        // The empty dictionary goes through SendCustomEvent, the null one on the next line through
        // SendCustomEventName; both report 1.
        EXPECT_EQ(1, Analytics::CustomEvent(Text("Closed"), New<Parameters>()));
        EXPECT_EQ(1, Analytics::CustomEvent(Text("Closed"), Ref<Parameters>()));
        EXPECT_EQ(1u, Recorded().sent.size());
    }

    TEST_F(AnalyticsEventTest, EachValueIsAddedByItsKindInEnumerationOrder)
    {
        Ref<Parameters> parameters = New<Parameters>();
        parameters->Add(Text("none"), Ref<ScriptObject>());
        parameters->Add(Text("text"), Text("hi"));
        parameters->Add(Text("char"), Box<char16_t>::New(u'A'));
        parameters->Add(Text("sbyte"), Box<int8_t>::New(-3));
        parameters->Add(Text("byte"), Box<uint8_t>::New(200));
        parameters->Add(Text("short"), Box<int16_t>::New(-300));
        parameters->Add(Text("ushort"), Box<uint16_t>::New(60000));
        parameters->Add(Text("int"), Box<int32_t>::New(-7));
        // Above the int32_t maximum of 2147483647, so a signed add would show a negative number.
        // The ulong entry, one above the int64_t maximum, does the same for 64 bits.
        parameters->Add(Text("uint"), Box<uint32_t>::New(4000000000u));
        parameters->Add(Text("long"), Box<int64_t>::New(-5000000000));
        parameters->Add(Text("ulong"), Box<uint64_t>::New(9223372036854775808ull));
        parameters->Add(Text("flag"), Box<bool>::New(true));
        // Expected as the double nearest 0.1, which proves the seven-digit route; a direct cast
        // would show 0.10000000149011612.
        parameters->Add(Text("single"), Box<float>::New(0.1f));
        parameters->Add(Text("double"), Box<double>::New(0.25));
        parameters->Add(Text("kind"), Box<TarvoEngine::HideFlags>::New(TarvoEngine::HideFlags::DontSave));

        EXPECT_EQ(0, Analytics::CustomEvent(Text("Round"), parameters));
        ASSERT_EQ(1u, Recorded().sent.size());
        const std::vector<std::string> expected = { "none=string:null", "text=string:hi", "char=uint:65", "sbyte=int:-3", "byte=uint:200",
            "short=int:-300", "ushort=uint:60000", "int=int:-7", "uint=uint:4000000000", "long=int:-5000000000",
            "ulong=uint:9223372036854775808", "flag=bool:1", "single=double:0.10000000000000001", "double=double:0.25", "kind=string:DontSave" };
        EXPECT_EQ(expected, Recorded().sent[0].parameters);
        EXPECT_FALSE(Recorded().sent[0].nameOnly);
    }

    TEST_F(AnalyticsEventTest, AValueOfAnotherKindRaisesAndSendsNothing)
    {
        Ref<Parameters> parameters = New<Parameters>();
        // Placed first so that one add succeeds before the list raises, which shows that a partly
        // filled event is not sent.
        parameters->Add(Text("count"), Box<int32_t>::New(1));
        parameters->Add(Text("list"), New<List<int32_t>>());
        EXPECT_THROW(Analytics::CustomEvent(Text("Round"), parameters), ArgumentException*);
        EXPECT_TRUE(Recorded().sent.empty());
    }
}
