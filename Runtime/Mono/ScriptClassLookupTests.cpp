/*
 * Checks class lookup by assembly, namespace and name against a table of cases, and the exact
 * wording of the errors that the required and corlib lookups log. Both tests register the bridge
 * test classes first, since they ask for those classes. The table holds functions instead of class
 * pointers, so an expected class is fetched inside the loop, after registration has run.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace BridgeTests;

    struct FindClassCase
    {
        const char* assembly;
        const char* nameSpace;
        const char* name;
        const ScriptClass* (*expected)(); // null: not found
    };

    TEST(ScriptClassLookup, FindClassByAssemblyNamespaceAndNestedPath)
    {
        BridgeTests::EnsureRegistered();
        // The rows pin one rule each: the .dll suffix is optional, a slash steps into a nested
        // class, and a missing name on either side of the slash gives null. System.String can be
        // found in two assemblies here, so the last rows show that the assembly name picks between
        // them.
        const FindClassCase cases[] = {
            { "BridgeTests.dll", "Tests", "Callee", &Callee::StaticClass },
            { "BridgeTests", "Tests", "Callee", &Callee::StaticClass },
            { "BridgeTests.dll", "Tests", "Callee/Inner", &Callee::Inner::StaticClass },
            { "BridgeTests.dll", "Tests", "Callee/Missing", nullptr },
            { "BridgeTests.dll", "Tests", "Missing/Inner", nullptr },
            { "BridgeTests.dll", "", "Callee", nullptr },
            { "Other.dll", "Tests", "Callee", nullptr },
            { "mscorlib.dll", "System", "String", &String::StaticClass },
            { "mscorlib", "System", "String", &String::StaticClass },
            { "BridgeTests.dll", "System", "String", &ImpostorString::StaticClass },
        };
        for (const FindClassCase& c : cases)
        {
            const ScriptClass* expected = c.expected != nullptr ? c.expected() : nullptr;
            EXPECT_EQ(expected, Scripting::FindClass(c.assembly, c.nameSpace, c.name)) << c.assembly << " " << c.nameSpace << "." << c.name;
        }
        EXPECT_EQ(String::StaticClass(), Scripting::FindClassInAssembly("mscorlib.dll", "System", "String"));
        // Directory and extension are ignored, but the rest must match in full: Game matches
        // Managed/Game.dll, while its mere beginning Gam doesn't match Game.dll.
        EXPECT_TRUE(Scripting::IsAssemblyNameMatch("Game", "Managed/Game.dll"));
        EXPECT_FALSE(Scripting::IsAssemblyNameMatch("Gam", "Game.dll"));
    }

    TEST(ScriptClassLookup, RequiredLookupsLogTheirMessagesExactly)
    {
        BridgeTests::EnsureRegistered();
        LogCapture capture;
        EXPECT_EQ(nullptr, Scripting::FindRequiredClass("BridgeTests.dll", "Tests", "Nope"));
        EXPECT_EQ(nullptr, Scripting::FindRequiredMethod("BridgeTests.dll", "Tests", "Callee", "Nope"));
        EXPECT_EQ(nullptr, Scripting::FindCorlibClass("System", "Nope"));
        EXPECT_EQ(nullptr, Scripting::FindCorlibMethod("System", "String", "Nope"));
        capture.ExpectMessage("Unable to find type [BridgeTests.dll]Tests.Nope", kLogTypeError);
        capture.ExpectMessage("Unable to find method Nope in [BridgeTests.dll]Tests.Callee", kLogTypeError);
        capture.ExpectMessage("Unable to find corlib type System.Nope", kLogTypeError);
        capture.ExpectMessage("Unable to find method Nope in corlib System.String", kLogTypeError);
        EXPECT_NE(nullptr, Scripting::FindRequiredMethod("BridgeTests.dll", "Tests", "DerivedCallee", "IsPositive")) << "base classes searched";
    }
}
