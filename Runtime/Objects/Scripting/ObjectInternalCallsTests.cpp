#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"

TEST(ObjectInternalCalls, InstanceIDOffsetAnswersEightByItsFullScriptName)
{
    RegisterObjectInternalCalls();
    static ICall<int32_t()> s_GetOffset{"TarvoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()"};
    EXPECT_EQ(8, s_GetOffset());
}
