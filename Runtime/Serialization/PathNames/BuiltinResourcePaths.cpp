/*
 * Registers two redirections with the manager, so that opening a built-in resource by its known
 * name reaches the file that holds it.
 */
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"

void SetStartupPathRemaps(FilePersistentManager& manager, const core::string& dataFolder)
{
    manager.SetPathRemap("library/tarvo default resources", JoinPath(dataFolder, "Data/tarvo default resources"));
    const core::string extra("Resources/tarvo_builtin_extra");
    // The replacement keeps its capital R, since a case-sensitive file system would not find the
    // lowered name.
    manager.SetPathRemap(ToLower(extra), extra);
}
