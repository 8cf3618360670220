/*
 * Holds the untemplated half of the shared value type helpers: the templates in the header copy a
 * value into a float array and pass it here to be hashed or formatted.
 */
#include "Scripts/Engine/Math/ValueTypeSupport.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine::ValueTypes
{
    int32_t HashComponents(const float* components, int count)
    {
        // There are four shifts, so count must not exceed 4.
        static const int kShifts[] = { 0, 2, -2, -1 }; // > 0 left, < 0 right (arithmetic)
        int32_t hash = 0;
        for (int i = 0; i < count; ++i)
        {
            const int32_t h = PrimitiveHashCode(components[i]);
            // The left shift goes through unsigned to drop high bits; the right shift stays signed
            // and copies the sign bit, so a negative hash remains negative.
            hash ^= kShifts[i] >= 0 ? static_cast<int32_t>(static_cast<uint32_t>(h) << kShifts[i]) : h >> -kShifts[i];
        }
        return hash;
    }

    void RaiseIndexOutOfRange(const char* message) { Raise(New<IndexOutOfRangeException>(String::NewFromUTF8(message))); }

    Ref<String> FormatComponents(const char* format, const float* components, int count)
    {
        Ref<Array<Ref<ScriptObject>>> boxed = Array<Ref<ScriptObject>>::New(count);
        // The boxed position is the placeholder number: component 0 fills {0}.
        for (int i = 0; i < count; ++i)
            boxed->Set(i, AsObject(components[i]));
        return Strings::Format(String::NewFromUTF8(format), boxed);
    }

    Ref<String> FormatVectors(const char* format, const Vector3& first, const Vector3& second)
    {
        Ref<Array<Ref<ScriptObject>>> boxed = Array<Ref<ScriptObject>>::New(2);
        boxed->Set(0, AsObject(first));
        boxed->Set(1, AsObject(second));
        return Strings::Format(String::NewFromUTF8(format), boxed);
    }
}
