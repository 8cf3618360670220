#pragma once
// A null device whose operations do nothing (state objects are null), for
// benchmarks of the code above the device; sub-programs are destroyed at
// once.
#include <benchmark/benchmark.h>
#include <type_traits>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ProgramStages.h"
#include "Runtime/Shaders/Passes/SubProgram.h"

template<class T>
T NoOpAnswer()
{
    if constexpr (!std::is_void_v<T>)
        return T();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

class NoOpOperations : public GfxThreadableDevice
{
public:
    NoOpOperations() { SetRenderer(kGfxRendererNull); }

#define NO_OP_PURE(ret, name, params, handling) \
    ret name params override { return NoOpAnswer<ret>(); }
#define NO_OP_BASE(ret, name, params, handling)
    GFX_DEVICE_OPERATIONS(NO_OP_PURE, NO_OP_BASE)
#undef NO_OP_PURE
#undef NO_OP_BASE

    void OnDeviceCreated(bool) override {}
    void BindPreparedPrograms(const PreparedProgramStages& stages) override { benchmark::DoNotOptimize(stages.values[1]); }
};

#pragma GCC diagnostic pop

class NoOpDevice : public NoOpOperations
{
public:
    void DestroySubProgram(Varnith::SubProgram* subProgram) override { Varnith::SubProgram::Destroy(subProgram); }
};
