#pragma once
// The built-in field types of the binary kinds (1, 2, 3, 5, 6, 7) and the JSON kinds (8, 9), as data:
// one row per script class in the order every such kind registers them
// (the search order of its table). A row names its class (corlib table or
// engine registry), its meta flags and references flag, and its value: how
// the value lies in the script object and how it is serialized. Boolean and
// Byte share a value, as do Char and UInt16; enums use their underlying
// type's row. A GUI style row joins only with an immediate-mode GUI module.
#include <cstddef>
#include <cstdint>
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Scripting/ScriptTransferTypes.h"

enum ScriptBuiltinValue : uint8_t
{
    kScriptBuiltinInt32,
    kScriptBuiltinUInt8,
    kScriptBuiltinSingle,
    kScriptBuiltinString,
    kScriptBuiltinVector3,
    kScriptBuiltinVector2,
    kScriptBuiltinQuaternion,
    kScriptBuiltinColor,
    kScriptBuiltinBounds,
    kScriptBuiltinInt16,
    kScriptBuiltinInt64,
    kScriptBuiltinUInt16,
    kScriptBuiltinVector4,
    kScriptBuiltinRect,
    kScriptBuiltinMatrix4x4,
    kScriptBuiltinColor32,
    kScriptBuiltinLayerMask,
    kScriptBuiltinPropertyName,
    kScriptBuiltinAnimationCurve,
    kScriptBuiltinGradient,
    kScriptBuiltinRectOffset,
    kScriptBuiltinSByte,
    kScriptBuiltinUInt32,
    kScriptBuiltinUInt64,
    kScriptBuiltinDouble,
    kScriptBuiltinGUIStyle,
    kScriptBuiltinValueCount
};

// Where a field's value lives.
enum ScriptValuePlacement : uint8_t
{
    kScriptValueInPlace,
    // The field holds a script string.
    kScriptValueString,
    // The field holds a script object whose first field points to the
    // native value.
    kScriptValueWrapper
};

// Which nodes of an array field are followed by alignment.
enum ScriptArrayAlignment : uint8_t
{
    kScriptArrayNotAligned,
    kScriptArrayVectorAligned,
    kScriptArrayAndVectorAligned
};

struct ScriptBuiltinValueInfo
{
    ScriptValuePlacement placement;
    const char* nodeType;
    // Of the node; -1 when variable.
    int32_t byteSize;
    bool alignedAfter;
    ScriptArrayAlignment arrayAlignment;
    // Bytes per element of a script array.
    int32_t elementSize;
    // The safe reader reads any stored type as this shape.
    bool acceptAnyType;
};

inline constexpr ScriptBuiltinValueInfo kScriptBuiltinValues[kScriptBuiltinValueCount] = {
    { kScriptValueInPlace, "int", 4, false, kScriptArrayNotAligned, 4, false },
    { kScriptValueInPlace, "UInt8", 1, true, kScriptArrayAndVectorAligned, 1, false },
    { kScriptValueInPlace, "float", 4, false, kScriptArrayNotAligned, 4, false },
    { kScriptValueString, "string", -1, false, kScriptArrayNotAligned, 8, false },
    { kScriptValueInPlace, "Vector3f", 12, false, kScriptArrayNotAligned, 12, true },
    { kScriptValueInPlace, "Vector2f", 8, false, kScriptArrayNotAligned, 8, true },
    { kScriptValueInPlace, "Quaternionf", 16, false, kScriptArrayNotAligned, 16, true },
    { kScriptValueInPlace, "ColorRGBA", 16, false, kScriptArrayNotAligned, 16, true },
    { kScriptValueInPlace, "AABB", 24, false, kScriptArrayNotAligned, 24, true },
    { kScriptValueInPlace, "SInt16", 2, true, kScriptArrayVectorAligned, 2, false },
    { kScriptValueInPlace, "SInt64", 8, false, kScriptArrayNotAligned, 8, false },
    { kScriptValueInPlace, "UInt16", 2, true, kScriptArrayVectorAligned, 2, false },
    { kScriptValueInPlace, "Vector4f", 16, false, kScriptArrayNotAligned, 16, true },
    { kScriptValueInPlace, "Rectf", 16, false, kScriptArrayNotAligned, 16, true },
    { kScriptValueInPlace, "Matrix4x4f", 64, false, kScriptArrayNotAligned, 64, true },
    { kScriptValueInPlace, "ColorRGBA", 4, false, kScriptArrayNotAligned, 4, true },
    { kScriptValueInPlace, "BitField", 4, false, kScriptArrayNotAligned, 4, true },
    { kScriptValueInPlace, "string", 4, false, kScriptArrayNotAligned, 4, true },
    { kScriptValueWrapper, "AnimationCurve", -1, false, kScriptArrayNotAligned, 8, true },
    { kScriptValueWrapper, "Gradient", 166, false, kScriptArrayNotAligned, 8, true },
    { kScriptValueWrapper, "RectOffset", 16, false, kScriptArrayNotAligned, 8, true },
    { kScriptValueInPlace, "SInt8", 1, true, kScriptArrayVectorAligned, 1, false },
    { kScriptValueInPlace, "unsigned int", 4, false, kScriptArrayNotAligned, 4, false },
    { kScriptValueInPlace, "UInt64", 8, false, kScriptArrayNotAligned, 8, false },
    { kScriptValueInPlace, "double", 8, false, kScriptArrayNotAligned, 8, false },
    { kScriptValueWrapper, "GUIStyle", -1, false, kScriptArrayNotAligned, 8, true },
};

// The engine-object reference entry's value: "PPtr<$Class>", 12 bytes.
inline constexpr ScriptBuiltinValueInfo kScriptReferenceValue = { kScriptValueInPlace, "PPtr<$>", 12, false, kScriptArrayNotAligned, 8, true };

struct ScriptBuiltinTypeRow
{
    // One of the two: a class of the corlib table, or an engine registry entry.
    const ScriptClass* CorlibScriptClasses::*corlibClass;
    EngineScriptClassEntry engineClass;
    ScriptBuiltinValue value;
    uint32_t metaFlags;
    uint8_t references;
};

// The GUI style row's class comes from the immediate-mode GUI module.
constexpr EngineScriptClassEntry kScriptBuiltinIMGUIStyleClass = EngineScriptClassEntry(kEngineScriptClassEntryCount + 1);

constexpr size_t kScriptBuiltinTypeCount = 28;
extern const ScriptBuiltinTypeRow kScriptBuiltinTypes[kScriptBuiltinTypeCount];

// Null while the class's image is not loaded.
const ScriptClass* GetScriptBuiltinClass(const ScriptBuiltinTypeRow& row, const CorlibScriptClasses& corlib, const EngineScriptClasses& registry);

// A kind's two functions for one value.
struct ScriptBuiltinTransfers
{
    ScriptTransferFunction transfer = nullptr;
    ScriptTransferFunction arrayTransfer = nullptr;
};

// A kind's entry list: the functions of every value and of references.
struct ScriptBuiltinKindTransfers
{
    ScriptBuiltinTransfers values[kScriptBuiltinValueCount];
    ScriptBuiltinTransfers references;
};

// Empties the table's entries, then appends one per row whose class is
// loaded and whose value the kind transfers, with the kind's functions of
// the row's value; the object reference entry gets the reference functions.
void SetScriptBuiltinEntries(ScriptTypeTransferTable& table, const ScriptBuiltinKindTransfers& kind);
