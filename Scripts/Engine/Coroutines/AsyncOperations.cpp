// The members of AsyncOperation and its two asset-bundle requests: each one
// internal call with the object itself as receiver.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"

namespace TarvoEngine
{
    bool AsyncOperation::get_isDone()
    {
        // A function-local static, so the call object is constructed on the first use and reused
        // by later calls, whichever instance makes them.
        static ICall<bool(Ref<AsyncOperation>)> s_Call{ "TarvoEngine.AsyncOperation::get_isDone()" };
        return s_Call(RefTo(this));
    }

    float AsyncOperation::get_progress()
    {
        static ICall<float(Ref<AsyncOperation>)> s_Call{ "TarvoEngine.AsyncOperation::get_progress()" };
        return s_Call(RefTo(this));
    }

    int32_t AsyncOperation::get_priority()
    {
        static ICall<int32_t(Ref<AsyncOperation>)> s_Call{ "TarvoEngine.AsyncOperation::get_priority()" };
        return s_Call(RefTo(this));
    }

    void AsyncOperation::set_priority(int32_t priority)
    {
        // The text in the parentheses names the script parameter types and must agree with the C++
        // list after the receiver: int32_t goes with System.Int32.
        static ICall<void(Ref<AsyncOperation>, int32_t)> s_Call{ "TarvoEngine.AsyncOperation::set_priority(System.Int32)" };
        s_Call(RefTo(this), priority);
    }

    bool AsyncOperation::get_allowSceneActivation()
    {
        static ICall<bool(Ref<AsyncOperation>)> s_Call{ "TarvoEngine.AsyncOperation::get_allowSceneActivation()" };
        return s_Call(RefTo(this));
    }

    void AsyncOperation::set_allowSceneActivation(bool allow)
    {
        // The C++ bool is spelled System.Boolean in the call's name.
        static ICall<void(Ref<AsyncOperation>, bool)> s_Call{ "TarvoEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)" };
        s_Call(RefTo(this), allow);
    }

    // Releases the native operation first and runs the base finalizer second, in that order even
    // when the release raises. The two asset-bundle requests inherit this, as they declare no
    // finalizer of their own.
    void AsyncOperation::Finalize()
    {
        FinalizeAfter<Super>([this] { InternalDestroy(); });
    }

    // Reached only through Finalize in this class.
    void AsyncOperation::InternalDestroy()
    {
        static ICall<void(Ref<AsyncOperation>)> s_Call{ "TarvoEngine.AsyncOperation::InternalDestroy()" };
        s_Call(RefTo(this));
    }

    Ref<Object> AssetBundleCreateRequest::get_assetBundle()
    {
        // The receiver is typed as the derived request here, unlike the calls above, which take
        // any AsyncOperation.
        static ICall<Ref<Object>(Ref<AssetBundleCreateRequest>)> s_Call{ "TarvoEngine.AssetBundleCreateRequest::get_assetBundle()" };
        return s_Call(RefTo(this));
    }

    void AssetBundleCreateRequest::DisableCompatibilityChecks()
    {
        static ICall<void(Ref<AssetBundleCreateRequest>)> s_Call{ "TarvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()" };
        s_Call(RefTo(this));
    }

    Ref<Object> AssetBundleRequest::get_asset()
    {
        static ICall<Ref<Object>(Ref<AssetBundleRequest>)> s_Call{ "TarvoEngine.AssetBundleRequest::get_asset()" };
        return s_Call(RefTo(this));
    }

    Ref<Array<Ref<Object>>> AssetBundleRequest::get_allAssets()
    {
        // The return type is not part of the call's name, so only the template argument states
        // that an array of objects comes back.
        static ICall<Ref<Array<Ref<Object>>>(Ref<AssetBundleRequest>)> s_Call{ "TarvoEngine.AssetBundleRequest::get_allAssets()" };
        return s_Call(RefTo(this));
    }
}
