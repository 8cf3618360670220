#pragma once
// TarvoScene: one scene's record, shared by the scene manager's lists and
// the load operations (reference counted). It holds the scene's paths, its
// handle for scripts, its state, its four per-scene managers (by instance
// ID) and the list of its root Transforms.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"

class Object;

enum : int32_t { kLevelManagerCount = kManagerCount - kFirstLevelManagerSlot };

// How a loaded scene is activated.
enum SceneLoadMode : int32_t
{
    // Replaces the current world.
    kLoadSceneSingle = 0,
    // Joins the current world.
    kLoadSceneAdditive = 1,
    // The player's first scene: as single, plus the first-scene steps.
    kLoadSceneFirst = 2
};

class TarvoScene : public ThreadSharedObject
{
public:
    enum State : int32_t
    {
        kNotLoaded = 0,
        kLoading = 1,
        kLoaded = 2,
        kUnloading = 3
    };
    typedef IntrusiveList<Transform::SceneRootNode> RootList;

    // State not loaded; the name is the path's last component without
    // extension.
    TarvoScene(MemoryLabel objectLabel, const core::string& path, const core::string& sharedAssetsPath, const GUID& guid, int32_t buildIndex);
    // Unlinks the roots still listed.
    ~TarvoScene() override;

    // Made with the SceneManager label: frees with it at the last release.
    void Release() { ThreadSharedObject::Release(kMemSceneManager); }

    // From the runtime instance-ID sequence, drawn on first use: start-up
    // makes the DontDestroyOnLoad scene but takes no runtime ID before the
    // first object. Main thread.
    int32_t GetHandle() const;
    MemoryLabel GetObjectLabel() const { return m_ObjectLabel; }
    const core::string& GetPath() const { return m_Path; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    const GUID& GetGUID() const { return m_GUID; }
    int32_t GetBuildIndex() const { return m_BuildIndex; }
    State GetState() const { return m_State; }
    void SetState(State state) { m_State = state; }
    // False once a load found its scene file or shared assets unreadable:
    // the scene is there, empty of what those held. Main thread.
    bool AreFilesRead() const { return m_FilesRead; }
    void SetFilesRead(bool read) { m_FilesRead = read; }

    // The instance ID of the per-scene manager of slot kFirstLevelManagerSlot
    // + index (0 = none).
    int32_t GetLevelManagerID(int32_t index) const { return m_LevelManagers[index]; }
    void SetLevelManagerID(int32_t index, int32_t instanceID) { m_LevelManagers[index] = instanceID; }
    // The live per-scene manager of a global manager slot 25-28; null for
    // another slot or none.
    Object* GetLevelGameManager(int32_t slot) const;

    // Links the root at the front of the list (nothing when it is linked in
    // a list already) and sets its scene.
    void AddRootTransform(Transform& root);
    // Unlinks the root and clears its scene.
    static void RemoveRootTransform(Transform& root);
    // Unlinks every root, clearing its scene, destroying nothing.
    void DetachAllRoots();
    RootList& GetRoots() { return m_Roots; }

private:
    mutable int32_t m_Handle;
    MemoryLabel m_ObjectLabel;
    core::string m_Path;
    core::string m_Name;
    core::string m_SharedAssetsPath;
    GUID m_GUID;
    int32_t m_BuildIndex;
    State m_State;
    bool m_FilesRead;
    int32_t m_LevelManagers[kLevelManagerCount];
    RootList m_Roots;
};
