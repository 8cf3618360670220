#pragma once
// A fresh kit for a test: no attached devices, tick 0, the empty device
// active, and a scriptable source whose controllers go with the scope.
// ScopedInputKit serves any fixture (the frame fixture's player loop
// advances the kit); InputKitTest steps it by hand.
#include <gtest/gtest.h>
#include <memory>
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/ScriptableDeviceSource.h"

class ScopedInputKit
{
public:
    ScopedInputKit() { InputKitManager::Reset(); }
    ~ScopedInputKit()
    {
        m_Source.reset();
        InputKitManager::Reset();
    }
    ScopedInputKit(const ScopedInputKit&) = delete;
    ScopedInputKit& operator=(const ScopedInputKit&) = delete;

    ScriptableDeviceSource& Source() { return *m_Source; }

private:
    std::unique_ptr<ScriptableDeviceSource> m_Source = std::make_unique<ScriptableDeviceSource>();
};

class InputKitTest : public ::testing::Test
{
protected:
    ScriptableDeviceSource& Source() { return m_Kit.Source(); }
    // Advances the kit by one frame of 1/60 s.
    static void Frame() { InputKitManager::Update(1.0f / 60.0f); }

private:
    ScopedInputKit m_Kit;
};
