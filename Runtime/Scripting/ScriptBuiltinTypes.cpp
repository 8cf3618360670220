/*
 * Turns a fixed list of field types into the entries of one transfer table. The fill function
 * walks the rows in order, resolves each row's class through the lookup function, and uses the
 * row's value as an index into the kind's function pairs. Classes are resolved during the call, so
 * a class that was null then stays absent until the table is filled again.
 */
#include "Runtime/Scripting/ScriptBuiltinTypes.h"

#include "Runtime/Objects/Modules/IMGUIModule.h"

namespace
{
    // Equals the entry count, so it names no registry entry; a row using it must set corlibClass.
    constexpr EngineScriptClassEntry kCorlib = kEngineScriptClassEntryCount;
    typedef CorlibScriptClasses C;
}

// Too many rows fail to compile, but a missing one is zero-filled and would pair registry entry 0
// with the Int32 functions.
const ScriptBuiltinTypeRow kScriptBuiltinTypes[kScriptBuiltinTypeCount] = {
    { &C::int32, kCorlib, kScriptBuiltinInt32, 0, 0 },
    { &C::boolean, kCorlib, kScriptBuiltinUInt8, kScriptTransferMetaBoolean, 0 },
    { &C::single, kCorlib, kScriptBuiltinSingle, 0, 0 },
    { &C::string, kCorlib, kScriptBuiltinString, 0, 0 },
    { nullptr, kEngineScript_Vector3, kScriptBuiltinVector3, 0, 0 },
    { nullptr, kEngineScript_Vector2, kScriptBuiltinVector2, 0, 0 },
    { nullptr, kEngineScript_Quaternion, kScriptBuiltinQuaternion, 0, 0 },
    { nullptr, kEngineScript_Color, kScriptBuiltinColor, 0, 0 },
    { nullptr, kEngineScript_Bounds, kScriptBuiltinBounds, 0, 0 },
    { &C::byte, kCorlib, kScriptBuiltinUInt8, 0, 0 },
    { &C::int16, kCorlib, kScriptBuiltinInt16, 0, 0 },
    { &C::int64, kCorlib, kScriptBuiltinInt64, 0, 0 },
    { &C::charClass, kCorlib, kScriptBuiltinUInt16, kScriptTransferMetaChar, 0 },
    { nullptr, kEngineScript_Vector4, kScriptBuiltinVector4, 0, 0 },
    { nullptr, kEngineScript_Rect, kScriptBuiltinRect, 0, 0 },
    { nullptr, kEngineScript_Matrix4x4, kScriptBuiltinMatrix4x4, 0, 0 },
    { nullptr, kEngineScript_Color32, kScriptBuiltinColor32, 0, 0 },
    { nullptr, kEngineScript_LayerMask, kScriptBuiltinLayerMask, 0, 0 },
    { nullptr, kEngineScript_PropertyName, kScriptBuiltinPropertyName, 0, 0 },
    { nullptr, kEngineScript_AnimationCurve, kScriptBuiltinAnimationCurve, 0, 0 },
    { nullptr, kEngineScript_Gradient, kScriptBuiltinGradient, 0, 0 },
    { nullptr, kEngineScript_RectOffset, kScriptBuiltinRectOffset, 0, 0 },
    { &C::sByte, kCorlib, kScriptBuiltinSByte, 0, 0 },
    { &C::uInt16, kCorlib, kScriptBuiltinUInt16, 0, 0 },
    { &C::uInt32, kCorlib, kScriptBuiltinUInt32, 0, 0 },
    { &C::uInt64, kCorlib, kScriptBuiltinUInt64, 0, 0 },
    { &C::doubleClass, kCorlib, kScriptBuiltinDouble, 0, 0 },
    { nullptr, kScriptBuiltinIMGUIStyleClass, kScriptBuiltinGUIStyle, 0, 1 },
};

const ScriptClass* GetScriptBuiltinClass(const ScriptBuiltinTypeRow& row, const CorlibScriptClasses& corlib, const EngineScriptClasses& registry)
{
    // A null corlib class is returned as is, with no fallback to the registry.
    if (row.corlibClass != nullptr)
        return corlib.*row.corlibClass;
    // This marker is the entry count plus one, outside the registry's range, so it must be caught
    // before the registry lookup.
    if (row.engineClass == kScriptBuiltinIMGUIStyleClass)
    {
        IIMGUI* imgui = GetIIMGUI();
        return imgui != nullptr ? imgui->GetGUIStyleClass() : nullptr;
    }
    return registry.Class(row.engineClass);
}

void SetScriptBuiltinEntries(ScriptTypeTransferTable& table, const ScriptBuiltinKindTransfers& kind)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    const EngineScriptClasses& registry = GetEngineScriptClasses();
    // Clearing first lets a repeated call refill the table without duplicates.
    table.entries.clear();
    for (const ScriptBuiltinTypeRow& row : kScriptBuiltinTypes)
    {
        const ScriptClass* klass = GetScriptBuiltinClass(row, corlib, registry);
        const ScriptBuiltinTransfers& functions = kind.values[row.value];
        // Skipped rows leave no gap: without Int32, Boolean becomes entry 0. A null arrayTransfer
        // does not skip the row.
        if (klass == nullptr || functions.transfer == nullptr)
            continue;
        table.entries.push_back({ klass, functions.transfer, functions.arrayTransfer, row.metaFlags, row.references });
    }
    // Kept outside the entries and assigned even when its class or functions are null.
    table.objectReference = { registry.Class(kEngineScript_Object), kind.references.transfer, kind.references.arrayTransfer, 0, 1 };
}
