/*
 * Holds the programs of a pass and picks the variants to draw with. AddProgram fills the stage
 * slots and gathers variants already known to be unsupported. SelectPrograms looks up one variant
 * per stage and, when a lookup fails, marks the keywords in the programs, merges the marks into
 * the pass's list, strikes the listed variants out and tries again. When that leads nowhere, it
 * hands out the error shader's variants and schedules work on the shader. The merge and the check
 * of the list take variantLock themselves.
 */
#include "Runtime/Shaders/Passes/PassState.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/ReadLockScope.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace Varnith
{
namespace
{
enum { kMaxVariantRetries = 10, kGlslImplementation = 6 };

// The first variant of each stage of the default runtime shader's first
// pass, with its GPU program made; nulls while there is none.
void SelectErrorPrograms(SubProgram* out[kShaderStageCount])
{
    // Cleared first, so each early return below leaves nulls and not the variants of a failed
    // selection.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        out[stage] = nullptr;
    const RuntimeShader* errorShader = Shader::GetDefaultRuntimeShader();
    if (errorShader == nullptr || errorShader->subShaders.empty())
        return;
    const size_t first = static_cast<size_t>(errorShader->firstUsableSubShader);
    // An index out of range falls back to subshader 0. That covers negative values too: -1 becomes
    // a huge size_t and fails the comparison.
    const SubShader* subShader = errorShader->subShaders[first < errorShader->subShaders.size() ? first : 0];
    if (subShader->passes.empty())
        return;
    const PassState& state = subShader->passes[0]->state;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        Program* program = state.programs[stage];
        if (program == nullptr || program->GetVariantCount() == 0)
            continue;
        out[stage] = program->GetVariant(0);
        out[stage]->CreateGpuProgram();
    }
}

// The error shader's programs, and the shader queued for the main thread.
void UseErrorPrograms(const Shader* shaderObject, bool recheck, SubProgram* out[kShaderStageCount])
{
    SelectErrorPrograms(out);
    if (recheck)
        Shader::ScheduleUnsupportedPassRemoval(shaderObject);
    else
        Shader::ScheduleReset(shaderObject);
}
}

PassState::PassState()
    : stateObjects(kMemShader), programs(), unsupported(false), statePropertyIds(kMemShader), usesUndeclaredProperties(false), separateBlend(false),
      lightMode(0), gpuProgramId(-1), unsupportedVariants(kMemShader)
{
}

PassState::~PassState()
{
    for (Program*& program : programs)
    {
        if (program != nullptr)
            program->ReleaseProgram();
        program = nullptr;
    }
}

void PassState::AddProgram(int32_t stage, Program* program)
{
    if (program == nullptr || stage < 0 || stage >= kShaderStageCount)
        return;
    // The slot keeps what it held before; only the pass is marked.
    if (!program->HasSubPrograms() || program->GetVariantCount() == 0)
    {
        unsupported = true;
        return;
    }
    {
        ReadWriteSpinLock::ScopedWrite write = variantLock.LockWrite();
        program->AppendUnsupportedTo(unsupportedVariants);
    }
    // Retained before the old program is released, so adding the program that already sits in the
    // slot cannot drop its last reference.
    program->Retain();
    if (programs[stage] != nullptr)
        programs[stage]->ReleaseProgram();
    programs[stage] = program;
    program->ComputeHasShadowVariants();
}

void PassState::MergeUnsupportedVariants()
{
    ReadWriteSpinLock::ScopedWrite write = variantLock.LockWrite();
    for (Program* program : programs)
    {
        if (program != nullptr)
            program->AppendUnsupportedTo(unsupportedVariants);
    }
}

bool PassState::HasUnsupportedVariants()
{
    ReadLockScope read(variantLock);
    for (Program* program : programs)
    {
        if (program != nullptr && program->HasVariantIn(unsupportedVariants))
            return true;
    }
    return false;
}

void PassState::RemoveUnsupportedVariants()
{
    for (Program* program : programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveVariants(unsupportedVariants);
        // One emptied stage is enough to mark the whole pass, since the pass cannot do without
        // that program.
        if (program->GetVariantCount() == 0)
            unsupported = true;
    }
}

void PassState::SelectPrograms(const Shader* shaderObject, const ShaderPassContext& context, SubProgram* out[kShaderStageCount])
{
    // Counts failed lookups over all rounds of the outer loop, so removing variants does not grant
    // new tries. Neither failed nor givenUp is ever reset.
    int32_t retries = 0;
    bool failed = false;
    bool givenUp = false;
    for (;;)
    {
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (programs[stage] == nullptr)
            {
                out[stage] = nullptr;
                continue;
            }
            ShaderKeywordSet failedKeywords;
            int32_t status = Program::kVariantFine;
            out[stage] = programs[stage]->FindVariant(context.keywords, failedKeywords, status);
            if (status != Program::kVariantUnsupported)
                continue;
            // Every program learns of the failure, not just the one that reported it, so that the
            // stages do not end up with variants for different keywords. Both the requested set
            // and the set reported by the lookup are marked.
            for (Program* program : programs)
            {
                if (program == nullptr)
                    continue;
                program->MarkUnsupported(context.keywords);
                program->MarkUnsupported(failedKeywords);
            }
            // Stages chosen earlier in this round are dropped as well, because their choice may
            // change now.
            for (int32_t cleared = 0; cleared < kShaderStageCount; ++cleared)
                out[cleared] = nullptr;
            ++retries;
            failed = true;
            // Setting stage to -1 makes the loop's increment restart at stage 0. The tenth failure
            // does not restart; it sets givenUp and the loop runs on to the remaining stages.
            if (retries < kMaxVariantRetries)
                stage = -1;
            else
                givenUp = true;
        }
        if (!failed)
            break;
        MergeUnsupportedVariants();
        // Also the usual way out after a removal: failed is still true, but no program holds a
        // listed variant any more, so the new choice stands unless the pass has been given up.
        if (!HasUnsupportedVariants())
        {
            if (givenUp || unsupported)
                return UseErrorPrograms(shaderObject, true, out);
            break;
        }
        // Variants cannot be removed here, so the choice made by the retries is kept, or the error
        // programs are used if there is none.
        if (context.jobifiedRendering)
        {
            WarningString("ShaderProgram is unsupported, but because jobified rendering is enabled the ShaderProgram can not be removed.");
            if (givenUp || unsupported)
                return UseErrorPrograms(shaderObject, true, out);
            break;
        }
        RemoveUnsupportedVariants();
        givenUp = givenUp || unsupported;
        if (retries >= kMaxVariantRetries)
            return UseErrorPrograms(shaderObject, true, out);
    }
    // Only a variant in slot 2 with none in slot 1 goes on. If its program has the GLSL
    // implementation, it is replaced by the error programs; other implementations may stay alone.
    if (out[1] != nullptr || out[2] == nullptr)
        return;
    const GpuProgram* fragment = out[2]->GetGpuProgram();
    if (fragment != nullptr && fragment->m_Implementation == kGlslImplementation)
        UseErrorPrograms(shaderObject, failed, out);
}
}
