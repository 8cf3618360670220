#include <gtest/gtest.h>
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Tests/Support/EngineTestEnvironment.h"

int main(int argc, char** argv)
{
    // The command line must outlive every query: argv does.
    SetupCommandLine(argc, const_cast<const char**>(argv));
    StartEngineForTests();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
