/*
 * Owns the Bullet world of a scene, keeps its actors in step with it and runs each step as a task.
 * simulate() prepares the step on the calling thread and starts the task; RunStep() advances
 * Bullet and collects touches; releasing the task sets stepDone. fetchResults() waits for that or
 * polls it, reopens the scene for changes and raises the events. From simulate() until a
 * successful fetchResults(), the simulating flag makes the changing calls refuse.
 */
#include <cmath>
#include <cstring>
#include <thread>
#include "Runtime/Physics/Library/LibraryWorld.h"
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{

SceneImpl::SceneImpl()
{
    stepTask.scene = this;
}

SceneImpl::~SceneImpl()
{
    // The world goes before the solver, broadphase, dispatcher and configuration, because it uses
    // them and does not own them. The pair filter outlives the broadphase, whose pair cache points
    // to it.
    for (int i = 0; i < pairs.size(); ++i)
        DeleteObject(pairs[i]);
    delete world;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete configuration;
    DestroyPairFilter(pairFilter);
    DeleteObject(taskManager);
}

Scene* Physics::createScene(const SceneDesc& desc)
{
    // A size without data is refused, as the copy below would read from null. A bounce threshold
    // of zero is valid.
    if (!IsFinite(desc.gravity) || !std::isfinite(desc.bounceThresholdVelocity) || desc.bounceThresholdVelocity < 0.0f
        || (desc.filterShaderDataSize > 0 && desc.filterShaderData == nullptr))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Physics::createScene: invalid scene description.");
        return nullptr;
    }
    SceneImpl* scene = NewObject<SceneImpl>("Scene");
    if (scene == nullptr)
        return nullptr;
    scene->taskManager = NewObject<TaskManager>("TaskManager", desc.cpuDispatcher);
    scene->gravity = desc.gravity;
    scene->bounceThreshold = desc.bounceThresholdVelocity;
    scene->shader = desc.filterShader;
    // The shader data is copied, so the caller's buffer need not outlive this call. Element 0 is
    // touched only when the size is not zero.
    scene->shaderData.resize(static_cast<int>(desc.filterShaderDataSize));
    if (desc.filterShaderDataSize > 0)
        std::memcpy(&scene->shaderData[0], desc.filterShaderData, desc.filterShaderDataSize);
    scene->callback = desc.simulationEventCallback;
    scene->flags = desc.flags;

    scene->configuration = new btDefaultCollisionConfiguration();
    scene->dispatcher = new btCollisionDispatcher(scene->configuration);
    // Contacts are kept within a fixed distance; each pair's own contact
    // offsets decide which of them touch.
    scene->dispatcher->setDispatcherFlags(scene->dispatcher->getDispatcherFlags() & ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    scene->dispatcher->setNearCallback(GetNearCallback());
    scene->broadphase = new btDbvtBroadphase();
    scene->pairFilter = CreatePairFilter();
    scene->broadphase->getOverlappingPairCache()->setOverlapFilterCallback(scene->pairFilter);
    scene->solver = new btSequentialImpulseConstraintSolver();
    scene->world = new LibraryWorld(*scene, scene->dispatcher, scene->broadphase, scene->solver, scene->configuration);
    // Bullet then refreshes the bounds of active objects only, which saves work for sleeping ones
    // but obliges code that moves them to update their bounds itself.
    scene->world->setForceUpdateAllAabbs(false);
    scene->world->setGravity(ToBullet(desc.gravity));
    // Turns off Bullet's continuous collision dispatch, so contacts are found at discrete poses.
    scene->world->getDispatchInfo().m_useContinuous = false;
    return scene;
}

bool SceneImpl::RefuseWhileStepping(const char* operation) const
{
    // Relaxed is enough for this flag because stepDone carries the ordering between the stepping
    // thread and the caller.
    if (!simulating.load(std::memory_order_relaxed))
        return false;
    ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "%s: not allowed while the scene simulates.", operation);
    return true;
}

void Scene::release()
{
    SceneImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("Scene::release"))
        return;
    // Both loops take from the end and rely on each call shrinking the list. Actors are only
    // removed, not destroyed, and may be added to another scene.
    while (self.constraints.size() > 0)
        self.constraints[self.constraints.size() - 1]->release();
    while (self.actors.size() > 0)
        removeActor(*self.actors[self.actors.size() - 1]->api, false);
    DeleteObject(&self);
}

void Scene::addActor(RigidActor& actor)
{
    SceneImpl& self = Impl(*this);
    ActorImpl& impl = Impl(actor);
    if (self.RefuseWhileStepping("Scene::addActor"))
        return;
    if (impl.scene != nullptr)
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "Scene::addActor: the actor is in a scene already.");
        return;
    }
    // Set before AddObjectsToWorld(), which reaches the world through this pointer.
    impl.scene = &self;
    // RunStep() takes Bullet's contact distance from the largest offset, so shapes made before the
    // actor joined are noted now.
    for (int i = 0; i < impl.shapes.size(); ++i)
        self.NoteContactOffset(impl.shapes[i]->contactOffset);
    self.actors.push_back(&impl);
    if (impl.dynamic)
        self.dynamicActors.push_back(&impl);
    impl.AddObjectsToWorld();
    impl.reportedSleeping = false;
    if (impl.dynamic)
        impl.Wake();
}

void Scene::removeActor(RigidActor& actor, bool wakeOnLostTouch)
{
    SceneImpl& self = Impl(*this);
    ActorImpl& impl = Impl(actor);
    if (self.RefuseWhileStepping("Scene::removeActor"))
        return;
    if (impl.scene != &self)
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "Scene::removeActor: the actor is not in this scene.");
        return;
    }
    // Pairs go while the objects are still in the world and the actor still knows its scene; the
    // scene pointer is cleared last because RemoveObjectsFromWorld() needs it.
    if (impl.body != nullptr)
        self.PurgeObjectPairs(impl.body);
    for (int i = 0; i < impl.shapes.size(); ++i)
    {
        if (impl.shapes[i]->object != nullptr)
            self.PurgeObjectPairs(impl.shapes[i]->object);
        self.RemoveShapePairs(impl.shapes[i], wakeOnLostTouch, true, true);
    }
    impl.RemoveObjectsFromWorld();
    RemoveKeepingOrder(self.actors, &impl);
    RemoveKeepingOrder(self.dynamicActors, &impl);
    impl.scene = nullptr;
}

uint32_t Scene::getNbActors(uint32_t actorTypes) const
{
    // Counted from the two lists: the step asks every time, and walking
    // thousands of static actors for it costs more than the step of a
    // sleeping scene.
    const SceneImpl& self = Impl(*this);
    const uint32_t dynamicCount = static_cast<uint32_t>(self.dynamicActors.size());
    uint32_t count = 0;
    if ((actorTypes & kActorTypeDynamic) != 0)
        count += dynamicCount;
    // Every dynamic actor is in both lists, so the rest are static: 10 actors with 3 dynamic ones
    // leave 7.
    if ((actorTypes & kActorTypeStatic) != 0)
        count += static_cast<uint32_t>(self.actors.size()) - dynamicCount;
    return count;
}

uint32_t Scene::getActors(uint32_t actorTypes, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const SceneImpl& self = Impl(*this);
    uint32_t index = 0, count = 0;
    for (int i = 0; i < self.actors.size() && count < bufferSize; ++i)
    {
        if ((actorTypes & (self.actors[i]->dynamic ? kActorTypeDynamic : kActorTypeStatic)) == 0)
            continue;
        // startIndex counts matching actors only. For static, dynamic, static, dynamic and a
        // request for dynamic ones from index 1, the fourth actor comes first.
        if (index++ >= startIndex)
            buffer[count++] = self.actors[i]->api;
    }
    return count;
}

void Scene::setGravity(const Vector3f& gravity)
{
    SceneImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("Scene::setGravity"))
        return;
    if (!IsFinite(gravity))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Scene::setGravity: invalid value.");
        return;
    }
    self.gravity = gravity;
    self.world->setGravity(ToBullet(gravity));
    // Bullet's own setGravity skips these bodies, as they have world gravity disabled. Sleeping
    // bodies get the new value but are not woken.
    for (int i = 0; i < self.dynamicActors.size(); ++i)
        self.dynamicActors[i]->UpdateGravity();
}

Vector3f Scene::getGravity() const { return Impl(*this).gravity; }

void Scene::setBounceThresholdVelocity(float speed)
{
    SceneImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("Scene::setBounceThresholdVelocity"))
        return;
    if (!std::isfinite(speed) || speed < 0.0f)
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Scene::setBounceThresholdVelocity: invalid value.");
        return;
    }
    self.bounceThreshold = speed;
}

float Scene::getBounceThresholdVelocity() const { return Impl(*this).bounceThreshold; }

void Scene::setSimulationEventCallback(SimulationEventCallback* callback)
{
    SceneImpl& self = Impl(*this);
    if (!self.RefuseWhileStepping("Scene::setSimulationEventCallback"))
        self.callback = callback;
}

SimulationEventCallback* Scene::getSimulationEventCallback() const { return Impl(*this).callback; }
uint32_t Scene::getFlags() const { return Impl(*this).flags; }
TaskManager* Scene::getTaskManager() const { return Impl(*this).taskManager; }

// Stepping.

void SceneImpl::SetSolverIterations()
{
    // Bullet has one count for the whole world, so the most demanding active body sets it: sums of
    // 5 and 10 give 10. Sleeping bodies are left out, and with none awake it stays 1.
    int iterations = 1;
    for (int i = 0; i < dynamicActors.size(); ++i)
    {
        const ActorImpl& actor = *dynamicActors[i];
        if (actor.body->isActive())
            iterations = btMax(iterations, static_cast<int>(actor.positionIterations + actor.velocityIterations));
    }
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = iterations;
    info.m_restitutionVelocityThreshold = bounceThreshold;
}

bool Scene::simulate(float dt, BaseTask* completionTask)
{
    SceneImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("Scene::simulate"))
        return false;
    if (!std::isfinite(dt) || dt <= 0.0f)
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Scene::simulate: the time step must be positive.");
        return false;
    }
    self.simulating.store(true, std::memory_order_relaxed);
    self.stepDt = dt;
    self.SetSolverIterations();
    self.PrepareConstraints(dt);
    // Lowered before the task can start; later it could overwrite the true set by a step that has
    // already finished.
    self.stepDone.store(false, std::memory_order_release);
    self.stepTask.setContinuation(*self.taskManager, completionTask);
    // Comes last, since from here the step may run on another thread while this call returns.
    self.stepTask.removeReference();
    return true;
}

void StepTask::run()
{
    scene->RunStep();
}

void StepTask::release()
{
    // Everything needed is copied to locals first. Once stepDone is true, the waiting thread may
    // start another step or release the scene, and this task with it, so no member is touched
    // after the store.
    BaseTask* continuation = m_Continuation;
    m_Continuation = nullptr;
    SceneImpl* owner = scene;
    owner->stepDone.store(true, std::memory_order_release);
    if (continuation != nullptr)
        continuation->removeReference();
}

void SceneImpl::RunStep()
{
    // Bullet keeps one contact distance for the process; one scene steps at a time.
    gContactBreakingThreshold = 2.0f * largestContactOffset;
    // Zero substeps makes Bullet take a single step of exactly stepDt, with no fixed-step
    // splitting.
    world->stepSimulation(stepDt, 0, stepDt);
    // Shapes with their own objects follow their body.
    for (int i = 0; i < dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *dynamicActors[i];
        // A sleeping body has not moved, so its shapes are in place already.
        if (!actor.body->isActive())
            continue;
        for (int s = 0; s < actor.shapes.size(); ++s)
            if (actor.shapes[s]->object != nullptr)
                PlaceShape(*actor.shapes[s]);
    }
    // Touches are only gathered here; the callback gets its events later, on the thread that calls
    // fetchResults().
    CollectTouches();
}

bool Scene::checkResults(bool block)
{
    SceneImpl& self = Impl(*this);
    if (!self.simulating.load(std::memory_order_relaxed))
        return true;
    // The acquire pairs with the release store in StepTask::release(), so a caller that sees true
    // also sees the step's results. Without block it returns false at once instead of yielding.
    while (!self.stepDone.load(std::memory_order_acquire))
    {
        if (!block)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool Scene::fetchResults(bool block)
{
    SceneImpl& self = Impl(*this);
    // With no step pending this succeeds without raising events.
    if (!self.simulating.load(std::memory_order_relaxed))
        return true;
    if (!checkResults(block))
        return false;
    // Cleared before the events are raised, so calls made from the callback are no longer refused
    // as being inside the step.
    self.simulating.store(false, std::memory_order_relaxed);
    self.RaiseEvents();
    return true;
}

}
