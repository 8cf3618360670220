#pragma once
// The persistent manager whose file indices stand for path names, compared
// ignoring ASCII letter case; an index keeps the spelling it was first
// given for the whole run.
#include <map>
#include <vector>
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"

class PathNamePersistentManager : public FilePersistentManager
{
public:
    PathNamePersistentManager();
    ~PathNamePersistentManager() override;

    // -1 for an unknown path when create is false.
    int32_t InsertPathName(const core::string& path, bool create) override;
    // Only the path name is consulted.
    int32_t InsertExternalFileReference(const ExternalFileReference& reference, bool create) override;
    core::string GetPathName(int32_t fileIndex) override;
    // The stored path with a zero GUID and type 0.
    ExternalFileReference GetExternalFileReference(int32_t fileIndex) override;

private:
    std::map<core::string, int32_t, std::less<core::string>, stl_allocator<std::pair<const core::string, int32_t>, kMemSerialization>> m_IndexByPath;
    std::vector<core::string, stl_allocator<core::string, kMemSerialization>> m_Paths;
};
