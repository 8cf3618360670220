/*
 * Links and unlinks controllers that present one another, and finishes each transition from a main
 * run-loop task. Presenting sets the links at once and leaves the flag to be cleared later;
 * dismissing sets the flag at once and leaves the links until the end. Both go through Begin,
 * which stores the transition and queues a task that looks it up again by number.
 */
#include "Platform/Host/HostViewController.h"
#include <cstdint>
#include <vector>
#include "Platform/Host/RunLoop.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"

// Transitions under way, each finished by a run-loop task of its own that
// finds it by number (a transition of a controller that is gone is no
// longer there to finish).
struct HostPresentationTransitions
{
    struct Transition
    {
        HostViewController* presenter;
        HostViewController* presented;
        bool dismissing;
        HostCompletion completion;
        void* userData;
        uintptr_t number;
    };

    static std::vector<Transition, stl_allocator<Transition, kMemDefault>>& Pending()
    {
        static std::vector<Transition, stl_allocator<Transition, kMemDefault>> s_Pending;
        return s_Pending;
    }

    static void Begin(Transition transition)
    {
        static uintptr_t s_LastNumber = 0;
        transition.number = ++s_LastNumber;
        Pending().push_back(transition);
        // The task carries the number and not an address, because entries move when the vector
        // grows or shrinks and may be erased by Forget. A number that is no longer found makes the
        // task do nothing.
        HostRunLoop::Main().DispatchMain(FinishOne, reinterpret_cast<void*>(transition.number));
    }

    static void FinishOne(void* number)
    {
        auto& pending = Pending();
        for (size_t i = 0; i < pending.size(); ++i)
        {
            if (pending[i].number != reinterpret_cast<uintptr_t>(number))
                continue;
            // Copied and erased before finishing: the completion may begin another transition,
            // whose push_back could move the entries under a reference.
            const Transition transition = pending[i];
            pending.erase(pending.begin() + i);
            Finish(transition);
            return;
        }
    }

    // A completion may begin a new transition: it finishes on a later pass.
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
        // Runs after the flags and links are settled, so a completion of a dismissal can present
        // again from the same presenter.
        if (transition.completion != nullptr)
            transition.completion(transition.userData);
    }

    static void Forget(HostViewController* controller)
    {
        auto& pending = Pending();
        // Going from the back means an erase shifts only entries already looked at, so none is
        // skipped.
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
    // Pending entries hold raw pointers to both controllers, so they must go before this one can
    // be destroyed; their completions are dropped without being run.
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
    // m_Presented stays set until a dismissal finishes, so presenting while the previous
    // controller is still on its way out is refused too.
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr)
    {
        WarningString("Attempt to present a view controller while a presentation is in progress or already done: ignored");
        return false;
    }
    // Both links and the flag are set before the hook, which can thus already ask who presents it.
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->m_BeingPresented = true;
    controller->WillBePresented();
    HostPresentationTransitions::Begin({ this, controller, false, completion, userData, 0 });
    return true;
}

void HostViewController::DismissViewController(bool animated, HostCompletion completion, void* userData)
{
    (void)animated;
    // In a chain root, sheet, alert, a call on sheet dismisses alert, and so does a call on alert,
    // which presents nothing and falls back to its presenter. Links are kept in pairs, so a
    // presenter found either way has a non-null m_Presented.
    HostViewController* presenter = m_Presented != nullptr ? this : m_Presenting;
    if (presenter == nullptr || presenter->m_Presented->m_BeingDismissed)
        return;
    HostViewController* dismissed = presenter->m_Presented;
    dismissed->m_BeingDismissed = true;
    // Queued ahead of the hook so that, if the hook destroys the controller, its destructor finds
    // this entry and removes it; the completion then does not run.
    HostPresentationTransitions::Begin({ presenter, dismissed, true, completion, userData, 0 });
    // Last: the hook may let go of the controller for good.
    dismissed->WillBeDismissed();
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

static HostView* s_KeyWindowView = nullptr;

HostView* GetHostKeyWindowView()
{
    return s_KeyWindowView;
}

void SetHostKeyWindowView(HostView* view)
{
    s_KeyWindowView = view;
}
