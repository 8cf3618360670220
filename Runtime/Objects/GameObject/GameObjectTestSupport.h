#pragma once
// Building GameObject trees in tests the way loading builds them: objects
// and component lists first, then m_Father and m_Children, then the root
// Transform's AwakeAfterLoad builds the hierarchy. Everything made through a
// TestGameObjects is destroyed with it (components before GameObjects, the
// newest first); objects the test destroyed itself are skipped. Objects made
// elsewhere are kept with Keep, a cloned tree with KeepTree.
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"

class TestGameObjects
{
public:
    TestGameObjects() = default;
    TestGameObjects(const TestGameObjects&) = delete;
    TestGameObjects& operator=(const TestGameObjects&) = delete;

    ~TestGameObjects()
    {
        DestroyAll(false);
        DestroyAll(true);
    }

    // Remembers an object made elsewhere for destruction.
    template<class T>
    T* Keep(T* object)
    {
        m_InstanceIDs.push_back(object->GetInstanceID());
        return object;
    }

    // Remembers a GameObject made elsewhere (a clone), its components and
    // the GameObjects under it: destroying the GameObject alone would leave
    // its components alive, pointing at freed memory.
    GameObject* KeepTree(GameObject& gameObject)
    {
        Keep(&gameObject);
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            Keep(gameObject.GetComponentAt(i));
        if (const Transform* transform = gameObject.FindTransform())
            for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
                KeepTree(*transform->GetChild(i)->GetGameObject());
        return &gameObject;
    }

    template<class T>
    T* Make(int32_t instanceID = 0)
    {
        return Keep(ProduceForTest<T>(instanceID));
    }

    // Inactive, with a Transform listed but not yet awoken.
    GameObject* MakeGameObject(const char* name, bool withTransform = true)
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->Reset();
        gameObject->SetName(name);
        if (withTransform)
            gameObject->AppendComponentPair(MakeTransform());
        return gameObject;
    }

    Transform* MakeTransform()
    {
        Transform* transform = Make<Transform>();
        transform->Reset();
        return transform;
    }

    // Completes the component through AddComponentInternal.
    template<class T>
    T* AddComponent(GameObject& gameObject)
    {
        T* component = Make<T>();
        gameObject.AddComponentInternal(component);
        return component;
    }

    static void Link(Transform& parent, Transform& child)
    {
        parent.GetChildrenInternal().push_back(&child);
        child.SetParentInternal(&parent);
    }

    static void Link(GameObject& parent, GameObject& child) { Link(*parent.FindTransform(), *child.FindTransform()); }

    // The loader's last step for a tree.
    static void BuildHierarchy(GameObject& root) { root.FindTransform()->AwakeAfterLoad(kDidLoadFromDisk); }

    static bool IsAlive(int32_t instanceID) { return InstanceIDToObject(instanceID) != nullptr; }

private:
    void DestroyAll(bool gameObjects)
    {
        for (auto it = m_InstanceIDs.rbegin(); it != m_InstanceIDs.rend(); ++it)
        {
            Object* object = InstanceIDToObject(*it);
            if (object != nullptr && object->IsDerivedFrom(&TypeRecords::GameObject) == gameObjects)
            {
                object->SetIsPersistent(false);
                DestroySingleObject(object);
            }
        }
    }

    std::vector<int32_t> m_InstanceIDs;
};

// A scene manager with plain root lists, installed while it lives. Declare
// it before the objects, so that it outlives them.
class TestSceneRoots : public SceneRootList
{
public:
    struct Scene
    {
        IntrusiveList<Transform::SceneRootNode> roots;
    };

    TestSceneRoots() : m_Previous(GetSceneRootList()) { SetSceneRootList(this); }
    ~TestSceneRoots() override { SetSceneRootList(m_Previous); }

    // The seam sees scenes only as opaque pointers.
    static TarvoScene* AsScene(Scene& scene) { return reinterpret_cast<TarvoScene*>(&scene); }

    TarvoScene* GetActiveScene() override { return activeScene; }
    TarvoScene* GetActivatingScene() override { return nullptr; }
    void AddRootToScene(TarvoScene& scene, Transform& root) override
    {
        if (root.GetSceneRootNode().IsInList())
            return;
        reinterpret_cast<Scene&>(scene).roots.push_front(root.GetSceneRootNode());
        root.SetSceneInternal(&scene);
    }
    void RemoveRootFromScene(Transform& root) override
    {
        root.GetSceneRootNode().RemoveFromList();
        root.SetSceneInternal(nullptr);
    }

    TarvoScene* activeScene = nullptr;

private:
    SceneRootList* m_Previous;
};
