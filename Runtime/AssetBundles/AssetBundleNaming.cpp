/*
 * Derives archive mount folders and scene names from paths by plain string work, and guards the
 * deletion of archive folders. Nothing is cached or shared between calls.
 */
#include "Runtime/AssetBundles/AssetBundleNaming.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"

core::string GetArchiveMountPrefix(const core::string& firstEntryPath)
{
    // Case counts here: "cab-lower" matches no branch and gets the empty prefix.
    if (StrStartsWith(firstEntryPath.c_str(), "CustomAssetBundle") || StrStartsWith(firstEntryPath.c_str(), "CAB"))
        return Append(firstEntryPath, "/");
    if (StrStartsWith(firstEntryPath.c_str(), "BuildPlayer"))
        return Append(GetSceneNameFromPath(firstEntryPath), "/");
    return core::string(kMemString);
}

core::string GetArchiveMountPoint(const core::string& firstEntryPath)
{
    return ConcatStrings("archive:/", GetArchiveMountPrefix(firstEntryPath).c_str());
}

bool StartsWithPathNoCase(const core::string& path, const core::string& prefix)
{
    if (prefix.empty())
        return true;
    if (prefix.size() > path.size() || StrNICmp(path.c_str(), prefix.c_str(), prefix.size()) != 0)
        return false;
    // Equal lengths are tested first, so the index stays inside the path. "Assets" does not match
    // "AssetsMore/A.tarvo", because the character after the prefix is 'M'; a prefix such as
    // "Assets/" brings its own boundary.
    return prefix.size() == path.size() || path[prefix.size()] == '/' || prefix[prefix.size() - 1] == '/';
}

core::string GetSceneNameFromPath(const core::string& path)
{
    return StripPathExtension(GetLastPathComponent(path));
}

bool DeleteMemoryArchiveFolder(const core::string& path)
{
    if (!StrStartsWith(path.c_str(), "mem:"))
    {
        ErrorString(Format("Refusing to delete the archive folder '%s': it is not a memory folder.", path.c_str()).c_str());
        return false;
    }
    return DeleteFileOrDirectory(path);
}
