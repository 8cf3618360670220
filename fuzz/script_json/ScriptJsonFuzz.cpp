// The script-field JSON reader under arbitrary input: the text is read into
// a script object whose fields cover every kind the script-data serializer
// knows (numbers of each width, booleans, strings, engine value types,
// native-backed values (GUI styles among them), arrays and lists of values, structures and classes,
// a nested class list, an object reference), as a script-facing entry
// would: the class's cached read commands over a JSON tree reader, top-level
// former names looked up under the class name. Each input's objects are
// garbage once it is read; the collector runs between inputs.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/Gradient.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
// Registers three small script classes and reads each input as JSON into a new Fields object.
// Start-up does the lasting work in a fixed order: the player starts, the classes are registered,
// the transfer cache is built from Fields, and its JSON read list is picked out. The two statics
// keep that result, and each later run uses the same list. A run differs only in its text and its
// object, which is dropped before the collector gets its turn.
constexpr const char* kImage = "FuzzScripts.dll";

// A value type, stored in place inside Fields and inside the elements of its array, where Leaf is
// reached through a reference.
struct Inner
{
    TARVO_STRUCT_NAMED(Inner, "Inner", "Fuzz", kImage)
    int32_t x = 0;
    float weight = 0;
};

// Holds a reference of its own, so the collector has to follow Fields to a Leaf and on to its
// label, both directly and through the list.
class Leaf : public ScriptObject
{
    TARVO_CLASS_NAMED(Leaf, ScriptObject, "Leaf", "Fuzz", kImage)
public:
    int32_t value = 0;
    Ref<String> label;
};

// A member added here must also be named in RegisterFuzzClasses, since registration is what tells
// the serializer about it.
class Fields : public ScriptObject
{
    TARVO_CLASS_NAMED(Fields, ScriptObject, "Fields", "Fuzz", kImage)
public:
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t count = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float single = 0;
    double number = 0;
    Ref<String> text;
    TarvoEngine::Vector2 v2;
    TarvoEngine::Vector3 v3;
    TarvoEngine::Quaternion rotation;
    TarvoEngine::Color color;
    TarvoEngine::Rect rect;
    TarvoEngine::Bounds bounds;
    TarvoEngine::Matrix4x4 matrix;
    TarvoEngine::LayerMask mask;
    Ref<TarvoEngine::AnimationCurve> curve;
    Ref<TarvoEngine::Gradient> gradient;
    Ref<TarvoEngine::RectOffset> offsets;
    Ref<TarvoEngine::GUIStyle> style;
    Ref<Array<Ref<TarvoEngine::GUIStyle>>> styles;
    Ref<Array<int32_t>> ints;
    Ref<Array<Ref<String>>> strings;
    Ref<List<float>> floats;
    Inner inner;
    Ref<Array<Inner>> inners;
    Ref<Leaf> leaf;
    Ref<List<Ref<Leaf>>> leaves;
    Ref<TarvoEngine::Transform> target;
};

void RegisterFuzzClasses()
{
    // Inner and Leaf are registered ahead of Fields, whose own members use them as types.
    ScriptRegistration r(kImage);
    // The former name lets older text fill the same field: {"inner":{"oldX":5}} sets inner.x to 5,
    // as "x" would.
    r.Class<Inner>("Fuzz", "Inner").Serializable().Field("x", &Inner::x, kFieldPublic, FormerlySerializedAs{ "oldX" }).TARVO_FIELD(Inner, weight, kFieldPublic);
    r.Class<Leaf>("Fuzz", "Leaf").Serializable().TARVO_FIELD(Leaf, value, kFieldPublic).TARVO_FIELD(Leaf, label, kFieldPublic);
    // The count field is written out in full because it carries a former name: a top-level "total"
    // is read into it.
    r.Class<Fields>("Fuzz", "Fields").Serializable()
        .TARVO_FIELD(Fields, flag, kFieldPublic).TARVO_FIELD(Fields, i8, kFieldPublic).TARVO_FIELD(Fields, u8, kFieldPublic)
        .TARVO_FIELD(Fields, i16, kFieldPublic).TARVO_FIELD(Fields, u16, kFieldPublic)
        .Field("count", &Fields::count, kFieldPublic, FormerlySerializedAs{ "total" })
        .TARVO_FIELD(Fields, u32, kFieldPublic).TARVO_FIELD(Fields, i64, kFieldPublic).TARVO_FIELD(Fields, u64, kFieldPublic)
        .TARVO_FIELD(Fields, single, kFieldPublic).TARVO_FIELD(Fields, number, kFieldPublic).TARVO_FIELD(Fields, text, kFieldPublic)
        .TARVO_FIELD(Fields, v2, kFieldPublic).TARVO_FIELD(Fields, v3, kFieldPublic).TARVO_FIELD(Fields, rotation, kFieldPublic)
        .TARVO_FIELD(Fields, color, kFieldPublic).TARVO_FIELD(Fields, rect, kFieldPublic).TARVO_FIELD(Fields, bounds, kFieldPublic)
        .TARVO_FIELD(Fields, matrix, kFieldPublic).TARVO_FIELD(Fields, mask, kFieldPublic).TARVO_FIELD(Fields, curve, kFieldPublic)
        .TARVO_FIELD(Fields, gradient, kFieldPublic).TARVO_FIELD(Fields, offsets, kFieldPublic).TARVO_FIELD(Fields, style, kFieldPublic)
        .TARVO_FIELD(Fields, styles, kFieldPublic).TARVO_FIELD(Fields, ints, kFieldPublic)
        .TARVO_FIELD(Fields, strings, kFieldPublic).TARVO_FIELD(Fields, floats, kFieldPublic).TARVO_FIELD(Fields, inner, kFieldPublic)
        .TARVO_FIELD(Fields, inners, kFieldPublic).TARVO_FIELD(Fields, leaf, kFieldPublic).TARVO_FIELD(Fields, leaves, kFieldPublic)
        .TARVO_FIELD(Fields, target, kFieldPublic);
    // Stops at start-up on a registration error, so that no input runs against a partly registered
    // class.
    if (r.GetErrorCount() != 0)
        __builtin_trap();
}

// The class's read commands, made once.
ScriptTransferCache* s_Cache = nullptr;
// Points into a slot of s_Cache, so the cache has to stay alive as long as inputs are read.
const ScriptTransferCommandList* s_ReadCommands = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    RegisterFuzzClasses();
    bool reported = false;
    s_Cache = CreateScriptTransferCache(Fields::StaticClass(), reported);
    // The cache holds one slot per kind of transfer, told apart by key; only the JSON read list is
    // wanted here.
    for (int32_t i = 0; i < s_Cache->count; ++i)
        if (s_Cache->slots[i].key == kScriptTransferJsonRead)
            s_ReadCommands = &s_Cache->slots[i].list;
    // Each run dereferences the pointer without a test, so start-up must not end without a list.
    if (s_ReadCommands == nullptr)
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // The inner block ends the life of this reference before the safepoint below; held any
        // longer, it would keep the object reachable.
        Ref<Fields> fields = New<Fields>();
        // The length is passed along because fuzzer input has no terminating NUL.
        JsonTreeReader reader(reinterpret_cast<const char*>(data), size, 0);
        // Set before the commands run, since former names at the top level are looked up under
        // this name.
        reader.SetCurrentTypeName(Scripting::GetClassName(Fields::StaticClass()));
        RunScriptTransferCommands(*s_ReadCommands, MakeScriptObjectTarget(ToScriptingObject(fields.GetObject()), Fields::StaticClass()), reader);
    }
    // With the reference gone, this input's objects can be collected here, so garbage does not
    // pile up over a long session.
    ScriptRuntime::EndOfFrameSafepoint();
    return 0;
}
