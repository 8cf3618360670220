/*
 * Keeps one scene's record and the intrusive list of its root Transforms. A root's list membership
 * and its scene pointer change together through the add and remove methods, and the destructor
 * detaches what is still listed so those roots do not keep a pointer to a dead scene.
 */
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"

TarvoScene::TarvoScene(MemoryLabel objectLabel, const core::string& path, const core::string& sharedAssetsPath, const GUID& guid, int32_t buildIndex)
    : m_Handle(0)
    , m_ObjectLabel(objectLabel)
    , m_Path(path)
    , m_Name(StripPathExtension(GetLastPathComponent(path)))
    , m_SharedAssetsPath(sharedAssetsPath)
    , m_GUID(guid)
    , m_BuildIndex(buildIndex)
    , m_State(kNotLoaded)
    , m_FilesRead(true)
    , m_LevelManagers{}
{
}

int32_t TarvoScene::GetHandle() const
{
    // Zero means that no handle was drawn yet.
    if (m_Handle == 0)
        m_Handle = AllocateNextLowestInstanceID();
    return m_Handle;
}

TarvoScene::~TarvoScene()
{
    DetachAllRoots();
}

Object* TarvoScene::GetLevelGameManager(int32_t slot) const
{
    if (slot < kFirstLevelManagerSlot || slot >= kManagerCount)
        return nullptr;
    return InstanceIDToObject(m_LevelManagers[slot - kFirstLevelManagerSlot]);
}

void TarvoScene::AddRootTransform(Transform& root)
{
    if (root.GetSceneRootNode().IsInList())
        return;
    m_Roots.push_front(root.GetSceneRootNode());
    root.SetSceneInternal(this);
}

void TarvoScene::RemoveRootTransform(Transform& root)
{
    root.GetSceneRootNode().RemoveFromList();
    root.SetSceneInternal(nullptr);
}

void TarvoScene::DetachAllRoots()
{
    // Each pass unlinks the front node, which is what ends the loop.
    while (Transform::SceneRootNode* node = m_Roots.front())
        RemoveRootTransform(*node->GetOwner());
}
