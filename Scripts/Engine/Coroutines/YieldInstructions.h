#pragma once
// The values a coroutine may yield that the engine recognises by class, the
// script Coroutine object that starting one returns, and the polled waits
// that run as nested coroutines.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;
template<class T>
class ScriptClassBuilder;

namespace TarvoEngine
{
    class YieldInstruction : public ScriptObject
    {
        TARVO_CLASS_NAMED(YieldInstruction, ScriptObject, "YieldInstruction", "TarvoEngine", kEngineImage)
    protected:
        // A finalizer that lets the engine release its record: release, then
        // Base's finalizer, also when release raised (which then passes on).
        template<class Base, class Release>
        void FinalizeAfter(Release release)
        {
            try
            {
                release();
            }
            catch (...)
            {
                static_cast<Base*>(this)->Base::Finalize();
                throw;
            }
            static_cast<Base*>(this)->Base::Finalize();
        }
    };

    // Resumes at the end of the frame, after rendering.
    class WaitForEndOfFrame : public YieldInstruction
    {
        TARVO_CLASS_NAMED(WaitForEndOfFrame, YieldInstruction, "WaitForEndOfFrame", "TarvoEngine", kEngineImage)
    };

    // Resumes in the next fixed step.
    class WaitForFixedUpdate : public YieldInstruction
    {
        TARVO_CLASS_NAMED(WaitForFixedUpdate, YieldInstruction, "WaitForFixedUpdate", "TarvoEngine", kEngineImage)
    };

    // Resumes in the first frame whose scaled time has passed the yield's
    // time by the seconds; never in the frame of the yield.
    class WaitForSeconds : public YieldInstruction
    {
        TARVO_CLASS_NAMED(WaitForSeconds, YieldInstruction, "WaitForSeconds", "TarvoEngine", kEngineImage)
    public:
        void Ctor(float seconds) { m_Seconds = seconds; }

        // Engine code reads it as the object's first field.
        float m_Seconds = 0.0f;
    };
    static_assert(sizeof(WaitForSeconds) == 24, "the seconds are the one field, at 16");

    // Stepped once a frame as a nested coroutine until IsStillWaiting turns
    // false; the yielding coroutine resumes in that step.
    class PollingYieldInstruction : public ScriptObject, public IEnumerator
    {
        TARVO_CLASS_NAMED(PollingYieldInstruction, ScriptObject, "PollingYieldInstruction", "TarvoEngine", kEngineImage, IEnumerator)
    public:
        virtual bool get_IsStillWaiting() = 0;
        bool MoveNext() override { return get_IsStillWaiting(); }
        Ref<ScriptObject> get_Current() override { return Ref<ScriptObject>(); }
        void Reset() override {}
    };

    // Waits in unscaled real time, checked once a frame.
    class WaitForRealTime : public PollingYieldInstruction
    {
        TARVO_CLASS_NAMED(WaitForRealTime, PollingYieldInstruction, "WaitForRealTime", "TarvoEngine", kEngineImage)
    public:
        void Ctor(float seconds);
        bool get_IsStillWaiting() override;

    private:
        float m_EndTime = 0.0f;
    };

    // What StartCoroutine returns: yielding it waits for that coroutine.
    // Made by the engine without constructor; its finalizer lets the engine
    // free the coroutine's record.
    class Coroutine : public YieldInstruction
    {
        TARVO_CLASS_NAMED(Coroutine, YieldInstruction, "Coroutine", "TarvoEngine", kEngineImage)
    public:
        void Finalize() override;

        // The engine's coroutine record; read as the object's first field.
        intptr_t m_Ptr = 0;

    private:
        void ReleaseCoroutine();
    };
    static_assert(sizeof(Coroutine) == 24, "the record is the one field, at 16");

    // An engine operation that a coroutine can wait for: yielding one resumes
    // when it is done. Made by the engine without constructor; its finalizer
    // drops the engine's operation. A zero pointer makes every member raise
    // NullReferenceException "GetRef".
    class AsyncOperation : public YieldInstruction
    {
        TARVO_CLASS_NAMED(AsyncOperation, YieldInstruction, "AsyncOperation", "TarvoEngine", kEngineImage)
    public:
        bool get_isDone();
        // 0 to 1.
        float get_progress();
        int32_t get_priority();
        // A negative priority is logged and stored as 0.
        void set_priority(int32_t priority);
        bool get_allowSceneActivation();
        void set_allowSceneActivation(bool allow);
        void Finalize() override;

        // The native operation; read as the object's first field.
        intptr_t m_Ptr = 0;

    private:
        void InternalDestroy();
    };
    static_assert(sizeof(AsyncOperation) == 24, "the operation is the one field, at 16");

    // Loading an asset bundle; reading the bundle finishes the load at once.
    class AssetBundleCreateRequest : public AsyncOperation
    {
        TARVO_CLASS_NAMED(AssetBundleCreateRequest, AsyncOperation, "AssetBundleCreateRequest", "TarvoEngine", kEngineImage)
    public:
        // Null when the load failed.
        Ref<Object> get_assetBundle();
        void DisableCompatibilityChecks();
    };

    // Loading assets out of an asset bundle; reading them waits for the load.
    class AssetBundleRequest : public AsyncOperation
    {
        TARVO_CLASS_NAMED(AssetBundleRequest, AsyncOperation, "AssetBundleRequest", "TarvoEngine", kEngineImage)
    public:
        // The first loaded object of the requested type, or null.
        Ref<Object> get_asset();
        // Every loaded object of the requested type, in load order.
        Ref<Array<Ref<Object>>> get_allAssets();
    };
}

// The classes above into "TarvoEngine.dll".
void RegisterYieldInstructionScriptClasses(ScriptRegistration& r);
// MonoBehaviour's starting and stopping members.
void RegisterMonoBehaviourCoroutineMethods(ScriptClassBuilder<TarvoEngine::MonoBehaviour>& monoBehaviour);
