// A material's hot paths beside the work they wrap, on a threadable device
// whose operations do nothing: Material::SetPass beside Pass::ApplyPass with
// the same sheet and state key; Material::SetFloat on a built material whose
// record nobody else holds beside ShaderPropertySheet::SetFloat on the same
// sheet. Ratios are printed after the runs.
#include <benchmark/benchmark.h>
#include <string>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"

namespace
{
// Stage 2 and index 3 give "_MatBench23". Names stay distinct only while the index has one digit:
// stage 1 with index 11 would equal stage 11 with index 1.
std::string BenchPropertyName(int32_t stage, int i)
{
    return "_MatBench" + std::to_string(stage) + std::to_string(i);
}

// One pass whose two stages read four vectors each; its shader declares
// them and a float only the fragment stage reads.
Varnith::RuntimeShader* MakeBenchRuntimeShader()
{
    Varnith::Pass* pass = Varnith::Pass::Create();
    // Handed to the runtime shader at the end of this function, which does not free it.
    ShaderPropertySheet* defaults = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
    for (int32_t stage : { 1, 2 })
    {
        Varnith::Program* program = Varnith::Program::Create(1, stage);
        program->AddSubProgram(Varnith::SubProgram::Create("Bench", 4, nullptr, 0, nullptr, ShaderKeywordSet()));
        GpuProgramParameters& parameters = program->GetVariant(0)->GetParameters();
        for (int i = 0; i < 4; ++i)
        {
            // Four floats take 16 bytes, so the vectors lie at offsets 0, 16, 32 and 48 without
            // gaps.
            parameters.AddValueParam(BenchPropertyName(stage, i).c_str(), 16 * i, 0, GpuProgramParameters::kFloat, 4, -1);
            // The default has the same name as the parameter, so each vector a stage reads has a
            // value in the sheet.
            defaults->SetVector(Varnith::MakeFastPropertyName(BenchPropertyName(stage, i).c_str()), Vector4f(1, 2, 3, 4));
        }
        // Called once the stage's last parameter has been added.
        parameters.FinalizeParameters();
        pass->state.AddProgram(stage, program);
        // Gives up this function's hold from Create, after the pass has been given the program.
        program->ReleaseProgram();
    }
    // The float that both set-float benchmarks write. It goes into the default sheet only; the
    // parameter lists above hold just the vectors.
    defaults->SetFloat(Varnith::MakeFastPropertyName("_MatBenchGloss"), 0.5f);
    Varnith::SubShader* subShader = Varnith::SubShader::Create();
    subShader->AddPass(pass);
    Varnith::RuntimeShader* runtime = Varnith::RuntimeShader::Create();
    runtime->AddSubShader(subShader);
    runtime->defaultProperties = defaults;
    return runtime;
}

// Each benchmark builds its own before its timed loop, so setup is not measured. Only one may live
// at a time, because the constructor and destructor replace the global default runtime shader.
struct BenchMaterial
{
    BenchMaterial()
    {
        // A shader made while a default runtime shader exists holds it.
        Shader::SetDefaultRuntimeShader(MakeBenchRuntimeShader());
        // Has to follow the call that sets the default runtime shader, because the shader picks it
        // up when it is made.
        shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        material = Material::CreateMaterial(shader, 0);
        // Dereferences the global context, so CreateGlobal must have run. Passes are then applied
        // to this copy and not to the global one.
        context.CopyFrom(*ShaderPassContext::GetGlobal());
    }
    // Takes things down from user to used: the material, its shader, then the runtime shader. The
    // default is cleared last so that it does not keep pointing at a destroyed object.
    ~BenchMaterial()
    {
        DestroySingleObject(material);
        DestroySingleObject(shader);
        Varnith::RuntimeShader::Destroy(Shader::GetDefaultRuntimeShader());
        Shader::SetDefaultRuntimeShader(nullptr);
    }
    // The material's record; only the reference runs write it directly.
    SharedMaterialData& Data() const { return *const_cast<SharedMaterialData*>(material->GetSharedMaterialData()); }
    // Indexes without checks, relying on MakeBenchRuntimeShader having added one sub-shader with
    // one pass.
    Varnith::Pass& FirstPass() const { return *shader->GetRuntimeShader()->subShaders[0]->passes[0]; }

    Shader* shader;
    Material* material;
    ShaderPassContext context;
};

void MaterialSetPass(benchmark::State& state)
{
    BenchMaterial bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.material->SetPass(0, bench.context));
}

// The reference for MaterialSetPass: it passes the material's own state key and sheet to the pass
// directly, so the difference in time is what Material::SetPass adds.
void ApplyPassSameSheet(benchmark::State& state)
{
    BenchMaterial bench;
    SharedMaterialData& data = bench.Data();
    Varnith::Pass& pass = bench.FirstPass();
    for (auto _ : state)
        benchmark::DoNotOptimize(pass.ApplyPass(static_cast<int32_t>(data.m_StateKey), &data.m_Properties, bench.context, bench.shader, nullptr));
}

void MaterialSetFloat(benchmark::State& state)
{
    BenchMaterial bench;
    // The name is resolved once, outside the loop, so the string lookup is not timed.
    const int32_t gloss = Varnith::MakeFastPropertyName("_MatBenchGloss");
    float value = 0.0f;
    for (auto _ : state)
    {
        bench.material->SetFloat(gloss, value);
        value += 1.0f;
    }
    // Reading the value back after the loop gives the writes a visible use.
    benchmark::DoNotOptimize(bench.material->GetFloat(gloss));
}

void SheetSetFloat(benchmark::State& state)
{
    BenchMaterial bench;
    // The sheet inside the material's record, reached past the material's const accessor. Writing
    // here skips whatever Material::SetFloat does around the write, which is the cost being
    // compared.
    ShaderPropertySheet& sheet = bench.Data().m_Properties;
    const int32_t gloss = Varnith::MakeFastPropertyName("_MatBenchGloss");
    float value = 0.0f;
    for (auto _ : state)
    {
        sheet.SetFloat(gloss, value);
        value += 1.0f;
    }
    benchmark::DoNotOptimize(sheet.GetData());
}
}

// Order matters: the object model starts first, then the device is installed, then the global pass
// context is created, all before a benchmark builds its BenchMaterial. Teardown runs the other
// way.
TARVO_BENCHMARK_PROGRAM(MaterialBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterGfxDeviceModuleCallbacks);
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    ShaderPassContext::CreateGlobal();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("MaterialSetPass", MaterialSetPass);
    benchmark::RegisterBenchmark("ApplyPassSameSheet", ApplyPassSameSheet);
    benchmark::RegisterBenchmark("MaterialSetFloat", MaterialSetFloat);
    benchmark::RegisterBenchmark("SheetSetFloat", SheetSetFloat);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Each row names the wrapping call first and the bare work second, spelled exactly as
    // registered above. A ratio of 1.2 means the wrapper takes 20% longer.
    const char* const pairs[][2] = {
        { "MaterialSetPass", "ApplyPassSameSheet" },
        { "MaterialSetFloat", "SheetSetFloat" },
    };
    reporter.PrintPairs("Ratio of time (lower is faster):", pairs);
    benchmark::Shutdown();
    // Only after the last run, since each BenchMaterial copies from the global context.
    ShaderPassContext::DestroyGlobal();
    DestroyGfxDevice();
    return 0;
}
