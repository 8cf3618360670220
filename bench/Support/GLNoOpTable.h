#pragma once
// A GL function table whose every entry point does nothing but count its
// calls, for benchmarks of the back end's filtering without a driver.
#include <cstdint>
#include <type_traits>
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

inline int64_t g_NoOpGLCalls = 0;

template<class F>
struct NoOpGL;

template<class R, class... A>
struct NoOpGL<R (*)(A...)>
{
    static R Call(A...)
    {
        ++g_NoOpGLCalls;
        if constexpr (!std::is_void_v<R>)
            return R();
    }
};

inline void FillNoOpGL(GLFunctionTable& table)
{
#define BENCH_NO_OP(name) table.name = &NoOpGL<decltype(table.name)>::Call;
#define BENCH_NO_OP_TYPED(type, name) table.name = &NoOpGL<type>::Call;
    GL_FUNCTION_TABLE_ENTRIES(BENCH_NO_OP, BENCH_NO_OP_TYPED, BENCH_NO_OP_TYPED)
#undef BENCH_NO_OP
#undef BENCH_NO_OP_TYPED
}
