/*
 * Pins down the result numbers, their texts and the answer of the debug calls, none of which needs
 * a system object. The first test walks the complete range of texts, then compares a chosen few
 * letter by letter and tries the numbers just outside. The second compares enum names with literal
 * numbers, so renumbering the enum shows up here.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "Platform/AudioKit/AudioKit.h"

namespace
{
    using namespace AudioKit;

    TEST(AudioKitResultTest, EveryResultFrom0To95HasItsOwnTextAndTheQuotedOnesStandVerbatim)
    {
        // A set drops duplicates, so its size equals the number of results only if all texts
        // differ.
        std::set<std::string> texts;
        for (int result = 0; result < kResultTextCount; ++result)
        {
            const char* text = ErrorString(result);
            // This one stops the test, because a null text would be passed on to std::string
            // below.
            ASSERT_NE(nullptr, text) << result;
            EXPECT_STRNE("", text) << result;
            EXPECT_STRNE("Unknown error.", text) << result;
            texts.insert(text);
        }
        EXPECT_EQ(size_t(kResultTextCount), texts.size()) << "no two results share a text";

        // The odd spelling and the trailing and double spaces are intended parts of the expected
        // texts.
        const struct
        {
            int result;
            const char* text;
        } quoted[] = {
            { ERR_FILE_BAD, "Error loading file. " },
            { ERR_FORMAT, "Unsupported file or audio format. " },
            { ERR_INTERNAL, "An error occured that wasn't supposed to.  Contact support. " },
            { ERR_INVALID_FLOAT, "Value passed in was a NaN, Inf or denormalized float." },
            { ERR_INVALID_HANDLE, "An invalid object handle was used." },
            { ERR_UNSUPPORTED, "A command issued was not supported by this object.  Possibly a plugin without certain callbacks specified." },
        };
        for (const auto& entry : quoted)
            EXPECT_STREQ(entry.text, ErrorString(entry.result)) << entry.result;
        // 96 is the first number past the table and -1 the last one before it.
        EXPECT_STREQ("Unknown error.", ErrorString(96));
        EXPECT_STREQ("Unknown error.", ErrorString(-1));
    }

    TEST(AudioKitResultTest, TheNumbersCallersCompareAreFixed)
    {
        // Each pair holds the enum name first and its literal number second.
        const int fixed[][2] = { { OK, 0 }, { ERR_CHANNEL_ALLOC, 10 }, { ERR_FILE_BAD, 19 }, { ERR_FILE_EOF, 22 }, { ERR_FILE_NOTFOUND, 23 },
            { ERR_FORMAT, 25 }, { ERR_INTERNAL, 33 }, { ERR_INVALID_FLOAT, 35 }, { ERR_INVALID_HANDLE, 36 }, { ERR_INVALID_PARAM, 37 },
            { ERR_INVALID_POSITION, 38 }, { ERR_MEMORY, 43 }, { ERR_MEMORY_CANTPOINT, 44 }, { ERR_NOTREADY, 54 }, { ERR_OUTPUT_INIT, 60 },
            { ERR_TOOMANYCHANNELS, 77 }, { ERR_UNSUPPORTED, 80 } };
        for (const auto& pair : fixed)
            EXPECT_EQ(pair[1], pair[0]);
    }

    TEST(AudioKitResultTest, TheKitHasNoDebugOutput)
    {
        // A real variable is passed, so the refusal is not about a missing pointer.
        unsigned int level = 0;
        EXPECT_EQ(ERR_UNSUPPORTED, Debug_GetLevel(&level));
        EXPECT_EQ(ERR_UNSUPPORTED, Debug_SetLevel(0x9000000));
    }
}
