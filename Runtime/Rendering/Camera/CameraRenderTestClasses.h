#pragma once
// A component the camera rendering tests attach to cameras and renderers:
// class ID 90411, base Behaviour. It handles "OnPreCull",
// "OnWillRenderObject", "OnPreRender" and "OnPostRender", writing each
// message's name (with its GameObject's name) to the shared record, and
// runs the test's hooks inside "OnPreRender" and "OnPostRender". Registered from
// RegisterCameraRenderTestClasses, which the camera test executable's
// RegisterTestClasses calls.
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/Behaviour.h"

class TarvoRenderMessageRecorder : public Behaviour
{
public:
    TarvoRenderMessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    uint32_t GetMessageMask() const override;
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    // "OnPreRender Camera", in arrival order, from every recorder.
    static std::vector<std::string>& Record();
    // Runs inside every "OnPreRender" after it is recorded; empty: none.
    static std::function<void(TarvoRenderMessageRecorder&)>& PreRenderHook();
    // The same inside every "OnPostRender".
    static std::function<void(TarvoRenderMessageRecorder&)>& PostRenderHook();

private:
    friend void RegisterCameraRenderTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterCameraRenderTestClasses();
