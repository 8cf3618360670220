#include "Platform/Host/HostViewController.h"
#include <vector>
#include "Platform/Host/RunLoop.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"

// Transitions under way; one run-loop task finishes every transition that
// was begun before it runs.
struct HostPresentationTransitions
{
    struct Transition
    {
        HostViewController* presenter;
        HostViewController* presented;
        bool dismissing;
        HostCompletion completion;
        void* userData;
    };

    static std::vector<Transition, stl_allocator<Transition, kMemDefault>>& Pending()
    {
        static std::vector<Transition, stl_allocator<Transition, kMemDefault>> s_Pending;
        return s_Pending;
    }

    static void Begin(const Transition& transition)
    {
        if (Pending().empty())
            HostRunLoop::Main().DispatchMain(FinishAll, nullptr);
        Pending().push_back(transition);
    }

    static void Finish(const Transition& transition)
    {
        if (transition.dismissing)
        {
            transition.presented->m_BeingDismissed = false;
            transition.presented->m_Presenting = nullptr;
            transition.presenter->m_Presented = nullptr;
        }
        else
        {
            transition.presented->m_BeingPresented = false;
        }
        if (transition.completion != nullptr)
            transition.completion(transition.userData);
    }

    static void FinishAll(void*)
    {
        // Completions may begin new transitions: those finish on a later pass.
        std::vector<Transition, stl_allocator<Transition, kMemDefault>> due;
        due.swap(Pending());
        for (const Transition& transition : due)
            Finish(transition);
    }

    static void Forget(HostViewController* controller)
    {
        auto& pending = Pending();
        for (size_t i = pending.size(); i-- > 0;)
        {
            if (pending[i].presenter == controller || pending[i].presented == controller)
                pending.erase(pending.begin() + i);
        }
    }
};

HostViewController::~HostViewController()
{
    ForgetPresentations();
}

void HostViewController::ForgetPresentations()
{
    HostPresentationTransitions::Forget(this);
    if (m_Presented != nullptr)
        m_Presented->m_Presenting = nullptr;
    if (m_Presenting != nullptr)
        m_Presenting->m_Presented = nullptr;
    m_Presented = nullptr;
    m_Presenting = nullptr;
    m_BeingPresented = false;
    m_BeingDismissed = false;
}

bool HostViewController::PresentViewController(HostViewController* controller, bool animated, HostCompletion completion, void* userData)
{
    (void)animated;
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr)
    {
        WarningString("Attempt to present a view controller while a presentation is in progress or already done: ignored");
        return false;
    }
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->m_BeingPresented = true;
    controller->WillBePresented();
    HostPresentationTransitions::Begin({ this, controller, false, completion, userData });
    return true;
}

void HostViewController::DismissViewController(bool animated, HostCompletion completion, void* userData)
{
    (void)animated;
    HostViewController* presenter = m_Presented != nullptr ? this : m_Presenting;
    if (presenter == nullptr || presenter->m_Presented->m_BeingDismissed)
        return;
    presenter->m_Presented->m_BeingDismissed = true;
    HostPresentationTransitions::Begin({ presenter, presenter->m_Presented, true, completion, userData });
}

HostViewController* HostTopMostController(HostViewController* root)
{
    HostViewController* top = root;
    while (top != nullptr && top->GetPresentedViewController() != nullptr)
        top = top->GetPresentedViewController();
    return top;
}

static HostViewController* s_KeyWindowRootViewController = nullptr;

HostViewController* GetHostKeyWindowRootViewController()
{
    return s_KeyWindowRootViewController;
}

void SetHostKeyWindowRootViewController(HostViewController* controller)
{
    s_KeyWindowRootViewController = controller;
}
