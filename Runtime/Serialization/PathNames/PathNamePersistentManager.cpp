/*
 * Gives each distinct path a small file index. The lower-cased path is the key of a map that
 * yields the index, and a vector holds the first spelling at that position. InsertPathName is the
 * one place that grows either, so the two stay in step, and external references go through it as
 * well.
 */
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"

PathNamePersistentManager::PathNamePersistentManager() = default;

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::InsertPathName(const core::string& path, bool create)
{
    const core::string key = ToLower(path);
    auto found = m_IndexByPath.find(key);
    if (found != m_IndexByPath.end())
        return found->second;
    if (!create)
        return -1;
    // Taken before the push, the size is the new path's position: 0 for the first path, 1 for the
    // second.
    const int32_t index = static_cast<int32_t>(m_Paths.size());
    m_IndexByPath.emplace(key, index);
    m_Paths.push_back(path);
    AddFileIndex();
    return index;
}

int32_t PathNamePersistentManager::InsertExternalFileReference(const ExternalFileReference& reference, bool create)
{
    return InsertPathName(reference.pathName, create);
}

core::string PathNamePersistentManager::GetPathName(int32_t fileIndex)
{
    // The -1 of a failed InsertPathName lookup ends here as an empty name.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Paths.size())
        return core::string();
    return m_Paths[fileIndex];
}

ExternalFileReference PathNamePersistentManager::GetExternalFileReference(int32_t fileIndex)
{
    ExternalFileReference reference;
    reference.pathName = GetPathName(fileIndex);
    return reference;
}
