// The base library's classes and methods the script bridge looks up once at
// start-up, by namespace and name, in "mscorlib.dll".
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    class CorlibScriptClassesTest : public ScriptRuntimeTest
    {
    };

    // One class to look up, named as the bridge names it: namespace and class name apart.
    struct Entry
    {
        const char* nameSpace;
        const char* name;
    };

    constexpr Entry kClasses[] = {
        { "System", "Enum" },
        { "System.Collections", "IEnumerator" },
        { "System", "Object" },
        { "System", "ValueType" },
        { "System", "Attribute" },
        { "System", "IntPtr" },
        { "System", "UInt16" },
        { "System", "UInt32" },
        { "System", "UInt64" },
        { "System", "Int16" },
        { "System", "Int32" },
        { "System", "Int64" },
        { "System", "Boolean" },
        { "System", "MulticastDelegate" },
        { "System", "AttributeUsageAttribute" },
        { "System", "ObsoleteAttribute" },
        { "System.Collections", "Hashtable" },
        { "System.Collections", "ArrayList" },
        { "System", "DateTime" },
        { "System.Collections", "IDictionary" },
        { "System.Collections", "IList" },
        { "System", "SByte" },
        { "System", "Byte" },
        { "System", "Char" },
        { "System", "String" },
        { "System", "Single" },
        { "System", "Double" },
    };

    struct MethodEntry
    {
        const char* nameSpace;
        const char* className;
        const char* method;
    };

    // IDisposable is missing from kClasses, so its class lookup is checked only through this
    // table.
    constexpr MethodEntry kMethods[] = {
        { "System.Collections", "IEnumerator", "MoveNext" },
        { "System.Collections", "IEnumerator", "get_Current" },
        { "System", "IDisposable", "Dispose" },
    };
}

// Looks up both tables, then follows Single to its array class. The loops use EXPECT, so one
// missing entry doesn't hide the next, and the message names the entry that failed.
TEST_F(CorlibScriptClassesTest, EveryEntryResolvesWithNothingLogged)
{
    // Starts before the first lookup, so the final check covers them all: a lookup that succeeds
    // but logs a message still fails the test.
    LogCapture log;
    const ScriptImage* corlib = ScriptImages::GetCorlib();
    for (const Entry& entry : kClasses)
        EXPECT_NE(nullptr, ScriptLookup::FindClass(corlib, entry.nameSpace, entry.name)) << entry.nameSpace << "." << entry.name;
    for (const MethodEntry& entry : kMethods)
    {
        const ScriptClass* klass = ScriptLookup::FindClass(corlib, entry.nameSpace, entry.className);
        // The class is tested first, so a missing one fails here without a method lookup on null.
        EXPECT_TRUE(klass != nullptr && ScriptLookup::FindMethod(klass, entry.method, -1) != nullptr)
            << entry.method << " of " << entry.nameSpace << "." << entry.className;
    }
    // The one-dimensional array class of Single.
    const ScriptClass* single = ScriptLookup::FindClass(corlib, "System", "Single");
    // ASSERT, not EXPECT: the next line dereferences single.
    ASSERT_NE(nullptr, single);
    const ScriptClass* singles = single->GetArrayClass();
    EXPECT_TRUE(singles->IsArray());
    // Compares pointers: the array must refer to the very class object the lookup returned, not to
    // another one with the same name.
    EXPECT_EQ(single, singles->elementClass);
    EXPECT_EQ("System.Single[]", ScriptLookup::GetTypeName(singles));
    EXPECT_TRUE(log.GetMessages().empty());
}
