#pragma once
// The path of the scene's synchronised test view (NetworkTestView.h: scene
// ID 1, its transform observed in delta mode). The server moves it a step
// every tenth of a second of the wall clock (the test build's frames may
// run faster than real time, the network does not) once two players are
// connected; a client's copy follows and logs when it has its initial
// state and when it has reached the path's end.
#include <chrono>
#include <cstdio>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/PlayerTestBuild/NetworkTestView.h"

class NetworkTestPath
{
public:
    static constexpr int kPathSteps = 20;
    static constexpr float kStep = 0.5f;
    static constexpr double kStepSeconds = 0.1;

    // The server's next step along the path, when one is due.
    void Move(const NetworkManager& manager)
    {
        Transform* transform = ViewTransform();
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (transform == nullptr || manager.GetPlayers().size() < 2 || m_Steps >= kPathSteps || now < m_LastStep + kStepSeconds)
            return;
        m_LastStep = now;
        ++m_Steps;
        transform->SetLocalPosition(Vector3f(kStep * float(m_Steps), 1.0f, -2.0f));
    }

    // The client's reports; true once the copy has reached the path's end.
    bool Follow()
    {
        Transform* transform = ViewTransform();
        if (transform == nullptr || !NetworkTestView::GetSceneView()->GetView().initialStateReceived)
            return false;
        const Vector3f position = transform->GetLocalPosition();
        if (!m_ReportedInitial)
        {
            m_ReportedInitial = true;
            printf("network view initial state at step %d\n", int(position.x / kStep + 0.5f));
        }
        if (!m_ReportedEnd && position.x == kStep * kPathSteps && position.y == 1.0f && position.z == -2.0f)
        {
            m_ReportedEnd = true;
            printf("network view followed to the end of its path\n");
        }
        return m_ReportedEnd;
    }

private:
    static Transform* ViewTransform()
    {
        NetworkTestView* view = NetworkTestView::GetSceneView();
        GameObject* gameObject = view != nullptr ? view->GetGameObject() : nullptr;
        return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    }

    int m_Steps = 0;
    double m_LastStep = 0;
    bool m_ReportedInitial = false;
    bool m_ReportedEnd = false;
};
