#pragma once
// A runtime shader of one subshader with one pass whose vertex and fragment
// programs hold one variant each of the given code (GLSL ES 3.0, program
// type 4), for benchmarks that apply a pass without loading a shader.
#include <cstddef>
#include <cstdint>
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/Program.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Passes/SubShader.h"

inline Varnith::RuntimeShader* MakeBenchOnePassRuntimeShader(const uint8_t* code, size_t size)
{
    Varnith::Pass* pass = Varnith::Pass::Create();
    for (int32_t stage : { 1, 2 })
    {
        Varnith::Program* program = Varnith::Program::Create(1, stage);
        program->AddSubProgram(Varnith::SubProgram::Create("Bench", 4, code, size, nullptr, ShaderKeywordSet()));
        pass->state.AddProgram(stage, program);
        program->ReleaseProgram();
    }
    Varnith::SubShader* subShader = Varnith::SubShader::Create();
    subShader->AddPass(pass);
    Varnith::RuntimeShader* runtime = Varnith::RuntimeShader::Create();
    runtime->AddSubShader(subShader);
    return runtime;
}
