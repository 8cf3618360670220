// Key names and the name-to-code map.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Player/Input/KeyNames.h"

namespace
{
    // The lookups succeed only if CreateKeyNameMap has already run, as the test does not call it.
    TEST(KeyNames, EveryNamedCodeRoundTripsAndTheFixedNamesHaveTheirCodes)
    {
        int named = 0;
        for (int32_t code = 0; code < kKeyCodeCount; ++code)
        {
            const char* name = KeyToString(code);
            if (name[0] == '\0')
                continue;
            ++named;
            EXPECT_EQ(code, StringToKey(core::string(name))) << name;
        }
        // 570 codes less the unnamed ones listed with the table.
        EXPECT_EQ(570 - 92, named);

        // Many rows sit at the end of a run, where a wrong count or start would show. "Return"
        // shows that case matters.
        const struct
        {
            const char* name;
            int32_t code;
        } rows[] = {
            { "return", 13 }, { "enter", 271 }, { "[+]", 270 }, { "joystick 1 button 0", 350 },
            { "joystick 11 button 19", 569 }, { "\"", 34 }, { "@", 64 }, { "`", 96 }, { "world 95", 255 },
            { "f15", 296 }, { "undo", 322 }, { "mouse 6", 329 }, { "joystick button 19", 349 },
            { "", 0 }, { "Return", 0 }, { "no such key", 0 },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.code, StringToKey(core::string(row.name)));
            // Code 0 has the name "", so a name that was not found cannot be checked backwards.
            if (row.code != 0)
            {
                EXPECT_STREQ(row.name, KeyToString(row.code));
            }
        }
        // Code 0 and the gaps between runs first, then codes outside the range.
        for (int32_t code : { -1, 0, 37, 65, 90, 297, 570, 600 })
            EXPECT_STREQ("", KeyToString(code)) << code;
    }
}
