/*
 * Runs the JSON reader and writer over tables of inputs and expected texts. Values that were read
 * are flattened by DescribeJson into a compact text that names each number's type, so a single
 * string comparison covers kind, value, nesting and order. Values to be written are built by hand
 * from script collections and boxed values and compared with the exact JSON. The last test joins
 * both directions, writing an object, reading it back and comparing the two descriptions.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Collections/NonGenericCollections.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Json/JsonText.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace
{
    using TarvoEngine::JsonText;
    // The container types DescribeJson recognises. They must match what the reader builds, or a
    // list or object that was read would be described as <other>.
    typedef Dictionary<Ref<String>, Ref<ScriptObject>> JsonObject;
    typedef List<Ref<ScriptObject>> JsonArray;

    Ref<String> JsonUTF8(const char* text) { return String::NewFromUTF8(text); }

    // A read value as text: none, long:1, double:2.5, true, "text" (UTF-8),
    // [element,...] and {key=value,...} in enumeration order.
    std::string DescribeJson(const Ref<ScriptObject>& value)
    {
        // Must come first, because the type lookup further down takes the class from the object
        // itself.
        if (value.IsNull())
            return "none";
        if (Ref<String> text = As<String>(value))
            return "\"" + std::string(text->ToUTF8().c_str()) + "\"";
        if (Ref<JsonArray> list = As<JsonArray>(value))
        {
            // The opening bracket makes the size 1, so a size above 1 means an element is already
            // there and a comma is due. Two longs grow it from "[" to "[long:1" to
            // "[long:1,long:2".
            std::string out = "[";
            for (const Ref<ScriptObject>& element : list)
                out += (out.size() > 1 ? "," : "") + DescribeJson(element);
            return out + "]";
        }
        if (Ref<JsonObject> object = As<JsonObject>(value))
        {
            // Same comma rule as for lists. Even an entry with an empty key adds its equals sign,
            // so the size still grows past 1.
            std::string out = "{";
            for (const KeyValuePair<Ref<String>, Ref<ScriptObject>>& entry : object)
                out += (out.size() > 1 ? "," : "") + std::string(entry.key->ToUTF8().c_str()) + "=" + DescribeJson(entry.value);
            return out + "}";
        }
        // Boolean, 64-bit integer and double are the boxed kinds with a text of their own. A boxed
        // int32_t gives <other>, so a reader that returned one could not pass for a long.
        switch (ScriptLookup::GetTypeCode(value.GetObject()->GetClass()))
        {
            case kElementTypeBoolean: return Unbox<bool>(value) ? "true" : "false";
            case kElementTypeI8: return "long:" + std::to_string(Unbox<int64_t>(value));
            case kElementTypeR8:
            {
                // The longest result is 31 characters, 7 for the prefix and up to 24 for the
                // number, plus the ending zero. Seventeen significant digits keep any two
                // different finite doubles apart.
                char text[40];
                snprintf(text, sizeof(text), "double:%.17g", Unbox<double>(value));
                return text;
            }
            default: return "<other>";
        }
    }

    class JsonTextTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureEngineScriptRegistry(); }

        // A member of the fixture, so it is constructed before SetUp runs and lasts until the test
        // body has finished.
        ScriptFrameScope m_Frame;
    };

    TEST_F(JsonTextTest, ReadsValuesAndGivesNoValueOrAPartOfMalformedText)
    {
        // The raw literals pass backslashes to the reader unchanged. Several rows fix lenient
        // behaviour: a repeated key keeps its first place but takes the last value, a comma before
        // the closing brace is accepted, and an unknown escape such as \q vanishes together with
        // its letter.
        const struct
        {
            const char* text;
            const char* expected;
        } cases[] = {
            { R"({"a": 1, "b": [true, null, 2.5]})", "{a=long:1,b=[true,none,double:2.5]}" },
            { "  -42 ", "long:-42" },
            // Without a full stop a number is a long, so an exponent does not parse.
            { "1e3", "long:0" },
            { "1.0e3", "double:1000" },
            { "12ab", "long:0" },
            { "false", "false" },
            { "null", "none" },
            { "nothing", "none" },
            { R"({"a" 1})", "none" },
            { R"({"a":1,"b":2,"a":3})", "{a=long:3,b=long:2}" },
            { R"({"a":{"b":[]},})", "{a={b=[]}}" },
            { R"({"a":1)", "none" },
            { "[1,2", "none" },
            { R"(["a",[)", "none" },
            // A colon where an element belongs ends the array.
            { "[:]", "none" },
            { "[1,:2]", "none" },
            { R"("q\"b\\s\/e")", R"("q"b\s/e")" },
            { R"("\b\f\n\r\t")", "\"\b\f\n\r\t\"" },
            { R"("a\qb")", R"("ab")" },
            { R"("ab\)", R"("ab")" },
            { R"("open)", R"("open")" },
            { R"("x\u0041\u00e9y")", "\"xA\xC3\xA9y\"" },
            { R"("x\u00E9")", "\"x\xC3\xA9\"" },
            // An escape that cannot be completed ends the string there.
            { R"("x\u12)", R"("x")" },
            { R"("x\u12g4yz")", R"("x")" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, DescribeJson(JsonText::Deserialize(JsonUTF8(c.text)))) << c.text;
        // Kept out of the table, since JsonUTF8 makes a string for each row and could not give a
        // null reference.
        EXPECT_TRUE(JsonText::Deserialize(Ref<String>()).IsNull());
    }

    TEST_F(JsonTextTest, WritesEachKindOfValue)
    {
        Ref<JsonArray> list = New<JsonArray>();
        list->Add(Box<int32_t>::New(1));
        list->Add(JsonUTF8("x"));
        list->Add(Ref<ScriptObject>());
        // Added with "z" before "a", so the expected text shows that keys are not sorted.
        Ref<JsonObject> object = New<JsonObject>();
        object->Add(JsonUTF8("z"), Box<bool>::New(false));
        object->Add(JsonUTF8("a"), New<JsonArray>());
        // A plain int32_t array holds bare numbers instead of objects, which exercises the
        // writer's boxing of single elements.
        Ref<Array<int32_t>> numbers = Array<int32_t>::New(2);
        (*numbers)[0] = 4;
        (*numbers)[1] = -5;
        // The non-generic collections reach the writer through IDictionary and IList. The integer
        // key 7 must come out as the quoted text "7".
        Ref<Hashtable> table = New<Hashtable>();
        table->Add(Box<int32_t>::New(7), JsonUTF8("seven"));
        Ref<ArrayList> arrayList = New<ArrayList>();
        arrayList->Add(Box<double>::New(0.5));

        // The float 0.1f would read 0.10000000149011612 if widened to a double first, so "0.1"
        // shows that it is formatted as a float. The largest uint64_t does not fit in a signed
        // 64-bit integer. The slash stays bare, while the code 7f is escaped although it is ASCII.
        const struct
        {
            Ref<ScriptObject> value;
            const char* expected;
        } cases[] = {
            { Ref<ScriptObject>(), "null" },
            { JsonUTF8("a\"b\\c/d\b\f\n\r\t~"), R"("a\"b\\c/d\b\f\n\r\t~")" },
            { JsonUTF8("\x0b\x7f\xC3\xA9\xE2\x82\xAC"), R"("\u000b\u007f\u00e9\u20ac")" },
            { Box<bool>::New(true), "true" },
            { list, R"([1,"x",null])" },
            { object, R"({"z":false,"a":[]})" },
            { numbers, "[4,-5]" },
            { table, R"({"7":"seven"})" },
            { arrayList, "[0.5]" },
            { Box<char16_t>::New(u'\n'), R"("\n")" },
            { Box<float>::New(0.1f), "0.1" },
            { Box<float>::New(16777216.0f), "16777216" },
            { Box<double>::New(0.1), "0.1" },
            { Box<double>::New(1.0 / 3.0), "0.3333333333333333" },
            { Box<int8_t>::New(-3), "-3" },
            { Box<uint8_t>::New(200), "200" },
            { Box<int16_t>::New(-300), "-300" },
            { Box<uint16_t>::New(60000), "60000" },
            { Box<int32_t>::New(-7), "-7" },
            { Box<uint32_t>::New(4000000000u), "4000000000" },
            { Box<int64_t>::New(-5000000000), "-5000000000" },
            { Box<uint64_t>::New(18446744073709551615ull), "18446744073709551615" },
            // Anything else is its text, as a string.
            { Box<TarvoEngine::HideFlags>::New(TarvoEngine::HideFlags::DontSave), R"("DontSave")" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, std::string(JsonText::Serialize(c.value)->ToUTF8().c_str())) << c.expected;
    }

    TEST_F(JsonTextTest, ReadingWhatWasWrittenGivesTheSameValues)
    {
        // The source values are of kinds the reader also returns, since the original object is
        // described too. An int32_t here would be <other> on one side and a long on the other.
        Ref<JsonArray> list = New<JsonArray>();
        list->Add(Box<bool>::New(true));
        list->Add(Ref<ScriptObject>());
        // The fraction matters: its full stop makes the text read back as a double.
        list->Add(Box<double>::New(-0.125));
        Ref<JsonObject> object = New<JsonObject>();
        object->Add(JsonUTF8("text"), JsonUTF8("tab\t \"q\" \\ / \x0b \xC3\xA9 \xE2\x82\xAC"));
        // This is -(2^53 + 1), which a double cannot hold exactly, so the test fails if the number
        // passes through a double on its way out or back.
        object->Add(JsonUTF8("whole"), Box<int64_t>::New(-9007199254740993));
        object->Add(JsonUTF8("list"), list);
        object->Add(JsonUTF8("empty"), New<JsonObject>());
        const Ref<String> written = JsonText::Serialize(object);
        EXPECT_EQ(DescribeJson(object), DescribeJson(JsonText::Deserialize(written))) << written->ToUTF8().c_str();
    }
}
