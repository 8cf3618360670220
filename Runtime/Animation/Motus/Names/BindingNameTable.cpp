/*
 * Hashes a fixed list of names once and hands out the resulting id and name pairs by position. The
 * first call to GetBindingNameTable runs the storage constructor, and GetBindingNameID goes
 * through the same call, so neither needs a separate setup step.
 */
#include "Runtime/Animation/Motus/Names/BindingNameTable.h"

#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

namespace motus
{
namespace
{
    // Callers address entries by position, so inserting a name before "GravityWeight" would move
    // it off position 43. An extra name does not compile until the count is raised, but a missing
    // one leaves a null that strlen would read.
    const char* const kBindingNames[kBindingNameCount] = {
        "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value",
        "MinMin", "MinMax", "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE",
        "WeightA", "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE",
        "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX",
        "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed",
        "StateExitTime", "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset",
        "TransitionStartTime", "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight",
        "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR",
        "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ",
        "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
        "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX",
        "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ",
        "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"
    };

    struct BindingNameStorage
    {
        BindingName entries[kBindingNameCount];

        BindingNameStorage()
        {
            // strlen leaves the terminator out of the hash. The stored pointer refers to a string
            // literal, so it stays valid for the whole process.
            for (int32_t i = 0; i < kBindingNameCount; ++i)
                entries[i] = BindingName{ CRCDone(CRCFeed(CRCBegin(), kBindingNames[i], strlen(kBindingNames[i]))), kBindingNames[i] };
        }
    };
}

const BindingName* GetBindingNameTable()
{
    // The language's guarded initialisation: one caller builds the table,
    // any other first caller waits for it.
    static const BindingNameStorage s_Storage;
    return s_Storage.entries;
}

uint32_t GetBindingNameID(int32_t position)
{
    return GetBindingNameTable()[position].id;
}
}
