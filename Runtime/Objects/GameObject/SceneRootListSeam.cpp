/*
 * Keeps one process-wide pointer to the scene manager and passes scene queries and root changes
 * through it. The pointer is not owned: replacing it destroys nothing.
 */
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"

static SceneRootList* s_SceneRootList = nullptr;

SceneRootList* GetSceneRootList()
{
    return s_SceneRootList;
}

void SetSceneRootList(SceneRootList* sceneRootList)
{
    s_SceneRootList = sceneRootList;
}

namespace SceneRoots
{
    TarvoScene* GetActiveScene()
    {
        return s_SceneRootList != nullptr ? s_SceneRootList->GetActiveScene() : nullptr;
    }

    TarvoScene* GetActivatingScene()
    {
        return s_SceneRootList != nullptr ? s_SceneRootList->GetActivatingScene() : nullptr;
    }

    // The activating scene wins. If A is active while B is activating, a new root joins B; once
    // nothing is activating, it joins A.
    TarvoScene* GetSceneForNewRoot()
    {
        TarvoScene* activating = GetActivatingScene();
        return activating != nullptr ? activating : GetActiveScene();
    }

    void AddRootToScene(TarvoScene* scene, Transform& root)
    {
        if (s_SceneRootList != nullptr && scene != nullptr)
            s_SceneRootList->AddRootToScene(*scene, root);
    }

    void RemoveRootFromScene(Transform& root)
    {
        if (s_SceneRootList != nullptr)
            s_SceneRootList->RemoveRootFromScene(root);
    }
}
