#pragma once

// Whether the processor running us has AVX2. The widest paths are compiled
// for it on their own (target attributes) and are reached only through this
// check: asked once, on first use, then a load and a test wherever it is
// inlined.
inline __attribute__((always_inline)) bool CpuHasAvx2()
{
#if defined(__x86_64__)
    static const bool s_HasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_HasAvx2;
#else
    return false;
#endif
}
