#pragma once
// The seam to the runtime scene manager's root lists. Every root Transform
// belongs to one scene; the scene manager owns the scenes and their lists
// and installs itself here when it starts. Until then there are no scenes:
// the queries answer null and adding or removing a root does nothing, so a
// new root joins no scene.
class Transform;
// A scene; its layout belongs to the scene manager.
class TarvoScene;

// What the runtime scene manager supplies to the object model.
class SceneRootList
{
public:
    virtual ~SceneRootList() = default;

    // The active scene, else the top of the stack of scenes being loaded,
    // else null.
    virtual TarvoScene* GetActiveScene() = 0;
    // The top of the activation stack (the scene whose activation is
    // running); null when the stack is empty.
    virtual TarvoScene* GetActivatingScene() = 0;
    // Links the root at the front of the scene's root list and sets its scene
    // pointer; nothing when it is in a root list already.
    virtual void AddRootToScene(TarvoScene& scene, Transform& root) = 0;
    // Takes the root out of its scene's root list; nothing when it is in none.
    virtual void RemoveRootFromScene(Transform& root) = 0;
};

// Null until the scene manager installs itself.
SceneRootList* GetSceneRootList();
// Installs (or, with null, removes) the process-wide scene manager; main
// thread.
void SetSceneRootList(SceneRootList* sceneRootList);

// Forwarders that skip the step while no scene manager is installed.
namespace SceneRoots
{
    TarvoScene* GetActiveScene();
    TarvoScene* GetActivatingScene();
    // The scene a new root joins: the activating scene, else the active one.
    TarvoScene* GetSceneForNewRoot();
    // Nothing for a null scene.
    void AddRootToScene(TarvoScene* scene, Transform& root);
    void RemoveRootFromScene(Transform& root);
}
