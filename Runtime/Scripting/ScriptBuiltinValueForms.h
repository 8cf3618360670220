#pragma once
// The native value each built-in script value is transferred as, by value
// id. Most are the engine's own types, whose memory layout the script
// structs share; Color32 and PropertyName get forms of their own here:
//   Color32       "ColorRGBA" version 2, "rgba" ("unsigned int", internal),
//                 one 32-bit value in the streams (swapped as a whole); in
//                 JSON the channels r, g, b, a ("UInt8") and no version
//   PropertyName  "string" with "id" ("int"), aligned after: only the id
//                 moves, never text
// Included only by the per-kind transfer units.
#include <type_traits>
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/GUIStyleSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectOffsetSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "Runtime/Scripting/ScriptBuiltinTypes.h"

struct ScriptColor32Value
{
    uint32_t rgba = 0;
};

struct ScriptPropertyNameValue
{
    int32_t id = 0;
};

template<>
struct SerializeTraits<ScriptColor32Value> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ScriptColor32Value*) { return "ColorRGBA"; }
    template<class TransferFunction>
    static void Transfer(ScriptColor32Value& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsJson)
        {
            // The script struct's bytes are r, g, b, a in memory order.
            uint8_t* channels = reinterpret_cast<uint8_t*>(&data.rgba);
            TransferColor32Channels(channels[0], channels[1], channels[2], channels[3], transfer);
            return;
        }
        transfer.SetVersion(2);
        transfer.Transfer(data.rgba, "rgba", kMetaInternalField);
        // The safe reader keeps the channel bytes in their stored order in
        // both byte orders, as the engine's 32-bit colour does.
        if constexpr (std::is_same_v<TransferFunction, SafeReader>)
            if (transfer.ConvertEndianess())
                SwapEndianBytes(data.rgba);
    }
};

template<>
struct SerializeTraits<ScriptPropertyNameValue> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ScriptPropertyNameValue*) { return "string"; }
    template<class TransferFunction>
    static void Transfer(ScriptPropertyNameValue& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.id, "id");
        transfer.Align();
    }
};

template<ScriptBuiltinValue V>
struct ScriptBuiltinValueType;

#define TARVO_SCRIPT_BUILTIN_VALUE_TYPE(value, Type) \
    template<> \
    struct ScriptBuiltinValueType<value> \
    { \
        typedef Type type; \
    };

TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinInt32, int32_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinUInt8, uint8_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinSingle, float)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinString, core::string)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinVector3, Vector3f)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinVector2, Vector2f)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinQuaternion, Quaternionf)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinColor, ColorRGBAf)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinBounds, AABB)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinInt16, int16_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinInt64, int64_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinUInt16, uint16_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinVector4, Vector4f)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinRect, Rectf)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinMatrix4x4, Matrix4x4f)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinColor32, ScriptColor32Value)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinLayerMask, BitField)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinPropertyName, ScriptPropertyNameValue)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinAnimationCurve, AnimationCurve)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinGradient, Gradient)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinRectOffset, RectOffset)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinSByte, int8_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinUInt32, uint32_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinUInt64, uint64_t)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinDouble, double)
TARVO_SCRIPT_BUILTIN_VALUE_TYPE(kScriptBuiltinGUIStyle, GUIStyle)

#undef TARVO_SCRIPT_BUILTIN_VALUE_TYPE
