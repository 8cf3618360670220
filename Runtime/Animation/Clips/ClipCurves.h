#pragma once
// The curve records of an animation clip: rotation curves (quaternion keys),
// Euler, position and scale curves (three-float keys), float curves and
// object-reference curves, each with the transform path it drives. Keyframes
// hold their fields in stream order with nothing between them.
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

class Object;
struct TypeRecord;

static_assert(sizeof(KeyframeTpl<float>) == 16, "a float keyframe is its four stored floats");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "a three-float keyframe is its ten stored floats");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "a quaternion keyframe is its thirteen stored floats");

// A class reference stored as its 32-bit class ID ("Type*"): -1 for none; an
// ID no class has reads as the "[UNREGISTERED]" placeholder of that ID, which
// writes the same ID back.
int32_t ClassIDOfType(const TypeRecord* type);
const TypeRecord* TypeOfClassID(int32_t classID);

template<class TransferFunction>
void TransferClassID(const TypeRecord*& type, const char* name, TransferFunction& transfer)
{
    int32_t classID = ClassIDOfType(type);
    transfer.TransferWithTypeName(classID, name, "Type*");
    if constexpr (TransferFunction::kIsReading)
        type = TypeOfClassID(classID);
}

// A rotation ("QuaternionCurve") or three-float ("Vector3Curve") curve of
// the transform at a path.
template<class T>
struct TransformCurve
{
    AnimationCurveTpl<T> curve;
    core::string path;
    // The legacy binding's hash of the curve's key; 0 until first bound.
    uint32_t bindingHash = 0;

    static const char* GetTypeString() { return std::is_same_v<T, Quaternionf> ? "QuaternionCurve" : "Vector3Curve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

typedef TransformCurve<Quaternionf> QuaternionCurve;
typedef TransformCurve<Vector3f> Vector3Curve;

// What a float or object-reference curve drives: the attribute of a
// component of a class (null for none) at a transform path, and the script
// of a script component.
struct CurveTarget
{
    core::string attribute;
    core::string path;
    const TypeRecord* classID = nullptr;
    PPtr<Object> script;
    // The legacy binding's hash of the curve's key; 0 until first bound.
    uint32_t bindingHash = 0;

    template<class TransferFunction>
    void TransferTarget(TransferFunction& transfer)
    {
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        TransferClassID(classID, "classID", transfer);
        transfer.TransferWithTypeName(script, "script", "PPtr<MonoScript>");
    }
};

struct FloatCurve : CurveTarget
{
    AnimationCurve curve;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        TransferTarget(transfer);
    }
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct PPtrCurve : CurveTarget
{
    dynamic_array<PPtrKeyframe> curve;

    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        TransferTarget(transfer);
    }
};
