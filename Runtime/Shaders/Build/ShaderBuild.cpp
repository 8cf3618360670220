/*
 * Turns a parsed shader form into the runtime objects that draw it, working from the top down.
 * BuildRuntimeShader fills in names and default properties, then has BuildSubShader make each
 * subshader, which in turn builds grab and normal passes or borrows passes from another shader. A
 * normal pass copies its render state and then gathers one program per stage, both adding to the
 * same list of used property IDs. Failure travels upwards as null: a dropped pass is left out, a
 * failed use pass discards its subshader, and a shader left with no subshaders is destroyed.
 */
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

using namespace Varnith;

namespace
{
// These numbers are compared with the stored m_Type, so they must stay as they are; a type outside
// them adds nothing to the default sheet.
enum SerializedPropertyKind : int32_t { kPropertyColor = 0, kPropertyVector = 1, kPropertyFloat = 2, kPropertyRange = 3, kPropertyTexture = 4 };
const uint32_t kPropertyColorFlag = 0x20;
// A use pass's shader name fits a buffer of this size with its terminator.
const size_t kUsePassNameBuffer = 256;

// A name of -1 marks a constant. Otherwise the value comes from the named property and the stored
// number is dropped: val 1 with name -1 gives { 1, -1 }, while val 1 with name 42 gives { 0, 42 }.
FloatValue Copy(const SerializedShaderFloatValue& value)
{
    return value.name != -1 ? FloatValue{ 0.0f, value.name } : FloatValue{ value.val, -1 };
}

StencilBlock Copy(const SerializedStencilOp& op)
{
    StencilBlock block;
    block.comp = Copy(op.comp);
    block.pass = Copy(op.pass);
    block.fail = Copy(op.fail);
    block.zFail = Copy(op.zFail);
    return block;
}

// Rejects both -1, which marks a constant, and IDs that have a kind bit set, so neither reaches
// the list of used properties.
bool IsPlainPropertyID(int32_t id)
{
    return id != -1 && (static_cast<uint32_t>(id) & FastPropertyName::kKindMask) == 0;
}

ShaderPropertySheet* BuildDefaultProperties(const SerializedProperties& properties)
{
    ShaderPropertySheet* sheet = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
    for (const SerializedProperty& property : properties.m_Props)
    {
        const int32_t nameID = MakeFastPropertyName(property.m_Name.c_str());
        const uint32_t colorFlag = (property.m_Flags & kPropertyColorFlag) != 0 ? ShaderPropertySheet::kColorFlag : 0u;
        const Vector4f value(property.m_DefValue[0], property.m_DefValue[1], property.m_DefValue[2], property.m_DefValue[3]);
        switch (property.m_Type)
        {
            case kPropertyColor:
                // The colour kind is flagged whatever m_Flags says; vectors, floats and ranges are
                // flagged only when the property carries kPropertyColorFlag.
                sheet->SetVector(nameID, value, ShaderPropertySheet::kColorFlag);
                break;
            case kPropertyVector:
                sheet->SetVector(nameID, value, colorFlag);
                break;
            case kPropertyFloat:
            case kPropertyRange:
                // A float or range keeps its default in the first of the four stored components.
                sheet->SetFloat(nameID, property.m_DefValue[0], colorFlag);
                break;
            case kPropertyTexture:
            {
                const ShaderTextureDefault def = MakeTextureDefault(property.m_DefTexture);
                sheet->AddTextureEntry(nameID, &def);
                break;
            }
            default:
                break;
        }
    }
    return sheet;
}

// Appends the passes a use pass names; false when it names none.
bool AddUsedPasses(const core::string& useName, SubShader& subShader, ShaderDependencyList& dependencies, bool baked)
{
    size_t slash = useName.size();
    while (slash > 0 && useName[slash - 1] != '/')
        --slash;
    // slash is one past the last '/': none, or one that begins the text,
    // names no shader.
    if (slash <= 1)
        return false;
    // For "A/B/C" the scan stops at 4 and this steps back to the '/' at 3, so the shader name is
    // "A/B" and the text from index 4, "C", names the passes.
    --slash;
    const core::string shaderName = useName.substr(0, slash);
    // Longer names are cut off where they were kept in a fixed buffer;
    // matching none is safer than matching a truncated one.
    if (shaderName.size() >= kUsePassNameBuffer)
        return false;
    Shader* used = Shader::FindDependencyByName(shaderName, dependencies, baked);
    if (used == nullptr || used->GetRuntimeShader() == nullptr || used->GetRuntimeShader()->subShaders.empty())
        return false;
    // The search appends to subShader, which may already hold passes from earlier entries, so
    // success is judged by growth rather than by the list being non-empty. Only the first
    // subshader of the used shader is searched, and one name can bring in several passes.
    const size_t before = subShader.passes.size();
    used->GetRuntimeShader()->subShaders[0]->FindPassesByName(useName.c_str() + slash + 1, subShader);
    return subShader.passes.size() != before;
}
}

// Constants and property-bound values both pass through Copy, so a bound field holds 0 and its
// property ID. Of the fields copied here, only the stencil reference can add to usedProperties.
void CopyPassState(const SerializedShaderState& form, PassState& state, UsedPropertyList& usedProperties)
{
    state.culling = Copy(form.culling);
    state.offsetUnits = Copy(form.offsetUnits);
    state.offsetFactor = Copy(form.offsetFactor);
    const WellKnownShaderTags& wellKnown = GetWellKnownShaderTags();
    // A depth offset of exactly 1, 1 written as constants is cleared to 0, 0 in a shadow caster
    // pass. Other constants, offsets bound to a property and passes with another light mode are
    // left as copied.
    const bool constantOnes = form.offsetUnits.name == -1 && form.offsetFactor.name == -1 && form.offsetUnits.val == 1.0f && form.offsetFactor.val == 1.0f;
    if (constantOnes && !form.m_Tags.tags.empty() && FindTag(form.m_Tags.tags, wellKnown.lightMode) == wellKnown.shadowCaster)
    {
        state.offsetUnits.value = 0.0f;
        state.offsetFactor.value = 0.0f;
    }
    state.separateBlend = form.rtSeparateBlend;
    // Without separate blending only target 0 is filled; the other entries keep what the state
    // held before the call.
    const int32_t targetCount = form.rtSeparateBlend ? kRenderTargetBlendCount : 1;
    for (int32_t i = 0; i < targetCount; ++i)
    {
        const SerializedShaderRTBlendState& source = form.rtBlend[i];
        RenderTargetBlend& target = state.rtBlend[i];
        target.srcBlend = Copy(source.srcBlend);
        target.destBlend = Copy(source.destBlend);
        target.srcBlendAlpha = Copy(source.srcBlendAlpha);
        target.destBlendAlpha = Copy(source.destBlendAlpha);
        target.blendOp = Copy(source.blendOp);
        target.blendOpAlpha = Copy(source.blendOpAlpha);
        target.colMask = Copy(source.colMask);
    }
    state.alphaToMask = Copy(form.alphaToMask);
    state.zTest = Copy(form.zTest);
    state.zWrite = Copy(form.zWrite);
    state.stencilRef = Copy(form.stencilRef);
    if (IsPlainPropertyID(state.stencilRef.nameID))
        SortedIntSetInsert(usedProperties, state.stencilRef.nameID);
    state.stencilReadMask = Copy(form.stencilReadMask);
    state.stencilWriteMask = Copy(form.stencilWriteMask);
    state.stencilOp = Copy(form.stencilOp);
    state.stencilOpFront = Copy(form.stencilOpFront);
    state.stencilOpBack = Copy(form.stencilOpBack);
    state.gpuProgramId = form.gpuProgramID;
    const ShaderPropertySheet* global = GetGlobalShaderPropertySheet();
    // Kept last so that the state objects are prepared from fields that have all been copied,
    // including the cleared depth offset.
    state.PrepareStateObjects(0, global, global);
}

ShaderTextureDefault MakeTextureDefault(const SerializedTextureProperty& property)
{
    return ShaderTextureDefault{ 0, property.m_TexDim, MakeFastPropertyName(property.m_DefaultName.c_str()) };
}

// The tags come from the pass itself here, while a normal pass takes them from its state. With no
// texture name stored, grabTextureName keeps the value Pass::Create gave it.
Pass* BuildGrabPass(const SerializedPass& form)
{
    Pass* pass = Pass::Create();
    pass->kind = Pass::kGrab;
    pass->name = form.m_Name;
    pass->tags = form.m_Tags.tags;
    if (!form.m_TextureName.empty())
        pass->grabTextureName = MakeFastPropertyName(form.m_TextureName.c_str());
    return pass;
}

Pass* BuildPass(const SerializedPass& form, Shader* shader)
{
    const WellKnownShaderTags& wellKnown = GetWellKnownShaderTags();
    const ShaderTagMap& stateTags = form.m_State.m_Tags.tags;
    // Tested before Pass::Create, so this early return has nothing to release.
    if (!GetGraphicsCaps().hasDeferredShading && FindTag(stateTags, wellKnown.lightMode) == GetLightModeTag(kLightModeDeferred))
        return nullptr;
    Pass* pass = Pass::Create();
    CopyPassState(form.m_State, pass->state, pass->usedPropertyIds);
    pass->tags = stateTags;
    // A lit pass without a light mode tag is given the vertex one; a tag already present is never
    // overwritten.
    if (form.m_State.lighting && pass->tags.find(wellKnown.lightMode) == pass->tags.end())
        pass->tags[wellKnown.lightMode] = GetLightModeTag(kLightModeVertex);
    pass->hasInstancingVariant = form.m_HasInstancingVariant;
    pass->name = form.m_State.m_Name;
    for (int32_t stage = 0; stage < kSerializedProgramSlotCount; ++stage)
    {
        // Bit n of the mask stands for slot n: a mask of 6 builds slots 1 and 2 and skips the
        // rest.
        if ((form.m_ProgramMask & (1u << stage)) == 0)
            continue;
        Program* program = BuildProgram(form.m_Programs[stage], stage, form.m_State.gpuProgramID, pass->usedPropertyIds, shader);
        pass->state.AddProgram(stage, program);
        // Gives back the reference that BuildProgram returned, after AddProgram has handed the
        // program to the state.
        program->ReleaseProgram();
    }
    // Runs once, after the loop, when the programs of all stages are in place.
    pass->state.RemoveUnsupportedVariants();
    return pass;
}

SubShader* BuildSubShader(const SerializedSubShader& form, ShaderDependencyList& dependencies, bool baked, Shader* shader)
{
    SubShader* subShader = SubShader::Create();
    // One slot per stored pass is only an estimate: a use pass may add several, and a deferred
    // pass may add none.
    subShader->passes.reserve(form.m_Passes.size());
    for (const SerializedPass& pass : form.m_Passes)
    {
        switch (pass.m_Type)
        {
            case kSerializedPassGrab:
                subShader->AddPass(BuildGrabPass(pass));
                break;
            case kSerializedPassUse:
                // A use pass that finds nothing rejects the whole subshader, along with the passes
                // already gathered, rather than leaving it to draw incompletely.
                if (!AddUsedPasses(pass.m_UseName, *subShader, dependencies, baked))
                {
                    SubShader::Destroy(subShader);
                    return nullptr;
                }
                break;
            case kSerializedPassNormal:
                // Null only leaves this pass out; the subshader goes on with the others and is
                // returned even if it ends up empty.
                if (Pass* built = BuildPass(pass, shader))
                    subShader->AddPass(built);
                break;
            default:
                break;
        }
    }
    subShader->tags = form.m_Tags.tags;
    subShader->lod = form.m_LOD;
    return subShader;
}

RuntimeShader* BuildRuntimeShader(const SerializedShader& form, ShaderDependencyList& dependencies, bool baked, Shader* shader)
{
    if (!baked)
        dependencies.clear();
    RuntimeShader* runtimeShader = RuntimeShader::Create();
    runtimeShader->SetNames(form.m_Name, form.m_CustomEditorName, form.m_FallbackName);
    for (const SerializedShaderDependency& dependency : form.m_Dependencies)
        runtimeShader->dependencies.push_back(ShaderDependency{ dependency.from, dependency.to });
    runtimeShader->defaultProperties = BuildDefaultProperties(form.m_PropInfo);
    for (const SerializedSubShader& subShader : form.m_SubShaders)
    {
        if (SubShader* built = BuildSubShader(subShader, dependencies, baked, shader))
            runtimeShader->AddSubShader(built);
    }
    // Comes before the emptiness test below, so a shader whose own subshaders were all dropped can
    // still be saved by those of its fallback.
    runtimeShader->SetupFallback(form, dependencies, baked);
    runtimeShader->ResolveDependencies(form, dependencies, baked);
    if (!runtimeShader->subShaders.empty())
        return runtimeShader;
    if (!form.m_DisableNoSubshadersMessage)
    {
        PrintToConsole("ERROR: Shader ");
        PrintToConsole("%s", "Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)");
    }
    RuntimeShader::Destroy(runtimeShader);
    return nullptr;
}
