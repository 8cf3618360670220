/*
 * Tests the JSON tree writer and reader against literal JSON text, against each other and, for
 * printing, against the library's own writer. Most tests pass one field called "v" through the
 * small helpers below, which build a fresh writer or reader per call, so no state carries over
 * between checks. Reads start from a value that differs from the expected result wherever a field
 * that is left alone must be told from one that is converted. Tables of cases hold the
 * conversions, parse errors and refusals, and the failing text is usually added to the message.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/Json/JsonDocument.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Tests/Support/LogSink.h"
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
    // The copy is built from pointer and size, so a comparison covers the whole printed text and
    // would not stop at a NUL byte inside it.
    std::string Print(const JsonTreeWriter& writer, uint32_t mode = 0)
    {
        core::string text(kMemTempAlloc);
        writer.OutputToString(text, mode);
        return std::string(text.c_str(), text.size());
    }

    // One field "v" written alone.
    template<class T>
    std::string WriteOne(T value, uint32_t metaFlags = 0)
    {
        // The value is a parameter of its own, so temporaries such as 0.1f can be passed although
        // transfers take a non-const reference. The options are 0, which leaves the meta flags as
        // the only thing that changes the output.
        JsonTreeWriter writer(0);
        writer.Transfer(value, "v", metaFlags);
        return Print(writer);
    }

    // A reader of the whole NUL-terminated text.
    JsonTreeReader Reading(const char* text, uint32_t options, MemoryLabel arrayLabel = kMemTempAlloc)
    {
        // The reader cannot be copied. Returning it works because the object is built directly in
        // the caller's variable, which needs this to stay a single return of a temporary. As
        // strlen ends at the first NUL, tests of embedded NUL bytes build their reader by hand.
        return JsonTreeReader(text, strlen(text), options, arrayLabel);
    }

    // One field "v" read from the text into a value that starts as start.
    template<class T>
    T ReadOne(const char* text, T start, uint32_t metaFlags = 0)
    {
        // When the member is absent or refused the start value comes back unchanged, so a caller
        // can tell "not read" from "converted to 0" by passing a start value that the text cannot
        // produce.
        JsonTreeReader reader = Reading(text, 0);
        reader.Transfer(start, "v", metaFlags);
        return start;
    }

    TEST(JsonTree, WriterPrintsTheTreeCompactOrPretty)
    {
        JsonTreeWriter empty(0);
        // The writer's root is an object from construction on, so the print is valid JSON before
        // any field has been transferred.
        EXPECT_EQ(Print(empty), "{}");
        EXPECT_EQ(Print(empty, kJsonOutputPretty), "{}");

        JsonTreeWriter one(0);
        int32_t value = 1;
        one.Transfer(value, "a");
        EXPECT_EQ(Print(one), "{\"a\":1}");
        EXPECT_EQ(Print(one, kJsonOutputPretty), "{\n    \"a\": 1\n}");

        JsonTreeWriter nested(0);
        dynamic_array<int32_t> list(kMemTempAlloc);
        list.push_back(1);
        list.push_back(2);
        dynamic_array<int32_t> none(kMemTempAlloc);
        // The string holds a comma, a brace, a quote and a bracket. The pretty layout works on
        // printed text, so it must neither break lines at these characters nor take the escaped
        // quote for the end of the string.
        core::string text("a,{\"]");
        nested.Transfer(list, "list");
        nested.Transfer(none, "none");
        nested.Transfer(text, "text");
        EXPECT_EQ(Print(nested, kJsonOutputPretty), "{\n    \"list\": [\n        1,\n        2\n    ],\n    \"none\": [],\n    \"text\": \"a,{\\\"]\"\n}");

        // Floats are widened, printed in the shortest form that reads back.
        EXPECT_EQ(WriteOne(0.1f), "{\"v\":0.10000000149011612}");
        // A whole floating-point value keeps its ".0", which marks the number as a double for
        // whoever parses it.
        EXPECT_EQ(WriteOne(0.0), "{\"v\":0.0}");
        EXPECT_EQ(WriteOne(uint8_t(1)), "{\"v\":1}");
        EXPECT_EQ(WriteOne(uint8_t(1), kMetaToggle), "{\"v\":true}");
        // The digits follow the bytes in memory, lowest address first. On a little-endian machine
        // the value 1 therefore starts with 01 instead of ending with it.
        EXPECT_EQ(WriteOne(uint64_t(1), kJsonMetaHex64), "{\"v\":\"0100000000000000\"}");
        EXPECT_EQ(WriteOne(int64_t(-2)), "{\"v\":-2}");
        EXPECT_EQ(WriteOne(core::string("a\"b")), "{\"v\":\"a\\\"b\"}");
        EXPECT_EQ(WriteOne(std::numeric_limits<float>::infinity()), "{\"v\":Infinity}");
    }

    // The printer writes into the caller's string and grows it itself: the
    // text must be the library's own print of the tree, whatever the string
    // held before, across many regrowths and tokens longer than the string.
    TEST(JsonTree, PrintedTextIsTheLibrarysPrintWhateverTheStringHeld)
    {
        // All 300 rounds reuse the same two names. The writer appends without looking for an
        // existing member, so the root ends up with 600 members before "control" is added, in
        // arrays of 0 to 6 elements and doubles with long fractions.
        JsonTreeWriter writer(0);
        for (int i = 0; i < 300; ++i)
        {
            dynamic_array<int32_t> values(kMemTempAlloc);
            for (int v = 0; v < i % 7; ++v)
                values.push_back(i * v - 50);
            double number = i / 7.0;
            writer.Transfer(values, "values");
            writer.Transfer(number, "number");
        }
        // Escaped to six characters each: reserves far past twice the text.
        core::string control(kMemTempAlloc);
        control.resize(5000, '\x01');
        writer.Transfer(control, "control");

        // The reference uses the same encodings and the same number flag as the printer, and only
        // the output stream differs. A mismatch therefore points at the stream and not at the
        // formatting.
        rapidjson::StringBuffer expected;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<char>, rapidjson::UTF8<char>, rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag> library(expected);
        writer.GetDocument().Accept(library);
        const std::string reference(expected.GetString(), expected.GetSize());

        const char outside[] = "borrowed characters";
        // Three starting states are covered: a short text, a string already three times larger
        // than the result, which must be cut down, and one that refers to characters it does not
        // own, which must not be written to.
        core::string held[3] = { core::string("inline", kMemTempAlloc), core::string(kMemTempAlloc), core::string(kMemTempAlloc) };
        held[1].resize(reference.size() * 3, 'x');
        held[2].assign_external(outside, sizeof(outside) - 1);
        for (core::string& out : held)
        {
            writer.OutputToString(out);
            // A wrong size ends the test here, before the contents are compared.
            ASSERT_EQ(out.size(), reference.size());
            // Equal lengths show that the terminator sits right behind the last character and that
            // no unwritten NUL is left inside the text.
            EXPECT_EQ(strlen(out.c_str()), reference.size());
            // Comparing inside a truth check keeps a failure from printing both texts, which run
            // to tens of thousands of characters.
            EXPECT_TRUE(std::string(out.c_str(), out.size()) == reference);
        }
        EXPECT_STREQ(outside, "borrowed characters");
    }

    TEST(JsonTree, FloatsRoundTripExactlyAndNaNSurvives)
    {
        // Besides two fractions without an exact binary form, the list holds the lowest finite
        // float, the smallest normal one and a NaN. NaN is unequal to itself, so it needs the
        // separate check in the loop.
        const float values[] = { 0.1f, 1.0f / 3.0f, -3.4028235e38f, 1.17549435e-38f, std::nanf("") };
        for (float value : values)
        {
            const std::string text = WriteOne(value);
            const float read = ReadOne(text.c_str(), 5.0f);
            if (std::isnan(value))
                EXPECT_TRUE(std::isnan(read)) << text;
            else
                EXPECT_EQ(read, value) << text;
        }
        // A zero significand far below the normal range is still zero.
        EXPECT_EQ(ReadOne("{\"v\": 0e-322}", 5.0), 0.0);
        // This is the smallest positive double, a subnormal. The line for 1e-400 goes below it and
        // yields 0, while 1e400 is a parse error and leaves the start value.
        EXPECT_EQ(ReadOne("{\"v\": 4.9e-324}", 5.0), 4.9e-324);
        EXPECT_EQ(ReadOne("{\"v\": -Infinity}", 5.0), -std::numeric_limits<double>::infinity());
        EXPECT_EQ(ReadOne("{\"v\": 1e-400}", 5.0), 0.0);
        EXPECT_EQ(ReadOne("{\"v\": 1e400}", 5.0), 5.0) << "too large for a double: refused";
        // This value is the double right after 0.3, so a parser that is off by a single rounding
        // step fails here.
        EXPECT_EQ(ReadOne("{\"v\": 0.30000000000000004}", 5.0), 0.30000000000000004);
    }

    TEST(JsonTree, ScalarMembersOfEveryKindAreConverted)
    {
        struct IntCase
        {
            const char* text;
            int32_t expected;
        };
        // 3000000000 keeps its 32 bits and becomes 3000000000 - 4294967296 = -1294967296. The
        // fractional and huge rows match a clamp to 0..4294967295 whose bits are then taken as
        // signed: -2.5 gives 0, 7.9 gives 7 and 1e20 gives -1. Text is read up to its first
        // character that is not part of a number.
        const IntCase ints[] = {
            { "{\"v\": 42}", 42 },
            { "{\"v\": 3000000000}", -1294967296 },
            { "{\"v\": -2.5}", 0 },
            { "{\"v\": 7.9}", 7 },
            { "{\"v\": 1e20}", -1 },
            { "{\"v\": \"42abc\"}", 42 },
            { "{\"v\": \" -12\"}", -12 },
            { "{\"v\": \"abc\"}", 0 },
            { "{\"v\": true}", 0 },
            { "{\"v\": null}", 0 },
            { "{\"v\": [1]}", 0 },
        };
        // 99 is not expected in any row, so a result of 0 proves that the member was converted and
        // not skipped.
        for (const IntCase& c : ints)
            EXPECT_EQ(ReadOne(c.text, int32_t(99)), c.expected) << c.text;
        // For an unsigned target a negative number becomes 0 and does not wrap around, while
        // 4294967295, the largest value, passes unchanged.
        EXPECT_EQ(ReadOne("{\"v\": -1}", uint32_t(99)), 0u);
        EXPECT_EQ(ReadOne("{\"v\": 4294967295}", uint32_t(99)), 4294967295u);
        // The narrower type keeps the low 16 bits: 70000 - 65536 = 4464.
        EXPECT_EQ(ReadOne("{\"v\": 70000}", int16_t(9)), int16_t(70000 - 65536));
        EXPECT_EQ(ReadOne("{\"v\": true}", uint8_t(9), kMetaToggle), 1);
        // Without the toggle flag true is just a member of an unexpected kind and gives 0. The
        // start value 9 shows that the byte really was written.
        EXPECT_EQ(ReadOne("{\"v\": true}", uint8_t(9)), 0);

        struct StringCase
        {
            const char* text;
            const char* expected;
        };
        const StringCase strings[] = {
            { "{\"v\": \"x\\u00e9\"}", "x\xc3\xa9" },
            { "{\"v\": 12}", "12" },
            { "{\"v\": -12}", "-12" },
            { "{\"v\": 1.5}", "1.500000" },
            { "{\"v\": 18446744073709551615}", "18446744073709551615" },
            { "{\"v\": false}", "false" },
            { "{\"v\": null}", "" },
            { "{\"v\": {}}", "" },
        };
        for (const StringCase& c : strings)
            EXPECT_STREQ(ReadOne(c.text, core::string("old")).c_str(), c.expected) << c.text;

        // Each flag starts as the opposite of what is expected. "TRUE" counts whatever its case,
        // "yes" does not, and any fraction other than zero, here 0.5, is true.
        EXPECT_TRUE(ReadOne("{\"v\": \"TRUE\"}", false));
        EXPECT_FALSE(ReadOne("{\"v\": \"yes\"}", true));
        EXPECT_TRUE(ReadOne("{\"v\": 0.5}", false));
        EXPECT_FALSE(ReadOne("{\"v\": {}}", true));
        // The exponent in a quoted number is not applied, so "-1.25e9" reads as -1.25.
        EXPECT_EQ(ReadOne("{\"v\": \"-1.25e9\"}", 0.0f), -1.25f);
        // A quoted number goes through float precision even for a double: the result is
        // 0.10000000149011612 and not 0.1.
        EXPECT_EQ(ReadOne("{\"v\": \"0.1\"}", 0.0), double(0.1f));
        EXPECT_EQ(ReadOne("{\"v\": []}", 3.0f), 0.0f);

        // 64-bit integers: a flagged member needs 16 hexadecimal characters,
        // an unflagged one an integer number; anything else leaves the value.
        EXPECT_EQ(ReadOne("{\"v\": \"0100000000000000\"}", uint64_t(7), kJsonMetaHex64), 1u);
        // Both letter cases are accepted, and sixteen F digits set all 64 bits, which is -1 for a
        // signed integer.
        EXPECT_EQ(ReadOne("{\"v\": \"FFffFFffFFffFFff\"}", int64_t(7), kJsonMetaHex64), -1);
        EXPECT_EQ(ReadOne("{\"v\": \"01\"}", uint64_t(7), kJsonMetaHex64), 7u);
        EXPECT_EQ(ReadOne("{\"v\": \"01000000000000zz\"}", uint64_t(7), kJsonMetaHex64), 7u);
        EXPECT_EQ(ReadOne("{\"v\": 1}", uint64_t(7), kJsonMetaHex64), 7u);
        EXPECT_EQ(ReadOne("{\"v\": -5}", int64_t(7)), -5);
        // 2 to the power of 63 is one more than a signed 64-bit integer can hold, so this passes
        // only if the unsigned value is read as such.
        EXPECT_EQ(ReadOne("{\"v\": 9223372036854775808}", uint64_t(7)), 9223372036854775808u);
        EXPECT_EQ(ReadOne("{\"v\": 1.5}", int64_t(7)), 7);
        EXPECT_EQ(ReadOne("{\"v\": \"5\"}", int64_t(7)), 7);
    }

    TEST(JsonTree, AbsentMembersAndMalformedTextLeaveValues)
    {
        // The first three texts parse but have no member "v", two of them because the root is not
        // an object. The others break strict JSON: a trailing comma, text after the root, a
        // comment, and no value at all. Both groups must look the same to a field read.
        const char* const texts[] = { "{\"other\": 1}", "[1, 2]", "1", "{\"v\": 1,}", "{\"v\": 1} x", "{\"v\": 1 // c\n}", "" };
        for (const char* text : texts)
        {
            JsonTreeReader reader = Reading(text, 0);
            int32_t value = 99;
            reader.Transfer(value, "v");
            EXPECT_EQ(value, 99) << text;
            EXPECT_FALSE(reader.DidReadLastProperty()) << text;
        }
        JsonTreeReader good = Reading("{\"v\": 1}", 0);
        EXPECT_FALSE(good.HasParseError());
        JsonTreeReader bad = Reading("{\"v\": 1,}", 0);
        EXPECT_TRUE(bad.HasParseError());
        // Offset 8 is the closing brace in {"v": 1,}, the place where the comma promised another
        // member name.
        EXPECT_EQ(bad.GetParseErrorOffset(), 8u);
        EXPECT_STRNE(bad.GetParseErrorMessage(), "");

        // Nesting depth in the text is not recursion depth in the parser.
        std::string deep(200000, '[');
        // None of the 200000 brackets is closed, so an error is certain. What matters is that the
        // parser gets there without using a stack frame per bracket.
        JsonTreeReader nested(deep.c_str(), deep.size(), 0);
        EXPECT_TRUE(nested.HasParseError());
    }

    TEST(JsonTree, TheTextIsReadToItsLengthAndANulByteIsAnError)
    {
        struct Case
        {
            std::string text;
            // The bytes read, the rest of the text lying beyond them.
            size_t length;
            // -1 for a clean parse.
            int64_t errorOffset;
            // Tells the message about a NUL byte from the library's own syntax errors.
            bool errorIsNul;
        };
        using namespace std::string_literals;
        // The s suffix keeps the bytes after an embedded NUL, which a plain literal turned into a
        // string would lose. {"v": 1} takes offsets 0 to 7, so whatever follows it directly is
        // reported at 8. In the second and the last row the length ends at 8, and the extra bytes
        // behind it must not matter.
        const Case cases[] = {
            { "{\"v\": 1} \n\t "s, 12, -1, false },
            { "{\"v\": 1}{\"v\": 2}"s, 8, -1, false },
            { "{\"v\": 1} x"s, 10, 9, false },
            { "{\"v\": 1}\0x"s, 10, 8, true },
            { "{\"v\": 1}  \0"s, 11, 10, true },
            { "{\"v\": 1}\0{\"v\": 2}"s, 17, 8, true },
            { "{\"v\": \"a\0b\"}"s, 12, 8, true },
            { "{\"v\": [1,\0 2]}"s, 14, 9, true },
            { "{\"v\": 1}\0"s, 8, -1, false },
        };
        for (const Case& c : cases)
        {
            // Both ways of parsing must agree on values, errors and offsets.
            for (const bool inSitu : { false, true })
            {
                SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << (inSitu ? " in situ" : " copied"));
                // Parsing in place changes the buffer, so each run gets a new one, declared before
                // the reader because it must outlive it. It holds exactly the text's bytes with no
                // terminator added, so a reader that relied on one would run off the end in the
                // first row.
                std::vector<char> buffer(c.text.begin(), c.text.end());
                JsonTreeReader reader(buffer.data(), c.length, 0, kMemTempAlloc, inSitu);
                int32_t value = 99;
                reader.Transfer(value, "v");
                EXPECT_EQ(c.errorOffset >= 0, reader.HasParseError());
                if (c.errorOffset < 0)
                {
                    EXPECT_EQ(1, value);
                    continue;
                }
                // Even where a complete object stands before the error, none of it may be
                // delivered.
                EXPECT_EQ(99, value);
                EXPECT_EQ(size_t(c.errorOffset), reader.GetParseErrorOffset());
                EXPECT_EQ(c.errorIsNul, std::string(reader.GetParseErrorMessage()) == "The text holds a NUL byte.") << reader.GetParseErrorMessage();
            }
        }
    }

    TEST(JsonTree, InSituParsingReadsTheBufferItselfAndOtherwiseACopy)
    {
        char buffer[] = "{\"v\": \"text\", \"n\": 3}";
        // sizeof counts the literal's terminator, and passing that too would turn it into a NUL
        // byte error.
        JsonTreeReader reader(buffer, sizeof(buffer) - 1, 0, kMemTempAlloc, true);
        core::string text;
        int32_t number = 0;
        reader.Transfer(text, "v");
        reader.Transfer(number, "n");
        EXPECT_STREQ(text.c_str(), "text");
        EXPECT_EQ(number, 3);

        // Without the flag the reader keeps a copy of its own: the caller's
        // text is left as it was and may change before the fields are read.
        std::string kept = "{\"v\": \"a\\\"b\", \"n\": -2.5, \"k\": \"12\"}";
        const std::string original = kept;
        JsonTreeReader copying(kept.c_str(), kept.size(), 0);
        // Parsing must not have decoded the escaped quote inside the caller's text.
        EXPECT_EQ(kept, original);
        // The new characters have the same length and take the place of the old ones, so a reader
        // that still pointed into this string would now find only x where its values should be.
        kept.assign(kept.size(), 'x');
        double fraction = 0;
        int32_t parsed = 0;
        copying.Transfer(text, "v");
        copying.Transfer(fraction, "n");
        copying.Transfer(parsed, "k");
        EXPECT_STREQ(text.c_str(), "a\"b");
        EXPECT_EQ(fraction, -2.5);
        EXPECT_EQ(parsed, 12);
    }

    TEST(JsonTree, ArraysAreJsonArraysAndRefuseOtherNodes)
    {
        dynamic_array<int32_t> written(kMemTempAlloc);
        written.push_back(1);
        written.push_back(-2);
        EXPECT_EQ(WriteOne(written), "{\"v\":[1,-2]}");
        // The same array format holds for a standard vector and for elements that are strings.
        std::vector<core::string> names{ core::string("a"), core::string("b") };
        EXPECT_EQ(WriteOne(names), "{\"v\":[\"a\",\"b\"]}");

        struct ArrayCase
        {
            const char* text;
            std::vector<int32_t> expected;
            bool logs;
        };
        // Elements follow the scalar conversions, so "5" gives 5 and null gives 0. A null array
        // empties the container, an object or a number is refused with an error and keeps 7, 8, 9,
        // and an absent member keeps them without an error.
        const ArrayCase cases[] = {
            { "{\"v\": [4, \"5\", null]}", { 4, 5, 0 }, false },
            { "{\"v\": []}", {}, false },
            { "{\"v\": null}", {}, false },
            { "{\"v\": {}}", { 7, 8, 9 }, true },
            { "{\"v\": 1}", { 7, 8, 9 }, true },
            { "{}", { 7, 8, 9 }, false },
        };
        for (const ArrayCase& c : cases)
        {
            // The capture is made anew for each case and before the read, so an error logged by an
            // earlier case cannot satisfy this one.
            LogCapture capture;
            dynamic_array<int32_t> array(kMemTempAlloc);
            for (int32_t v : { 7, 8, 9 })
                array.push_back(v);
            JsonTreeReader reader = Reading(c.text, 0);
            reader.Transfer(array, "v");
            EXPECT_EQ(std::vector<int32_t>(array.begin(), array.end()), c.expected) << c.text;
            if (c.logs)
            {
                EXPECT_TRUE(capture.ExpectMessage("Unexpected node type.", kLogTypeError)) << c.text;
            }
        }

        // Elements take the array field's meta flags.
        dynamic_array<uint8_t> toggles(kMemTempAlloc);
        toggles.push_back(1);
        toggles.push_back(0);
        EXPECT_EQ(WriteOne(toggles, kMetaToggle), "{\"v\":[true,false]}");
        dynamic_array<uint8_t> flags(kMemTempAlloc);
        JsonTreeReader toggled = Reading("{\"v\": [false, true]}", 0);
        toggled.Transfer(flags, "v", kMetaToggle);
        EXPECT_EQ(std::vector<uint8_t>(flags.begin(), flags.end()), std::vector<uint8_t>({ 0, 1 }));

        // An array without storage takes the reader's label as it grows.
        dynamic_array<int32_t> unlabelled(kMemDefault);
        // The label differs both from the array's own and from the helper's default, so the check
        // passes only if the reader's label reached the array.
        JsonTreeReader labelled = Reading("{\"v\": [1]}", 0, kMemSerialization);
        labelled.Transfer(unlabelled, "v");
        EXPECT_EQ(unlabelled.get_memory_label(), kMemSerialization);
    }

    // One Transfer function serves both directions, as in real serialized types. While reading it
    // records the version it was given, so the tests can compare it; while writing, that branch is
    // dropped at compile time.
    struct Versioned
    {
        int32_t version = 0;
        int32_t value = 0;
        static const char* GetTypeString() { return "Versioned"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // This comes before the fields because the writer appends the version as an ordinary
            // member, and the call order decides its place in the text.
            transfer.SetVersion(3);
            if constexpr (TransferFunction::kIsReading)
                version = transfer.GetVersion();
            transfer.Transfer(value, "value");
        }
    };

    TEST(JsonTree, VersionsAreWrittenAsStringsAndReadOncePerLevel)
    {
        Versioned written;
        written.value = 5;
        EXPECT_EQ(WriteOne(written), "{\"v\":{\"serializedVersion\":\"3\",\"value\":5}}");

        struct VersionCase
        {
            const char* text;
            int32_t expected;
        };
        // The version may be a string or a number, and a fraction is cut off, so 2.7 reads as 2.
        // Without the member the version is 1, which differs from the 0 the struct starts with.
        const VersionCase cases[] = {
            { "{\"v\": {}}", 1 },
            { "{\"v\": {\"serializedVersion\": \"2\"}}", 2 },
            { "{\"v\": {\"serializedVersion\": 2}}", 2 },
            { "{\"v\": {\"serializedVersion\": 2.7}}", 2 },
        };
        for (const VersionCase& c : cases)
            EXPECT_EQ(ReadOne(c.text, Versioned()).version, c.expected) << c.text;

        // Elements share the array field's level: the first element that
        // asks decides for all.
        std::vector<Versioned> elements;
        JsonTreeReader reader = Reading("{\"v\": [{\"serializedVersion\": \"4\"}, {\"serializedVersion\": \"6\"}]}", 0);
        reader.Transfer(elements, "v");
        // Stops the test before the indexing below if the array did not arrive whole.
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[0].version, 4);
        // The second element's own text says 6. It still reports 4, since the version was already
        // settled for the array's level by the first element.
        EXPECT_EQ(elements[1].version, 4);
    }

    TEST(JsonTree, FormerNamesAreTriedWhenTheCurrentNameIsAbsent)
    {
        FieldRenameTable renames;
        // Inside the type "Holder", a field now called "v" may be stored as "oldName". The table
        // is declared ahead of the readers, which keep only a pointer to it.
        RegisterFieldRename("Holder", "oldName", "v", &renames);
        struct RenameCase
        {
            const char* text;
            int32_t expected;
        };
        // The current name wins whenever it is present, in whichever order the two members stand.
        // The former name is only a fallback.
        const RenameCase cases[] = {
            { "{\"oldName\": 1}", 1 },
            { "{\"oldName\": 1, \"v\": 2}", 2 },
            { "{\"v\": 2, \"oldName\": 1}", 2 },
        };
        for (const RenameCase& c : cases)
        {
            JsonTreeReader reader = Reading(c.text, 0);
            reader.SetLocalFieldRenames(&renames);
            reader.SetCurrentTypeName("Holder");
            int32_t value = 0;
            reader.Transfer(value, "v");
            EXPECT_EQ(value, c.expected) << c.text;
        }
        // Under another enclosing type the rename does not apply.
        JsonTreeReader other = Reading("{\"oldName\": 1}", 0);
        other.SetLocalFieldRenames(&renames);
        other.SetCurrentTypeName("Other");
        int32_t value = 0;
        other.Transfer(value, "v");
        EXPECT_EQ(value, 0);
    }

    TEST(JsonTree, SkippableFieldsAreLeftOutOnlyWhenAsked)
    {
        int32_t value = 3;
        JsonTreeWriter keeps(0);
        // Leaving a field out takes both the flag on the field and the option on the writer. Here
        // the option is missing, so the flag alone has no effect.
        keeps.Transfer(value, "v", kJsonMetaSkippable);
        EXPECT_EQ(Print(keeps), "{\"v\":3}");
        JsonTreeWriter skips(kJsonSkipSkippableFields);
        skips.Transfer(value, "v", kJsonMetaSkippable);
        EXPECT_EQ(Print(skips), "{}");

        // The text does hold "v", yet the value stays 3 instead of becoming 4: the reader skips
        // such a field just as the writer does.
        JsonTreeReader reader = Reading("{\"v\": 4}", kJsonSkipSkippableFields);
        reader.Transfer(value, "v", kJsonMetaSkippable);
        EXPECT_EQ(value, 3);
    }

    TEST(JsonTree, TypelessBlocksAreArraysOfBytes)
    {
        // 255 shows that bytes are written as unsigned numbers and do not turn into -1.
        const uint8_t bytes[] = { 0, 255, 7 };
        JsonTreeWriter writer(0);
        uint32_t count = 3;
        // The size call only announces the block and its name; the array appears in the tree with
        // the bytes call. The two must come as a pair and in this order.
        writer.TransferTypelessSize(count, "blob");
        writer.TransferTypelessBytes(count, bytes);
        const std::string text = Print(writer);
        EXPECT_EQ(text, "{\"blob\":[0,255,7]}");

        struct BlobCase
        {
            const char* text;
            uint32_t count;
        };
        // An object in place of the array and a missing member both count as an empty block. The
        // first case borrows its characters from the text written above.
        const BlobCase cases[] = { { text.c_str(), 3 }, { "{\"blob\": {}}", 0 }, { "{}", 0 } };
        for (const BlobCase& c : cases)
        {
            JsonTreeReader reader = Reading(c.text, 0);
            // 99 shows that the size is set to 0 for a missing block and not merely left alone.
            uint32_t size = 99;
            reader.TransferTypelessSize(size, "blob");
            EXPECT_EQ(size, c.count) << c.text;
            uint8_t read[3] = { 1, 1, 1 };
            // The bytes call follows for an empty block too, as a serialize function would make
            // it; contents are compared only when there are any.
            reader.TransferTypelessBytes(size, read);
            if (c.count == 3)
            {
                EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(bytes, bytes + 3));
            }
        }
    }
}
