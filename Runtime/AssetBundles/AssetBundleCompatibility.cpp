/*
 * Decides whether a serialized file without type trees can be read by this runtime, by comparing
 * each stored type hash with the one the build settings hold. The first mismatch ends the scan and
 * picks the wording, so one message is returned even when several types differ.
 */
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

namespace
{
bool SameHash(const Hash128& a, const Hash128& b)
{
    return a.u64[0] == b.u64[0] && a.u64[1] == b.u64[1];
}
}

core::string CheckSerializedFileCompatibility(const SerializedFile& file, const char* displayName)
{
    if (file.HasTypeTrees())
        return core::string(kMemString);
    const BuildSettings* settings = GetBuildSettingsPtr();
    for (const SerializedFileType& type : file.GetTypes())
    {
        const bool isScript = type.type == &TypeRecords::MonoBehaviour;
        Hash128 runtimeHash;
        // Without build settings the hash keeps its default value, so a type passes only if its
        // stored hash equals that default.
        if (settings != nullptr)
            runtimeHash = isScript ? settings->GetScriptHash(type.scriptHash) : settings->GetRuntimeClassHash(type.type);
        if (SameHash(runtimeHash, type.typeHash))
            continue;
        return isScript
            ? FormatString("The AssetBundle '%s' could not be loaded because it references scripts that are not compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.", displayName)
            : FormatString("The AssetBundle '%s' could not be loaded because it contains run-time classes of incompatible version. Rebuild the AssetBundle to fix this error.", displayName);
    }
    return core::string(kMemString);
}
