/*
 * Lets pass tests run without a real graphics device and look at what the code asked of it.
 * PassTest makes a PassTestDevice current, the builders create passes and programs with readable
 * code strings, and the device logs the calls it gets in order. The code string links the two
 * ends: MakeProgram writes it, and the answer function receives it and chooses the result. State
 * handles are the addresses of stored descriptors, so a test can read back what a state was made
 * from.
 */
#pragma once
// Test support for passes: a recording device that answers program creation
// from a script and interns state descriptors, and builders for passes,
// subshaders and programs.
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreationRecord.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// What the device answers for one program creation.
struct ProgramAnswer
{
    // False makes CreateGpuProgram return null and leave the creation record untouched.
    bool create = true;
    // False still returns a program, marked as not supported; this differs from a failed creation.
    bool supported = true;
    int32_t implementation = 1;
    // Appended to the record as the property ids the program reports.
    std::vector<int32_t> reportedIds;
    int32_t vertexChannels = -1;
    // Parameters replaced by one value parameter of this name.
    const char* replacedParameter = nullptr;
};

class PassTestDevice : public RecordingGfxDevice
{
public:
    explicit PassTestDevice(bool threadable = true, GfxRendererID renderer = kGfxRendererOpenGLES3x)
    {
        m_ThreadableBackend = threadable;
        SetRenderer(renderer);
    }

    // Takes the code bytes as text, logs them and builds the program from the scripted answer.
    GpuProgram* CreateGpuProgram(int32_t type, const void* code, size_t codeSize, GpuProgramCreationRecord* record) override
    {
        const std::string text(static_cast<const char*>(code), codeSize);
        {
            // The lock ends before the answer function runs, so a script may wait or take the
            // mutex itself. It also means that answers can run on several threads at once.
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back("CreateGpuProgram");
            createdCodes.push_back(text);
        }
        // Without a script, every creation succeeds with the default answer.
        const ProgramAnswer a = answer ? answer(text) : ProgramAnswer();
        if (!a.create)
            return nullptr;
        GpuProgram* program = NewWithLabel<GpuProgram>(kMemGfxDevice);
        program->m_NotSupported = !a.supported;
        program->m_Implementation = a.implementation;
        for (int32_t id : a.reportedIds)
            record->reportedPropertyIds.push_back(id);
        record->vertexChannels = a.vertexChannels;
        if (a.replacedParameter != nullptr)
        {
            // Starts from empty parameters, so the single float value is all that remains, and the
            // flag tells the caller that the record's parameters were exchanged.
            record->parameters = GpuProgramParameters();
            record->parameters.AddValueParam(a.replacedParameter, 0, 0, GpuProgramParameters::kFloat, 1, -1);
            record->parametersReplaced = true;
        }
        return program;
    }
    void DestroyGpuProgram(GpuProgram* program) override
    {
        {
            // Released before the base class destroys the program; only the log needs it.
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back("DestroyGpuProgram");
        }
        GfxDevice::DestroyGpuProgram(program);
    }
    void DestroySubProgram(Varnith::SubProgram* subProgram) override
    {
        calls.push_back("DestroySubProgram");
        Varnith::SubProgram::Destroy(subProgram);
    }
    void SetGpuProgramName(GpuProgram*, const char* name) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back("SetGpuProgramName");
        programNames.push_back(name);
    }

    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override { return static_cast<const DeviceBlendState*>(Intern(blendStates, state, "CreateBlendState")); }
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override { return static_cast<const DeviceDepthState*>(Intern(depthStates, state, "CreateDepthState")); }
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override { return static_cast<const DeviceRasterState*>(Intern(rasterStates, state, "CreateRasterState")); }
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override { return static_cast<const DeviceStencilState*>(Intern(stencilStates, state, "CreateStencilState")); }
    void SetBlendState(const DeviceBlendState* state) override { Bound("SetBlendState", state); }
    void SetDepthState(const DeviceDepthState* state) override { Bound("SetDepthState", state); }
    void SetRasterState(const DeviceRasterState* state) override { Bound("SetRasterState", state); }
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override
    {
        Bound("SetStencilState", state);
        // SetUserStateValue writes the same field, so it holds whichever of the two came last. The
        // call log tells them apart.
        lastStencilRef = stencilRef;
    }
    void SetUserStateValue(int32_t value) override
    {
        calls.push_back("SetUserStateValue");
        lastStencilRef = value;
        GfxDevice::SetUserStateValue(value);
    }
    void CountPassSetup() override
    {
        calls.push_back("CountPassSetup");
        GfxDevice::CountPassSetup();
    }
    void BindPreparedPrograms(const PreparedProgramStages& stages) override
    {
        // Notes whether matrices were still dirty at the moment of binding, so a test can check
        // that they were applied first.
        calls.push_back(GetMatrixDirtyBits() != 0 ? "BindPreparedPrograms(matrices dirty)" : "BindPreparedPrograms");
        prepared = stages;
    }
    void SetShadersMainThread(const ShaderStageValues* stages, const ShaderPropertySheet*, const ShaderPropertySheet*) override
    {
        calls.push_back("SetShadersMainThread");
        // Copied, so a test can read the stages after the call has returned.
        shaderStages = *stages;
    }
    // Leaves a matrix change pending, for tests that check it is dealt with before programs are
    // bound.
    void DirtyMatrices() { m_MatrixDirtyBits = kViewMatrixChanged; }

    // Reads back the descriptor behind a handle from one of the Create...State calls. T must be
    // the type that call took; the cast does not check it.
    template<class T>
    static const T& Descriptor(const void* handle)
    {
        return *static_cast<const T*>(handle);
    }

    // Guards the records of program creation and destruction, which may run
    // on several threads.
    std::mutex mutex;
    // May be left empty. Set it before programs are created, as worker threads can call it.
    std::function<ProgramAnswer(const std::string& code)> answer;
    std::vector<std::string> createdCodes;
    std::vector<std::string> programNames;
    // Deques, because adding at the end leaves the addresses of earlier elements valid, and those
    // addresses are the handles given out. A vector could move its elements and break them.
    std::deque<GfxBlendState> blendStates;
    std::deque<GfxDepthState> depthStates;
    std::deque<GfxRasterState> rasterStates;
    std::deque<GfxStencilState> stencilStates;
    // Handles of all four state kinds in one list, in binding order; the entries in calls tell
    // which kind each is.
    std::vector<const void*> boundStates;
    // -1 until a stencil reference or user value arrives.
    int32_t lastStencilRef = -1;
    PreparedProgramStages prepared = {};
    ShaderStageValues shaderStages = {};

private:
    // Gives equal descriptors the same handle, so a test can compare pointers, and the size of a
    // list is the number of different states. The call is logged even if an existing entry is
    // returned.
    template<class T>
    const void* Intern(std::deque<T>& states, const T& state, const char* call)
    {
        calls.push_back(call);
        for (const T& existing : states)
        {
            // Compares raw bytes, padding included, so two descriptors only match if their unused
            // bytes are equal too.
            if (std::memcmp(&existing, &state, sizeof(T)) == 0)
                return &existing;
        }
        states.push_back(state);
        return &states.back();
    }
    void Bound(const char* call, const void* state)
    {
        calls.push_back(call);
        boundStates.push_back(state);
    }
};

// A current PassTestDevice for each case, destroyed after it; the default
// runtime shader and the scheduled lists are cleared around it.
class PassTest : public testing::Test
{
protected:
    void SetUp() override { UseDevice(true, kGfxRendererOpenGLES3x); }
    void TearDown() override
    {
        // Clears the shader references and the scheduled lists while the device still exists,
        // since releasing programs goes through it.
        Shader::SetDefaultRuntimeShader(nullptr);
        Shader::ClearScheduledShaders();
        DestroyGfxDevice();
    }

    // Replaces the device in the middle of a test. Earlier device pointers, state handles and logs
    // go away with the old one.
    PassTestDevice& UseDevice(bool threadable, GfxRendererID renderer)
    {
        if (GetGfxDeviceUnchecked() != nullptr)
            DestroyGfxDevice();
        device = NewWithLabel<PassTestDevice>(kMemGfxDevice, threadable, renderer);
        SetGfxDevice(device);
        return *device;
    }

    // Not owned here: DestroyGfxDevice ends its life, both in TearDown and in UseDevice.
    PassTestDevice* device = nullptr;
};

// A render-state value fixed in the pass, not read from a property.
inline Varnith::FloatValue Constant(float value)
{
    // The id -1 stands for no property, so no sheet can change the value.
    return Varnith::FloatValue{ value, -1 };
}

// Keyword sets over arbitrary registry bits.
inline ShaderKeywordSet Keywords(std::initializer_list<int32_t> bits)
{
    ShaderKeywordSet set;
    for (int32_t bit : bits)
        set.Enable(bit);
    return set;
}

// A program of stage whose variants have the given keyword sets; variant i's
// code is "<codePrefix><i>".
inline Varnith::Program* MakeProgram(int32_t stage, const std::vector<ShaderKeywordSet>& variants, dynamic_array<int32_t>* usedIds = nullptr,
    const char* codePrefix = "v")
{
    Varnith::Program* program = Varnith::Program::Create(static_cast<int32_t>(variants.size()), stage);
    for (size_t i = 0; i < variants.size(); ++i)
    {
        // With the default prefix, two variants get the codes "v0" and "v1". Programs that must be
        // told apart in createdCodes or by the answer function need different prefixes.
        const std::string code = codePrefix + std::to_string(i);
        program->AddSubProgram(Varnith::SubProgram::Create("Test/Shader", 4, reinterpret_cast<const uint8_t*>(code.data()), code.size(), usedIds, variants[i]));
    }
    return program;
}

// A pass with the given tags (name, value pairs), its light mode parsed.
inline Varnith::Pass* MakePass(std::initializer_list<std::pair<const char*, const char*>> tags = {})
{
    Varnith::Pass* pass = Varnith::Pass::Create();
    // Names and values are both stored as tag ids. If a name is given twice, the last value stays.
    for (const auto& tag : tags)
        pass->tags[Varnith::GetShaderTagID(tag.first)] = Varnith::GetShaderTagID(tag.second);
    // The light mode in the state is derived from the tags, so a test that changes them afterwards
    // has to call this again.
    pass->ParseLightModeAndFlags();
    return pass;
}

// Attaches the program to the pass's stage and drops the builder's reference.
inline void Attach(Varnith::Pass& pass, int32_t stage, Varnith::Program* program)
{
    // The pass has to take its reference first; releasing before that could destroy the program.
    // Afterwards the caller's pointer is good only as long as the pass keeps the program.
    pass.state.AddProgram(stage, program);
    program->ReleaseProgram();
}

#pragma GCC diagnostic pop
