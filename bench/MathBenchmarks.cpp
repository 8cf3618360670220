// Matrix and rotation routines beside the same operations of GLM, each over the
// same table of inputs so that neither side can fold its work away. Pairs run
// next to each other; compare their items per second.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Two-operand benchmarks pair entry i with entry 1023 - i. As the count is even, no entry is ever
// paired with itself.
constexpr size_t kInputCount = 1024;

// Euler triples spread over all angles, in radians.
const std::vector<Vector3f>& EulerInputs()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Benchmarks fetch it before their timed loop, which keeps the building out of the
    // measurement.
    static const std::vector<Vector3f> inputs = [] {
        std::vector<Vector3f> v;
        // The steps differ per axis, and the angles run through many turns: x goes from -3 to
        // about 375.5, y from -1.5 to about 9.8, z from 0.5 down to about -234.8. Entry 10 is
        // (0.7, -1.39, -1.8).
        for (size_t i = 0; i < kInputCount; ++i)
            v.emplace_back(0.37f * static_cast<float>(i) - 3.0f, 0.011f * static_cast<float>(i) - 1.5f, 0.5f - 0.23f * static_cast<float>(i));
        return v;
    }();
    return inputs;
}

// Made from the Euler table in the same order, ZXY, that BM_QuaternionToEuler converts back with.
const std::vector<Quaternionf>& QuaternionInputs()
{
    static const std::vector<Quaternionf> inputs = [] {
        std::vector<Quaternionf> v;
        for (const Vector3f& euler : EulerInputs())
            v.push_back(EulerToQuaternion(euler, kRotationOrderZXY));
        return v;
    }();
    return inputs;
}

const std::vector<Matrix4x4f>& MatrixInputs()
{
    static const std::vector<Matrix4x4f> inputs = [] {
        std::vector<Matrix4x4f> v;
        const std::vector<Quaternionf>& rotations = QuaternionInputs();
        for (size_t i = 0; i < kInputCount; ++i)
        {
            // Entry 100 is moved by (100, -100, 200) and scaled by (2, 2, 0.5). No scale is ever
            // zero, and since 2 * 0.5 = 1 the determinant is about 1 + 0.01 * i, so every matrix
            // can be inverted.
            const float f = static_cast<float>(i);
            Matrix4x4f m;
            m.SetTRS(Vector3f(f, -f, 2.0f * f), rotations[i], Vector3f(1.0f + f * 0.01f, 2.0f, 0.5f));
            v.push_back(m);
        }
        return v;
    }();
    return inputs;
}

glm::vec3 ToGlm(const Vector3f& v) { return glm::vec3(v.x, v.y, v.z); }
// GLM's constructor takes w first; passing x first would compile just as well and give another
// rotation.
glm::quat ToGlm(const Quaternionf& q) { return glm::quat(q.w, q.x, q.y, q.z); }
glm::mat4 ToGlm(const Matrix4x4f& m)
{
    glm::mat4 out;
    // GLM indexes by column and then row, while Get takes row and then column, so the indices
    // swap: Get(0, 3) lands in out[3][0]. All 16 elements are written.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c][r] = m.Get(r, c);
    return out;
}

// To appears only in the return type and cannot be deduced, so callers name both types. The ToGlm
// overload is chosen by From. The result is a separate table, made before timing starts.
template<typename From, typename To>
std::vector<To> Converted(const std::vector<From>& inputs)
{
    std::vector<To> out;
    for (const From& value : inputs)
        out.push_back(ToGlm(value));
    return out;
}

// Runs op(i) for every input index on every iteration.
template<typename Op>
void OverInputs(benchmark::State& state, Op op)
{
    // One iteration is a pass over the whole table, so the reported time covers 1024 operations;
    // the items per second count single ones.
    for (auto _ : state)
    {
        for (size_t i = 0; i < kInputCount; ++i)
            op(i);
        // Makes the compiler treat memory as read and written here, so stores from one pass cannot
        // be dropped or merged with the next.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kInputCount));
}

void BM_Matrix4x4fMultiply(benchmark::State& state)
{
    const std::vector<Matrix4x4f>& m = MatrixInputs();
    Matrix4x4f out;
    OverInputs(state, [&](size_t i) {
        // The result goes to a matrix outside the table, so the inputs stay the same on every
        // pass.
        MultiplyMatrices4x4(m[i], m[kInputCount - 1 - i], out);
        benchmark::DoNotOptimize(out);
    });
}

void BM_GlmMat4Multiply(benchmark::State& state)
{
    const std::vector<glm::mat4> m = Converted<Matrix4x4f, glm::mat4>(MatrixInputs());
    OverInputs(state, [&](size_t i) {
        glm::mat4 out = m[i] * m[kInputCount - 1 - i];
        benchmark::DoNotOptimize(out);
    });
}

void BM_InvertMatrix4x4(benchmark::State& state)
{
    const std::vector<Matrix4x4f>& m = MatrixInputs();
    Matrix4x4f out;
    OverInputs(state, [&](size_t i) {
        // The return value and the matrix are both kept alive, so neither part of the work can be
        // removed.
        benchmark::DoNotOptimize(InvertMatrix4x4(m[i], out));
        benchmark::DoNotOptimize(out);
    });
}

void BM_GlmInverse(benchmark::State& state)
{
    const std::vector<glm::mat4> m = Converted<Matrix4x4f, glm::mat4>(MatrixInputs());
    OverInputs(state, [&](size_t i) {
        glm::mat4 out = glm::inverse(m[i]);
        benchmark::DoNotOptimize(out);
    });
}

void BM_QuaternionSlerp(benchmark::State& state)
{
    const std::vector<Quaternionf>& q = QuaternionInputs();
    OverInputs(state, [&](size_t i) {
        // Both slerp benchmarks use the same pairs and the same fraction, 0.3 of the way from the
        // first rotation to the second.
        Quaternionf out = QuaternionSlerp(q[i], q[kInputCount - 1 - i], 0.3f);
        benchmark::DoNotOptimize(out);
    });
}

void BM_GlmSlerp(benchmark::State& state)
{
    const std::vector<glm::quat> q = Converted<Quaternionf, glm::quat>(QuaternionInputs());
    OverInputs(state, [&](size_t i) {
        // glm::slerp flips one end when the dot product is negative, to take the shorter arc, and
        // blends linearly when the two are almost equal, so the path taken depends on the pair.
        glm::quat out = glm::slerp(q[i], q[kInputCount - 1 - i], 0.3f);
        benchmark::DoNotOptimize(out);
    });
}

void BM_EulerToQuaternion(benchmark::State& state)
{
    const std::vector<Vector3f>& e = EulerInputs();
    OverInputs(state, [&](size_t i) {
        Quaternionf out = EulerToQuaternion(e[i], kRotationOrderZXY);
        benchmark::DoNotOptimize(out);
    });
}

// GLM's Euler constructor has one fixed order; the work is the same.
void BM_GlmEulerToQuat(benchmark::State& state)
{
    const std::vector<glm::vec3> e = Converted<Vector3f, glm::vec3>(EulerInputs());
    OverInputs(state, [&](size_t i) {
        glm::quat out(e[i]);
        benchmark::DoNotOptimize(out);
    });
}

void BM_QuaternionToEuler(benchmark::State& state)
{
    const std::vector<Quaternionf>& q = QuaternionInputs();
    OverInputs(state, [&](size_t i) {
        // The angles need not match the Euler table: a quaternion does not keep whole turns, so an
        // input of 375 radians comes back as a smaller equivalent.
        Vector3f out = QuaternionToEuler(q[i], kRotationOrderZXY);
        benchmark::DoNotOptimize(out);
    });
}

void BM_GlmEulerAngles(benchmark::State& state)
{
    const std::vector<glm::quat> q = Converted<Quaternionf, glm::quat>(QuaternionInputs());
    OverInputs(state, [&](size_t i) {
        // Takes no rotation order, so its angles can differ from those of QuaternionToEuler for
        // the same rotation; compare the times, not the values.
        glm::vec3 out = glm::eulerAngles(q[i]);
        benchmark::DoNotOptimize(out);
    });
}
}

// Each routine is registered directly before its GLM counterpart, which puts the two next to each
// other in the output. A new pair should keep that order.
TARVO_BENCHMARK_PROGRAM(MathBenchmarks)
{
    BENCHMARK(BM_Matrix4x4fMultiply);
    BENCHMARK(BM_GlmMat4Multiply);
    BENCHMARK(BM_InvertMatrix4x4);
    BENCHMARK(BM_GlmInverse);
    BENCHMARK(BM_QuaternionSlerp);
    BENCHMARK(BM_GlmSlerp);
    BENCHMARK(BM_EulerToQuaternion);
    BENCHMARK(BM_GlmEulerToQuat);
    BENCHMARK(BM_QuaternionToEuler);
    BENCHMARK(BM_GlmEulerAngles);
    return RunRegisteredBenchmarks(argc, argv);
}
