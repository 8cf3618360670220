#pragma once
// Checks the math value types' tests share.
#include <cstring>
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace TarvoEngine::ValueTypes
{
    // Bit for bit: tells -0 from +0 and keeps NaN equal to itself.
    template<class T>
    bool Same(const T& a, const T& b)
    {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    template<class Body>
    bool RaisesIndexOutOfRange(Body body)
    {
        try
        {
            body();
        }
        catch (IndexOutOfRangeException*)
        {
            HandledScriptException handled;
            return true;
        }
        return false;
    }
}
