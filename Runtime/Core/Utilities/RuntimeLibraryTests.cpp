#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Utilities/RuntimeLibrary.h"

TEST(RuntimeLibrary, AFoundCallIsTheLibrarysAndWhatIsMissingIsNullWithAReason)
{
    void* library = OpenRuntimeLibrary("libm.so.6");
    ASSERT_NE(nullptr, library) << RuntimeLibraryError();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(ResolveRuntimeCall(library, "cos", cosine));
    EXPECT_DOUBLE_EQ(std::cos(0.5), cosine(0.5));

    // A missing call leaves the slot null, not what it held before.
    EXPECT_FALSE(ResolveRuntimeCall(library, "tarvo_no_such_call", cosine));
    EXPECT_EQ(nullptr, cosine);
    EXPECT_NE(std::string(), RuntimeLibraryError());

    EXPECT_EQ(nullptr, OpenRuntimeLibrary("libtarvo-no-such-library.so.1"));
    EXPECT_NE(std::string::npos, std::string(RuntimeLibraryError()).find("libtarvo-no-such-library.so.1"));
    EXPECT_FALSE(ResolveRuntimeCall(nullptr, "cos", cosine));
}

namespace
{
    struct CountedCalls
    {
        int loads = 0;
    };

    void LoadRefused(CountedCalls& calls, std::string& failure)
    {
        ++calls.loads;
        failure = "libtarvo-missing.so.1 could not be loaded";
    }
}

TEST(RuntimeLibrary, ATableLoadsOnceAndGivesItsFirstAnswerAgain)
{
    RuntimeCallTable<CountedCalls> table(&LoadRefused);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::string error;
        EXPECT_FALSE(table.Load(error));
        EXPECT_EQ("libtarvo-missing.so.1 could not be loaded", error);
    }
    EXPECT_EQ(1, table.Get().loads);
}
