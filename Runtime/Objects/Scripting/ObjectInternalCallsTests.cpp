#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"

TEST(ObjectInternalCalls, InstanceIDOffsetAnswersEightByItsFullScriptName)
{
    RegisterObjectInternalCalls();
    static ICall<int32_t()> s_GetOffset{"TarvoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()"};
    EXPECT_EQ(8, s_GetOffset());
}

// The object model's start-up ran the engine's registration lists: each
// internal call they declared resolves, by its name, to itself.
TEST(ObjectInternalCalls, EveryCallOfTheStartupListsResolves)
{
    int32_t count = 0;
    InternalCalls::ForEach(
        [](const InternalCallEntry& entry, void* context) {
            ++*static_cast<int32_t*>(context);
            EXPECT_EQ(&entry, InternalCalls::Resolve(entry.name, entry.signature)) << entry.name;
            // A call registered without its parameter list is found with one too.
            if (std::string(entry.name).find('(') == std::string::npos)
            {
                const std::string withParameters = std::string(entry.name) + "()";
                EXPECT_EQ(&entry, InternalCalls::Resolve(withParameters.c_str(), entry.signature)) << entry.name;
            }
        },
        &count);
    EXPECT_GE(count, 1);
}
