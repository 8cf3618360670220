#pragma once
// Fixture and helpers of the runtime's tests.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptTestClasses.h"

class ScriptRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptRuntime::Initialize("Tests");
        ScriptRuntime::FullGarbageCollectExact();
    }
};

// True when body raises a script exception of class E (and no other).
template<class E, class Body>
bool Raises(Body body)
{
    bool raised = false;
    try
    {
        body();
    }
    catch (E*)
    {
        raised = true;
    }
    catch (ScriptObject*)
    {
    }
    ScriptRuntime::SetExceptionInFlight(nullptr);
    return raised;
}
