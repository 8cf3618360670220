#pragma once
// Modal presentation between view controllers. A controller presents at
// most one other; presenting or dismissing marks the controller being
// presented or dismissed at once, and the transition (animated or not)
// finishes on a later run-loop pass, which then runs the completion. The
// host has no widgets: presented controllers draw nothing. Main thread only.
#include <cstdint>

typedef void (*HostCompletion)(void* userData);

class HostViewController
{
public:
    HostViewController() = default;
    HostViewController(const HostViewController&) = delete;
    HostViewController& operator=(const HostViewController&) = delete;
    // Leaves the chain it is in and cancels its pending completions.
    virtual ~HostViewController();

    // Refused with a log line, and no completion, when this controller
    // already presents one, when controller is null, this one, or already
    // presented.
    bool PresentViewController(HostViewController* controller, bool animated, HostCompletion completion, void* userData);
    // Dismisses the controller this one presents, or else this one from its
    // presenter; nothing (and no completion) when neither is there.
    void DismissViewController(bool animated, HostCompletion completion, void* userData);

    HostViewController* GetPresentedViewController() const { return m_Presented; }
    HostViewController* GetPresentingViewController() const { return m_Presenting; }
    bool IsBeingPresented() const { return m_BeingPresented; }
    bool IsBeingDismissed() const { return m_BeingDismissed; }

    // Leaves the chain at once, without a transition, and cancels the
    // pending completions (a new run).
    void ForgetPresentations();

    // Called when a presentation of this controller begins (a presented
    // controller's own work, such as writing what it shares).
    virtual void WillBePresented() {}
    // Called when a dismissal of this controller has begun (it is marked as
    // being dismissed); the controller may be destroyed in it.
    virtual void WillBeDismissed() {}

private:
    friend struct HostPresentationTransitions;

    HostViewController* m_Presented = nullptr;
    HostViewController* m_Presenting = nullptr;
    bool m_BeingPresented = false;
    bool m_BeingDismissed = false;
};

// The last controller in the chain of presented controllers from root (root
// itself when it presents none); null for a null root.
HostViewController* HostTopMostController(HostViewController* root);

// The key window's root view controller, which the shell sets when it makes
// the window; null before.
HostViewController* GetHostKeyWindowRootViewController();
void SetHostKeyWindowRootViewController(HostViewController* controller);

// The key window's content view, over which presented controllers that
// have a view show it; null before the shell sets it.
class HostView;
HostView* GetHostKeyWindowView();
void SetHostKeyWindowView(HostView* view);
