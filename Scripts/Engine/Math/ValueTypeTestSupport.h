#pragma once
// Checks the math value types' tests share.
#include <cstring>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine::ValueTypes
{
    inline const float kNaN = std::numeric_limits<float>::quiet_NaN();

    inline std::string Print(Vector3 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")"; }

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
