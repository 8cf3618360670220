#pragma once
// Network managers on 127.0.0.1 in one process, each with its own peer,
// their updates run by the test as the player loop would. Every wait is
// bounded. The base is the test's own fixture (scripts, for one).
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace NetworkTests
{
template<class Base>
class NetworkManagerTestOn : public Base
{
protected:
    void TearDown() override
    {
        for (NetworkManager* manager : m_Managers)
            DestroySingleObject(manager);
        m_Managers.clear();
        m_Pollers.clear();
        Base::TearDown();
    }

    NetworkManager* Make()
    {
        NetworkManager* manager = static_cast<NetworkManager*>(
            Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->GetPeer().SetTimeout(400);
        m_Managers.push_back(manager);
        return manager;
    }

    NetworkManager* Server(int32_t connections = 4)
    {
        NetworkManager* server = Make();
        EXPECT_EQ(0, server->InitializeServer(connections, 0));
        return server;
    }

    NetworkManager* Join(NetworkManager* server, const char* password = "")
    {
        NetworkManager* client = Make();
        EXPECT_EQ(0, client->Connect("127.0.0.1", server->GetPeer().GetInternalID().port, core::string(password)));
        return client;
    }

    // Updates every manager until the condition holds; false after the bound.
    bool UpdateUntil(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            for (const std::function<void()>& poll : m_Pollers)
                poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Some frames without a condition.
    void UpdateFor(int milliseconds)
    {
        UpdateUntil([] { return false; }, milliseconds);
    }

    std::vector<NetworkManager*> m_Managers;
    // Fake servers' own updates, run beside the managers'.
    std::vector<std::function<void()>> m_Pollers;
};
using NetworkManagerTest = NetworkManagerTestOn<::testing::Test>;
} // namespace NetworkTests
