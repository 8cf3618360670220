#pragma once
// A fresh kit for each test: no attached devices, tick 0, the empty device
// active, and a scriptable source whose controllers go with the test.
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/ScriptableDeviceSource.h"

class InputKitTest : public ::testing::Test
{
protected:
    InputKitTest() { InputKitManager::Reset(); }
    ~InputKitTest() override
    {
        m_Source.reset();
        InputKitManager::Reset();
    }

    ScriptableDeviceSource& Source() { return *m_Source; }
    // Advances the kit by one frame of 1/60 s.
    static void Frame() { InputKitManager::Update(1.0f / 60.0f); }

private:
    std::unique_ptr<ScriptableDeviceSource> m_Source = std::make_unique<ScriptableDeviceSource>();
};
