// Interning and applying the device state's blend, depth, stencil and raster
// states. Every descriptor value indexes a translation table, so each one is
// checked before it is turned into GL.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"

namespace
{
// The highest index each translation table accepts; 0 is valid for all of them.
enum { kMaxBlendFactor = 10, kMaxCompareFunction = 8, kMaxStencilOperation = 7, kMaxCullMode = 2 };

// Operations 5 to 20 fall in a gap and are refused.
bool IsBlendOperation(uint8_t operation)
{
    return operation <= 4 || (operation >= 21 && operation <= 35);
}

// Expects an operation that IsBlendOperation accepts; a value from the gap would pass as plain.
uint8_t OperationClassBits(uint8_t operation)
{
    if (operation == 3 || operation == 4)
        return BlendStateGLES::kMinMax;
    return operation >= 21 ? BlendStateGLES::kAdvanced : BlendStateGLES::kPlain;
}

// The write mask has four bits, one per channel, so 15 is its largest value.
bool IsValidTarget(const GfxRenderTargetBlendState& target)
{
    return target.writeMask <= 15 && target.sourceColor <= kMaxBlendFactor && target.destinationColor <= kMaxBlendFactor
        && target.sourceAlpha <= kMaxBlendFactor && target.destinationAlpha <= kMaxBlendFactor && IsBlendOperation(target.colorOperation)
        && IsBlendOperation(target.alphaOperation);
}

bool IsStencilSideValid(uint8_t function, uint8_t pass, uint8_t fail, uint8_t depthFail)
{
    return function <= kMaxCompareFunction && pass <= kMaxStencilOperation && fail <= kMaxStencilOperation && depthFail <= kMaxStencilOperation;
}

// Insertion returns the record already there when the descriptor's bytes match, so equal
// descriptors share one address. Set nodes do not move when others are added, which lets that
// address serve as the state handle. The bytes decide, so callers must clear padding and bring
// flags to one form first.
template<class Record>
const Record* Intern(InternedStatesGLES<Record>& states, const Record& record)
{
    return &*states.insert(record).first;
}

// Compares the translated GL values, as these are what a GL call would change.
bool SameFactors(const BlendStateGLES::Target& a, const BlendStateGLES::Target& b)
{
    return a.sourceColor == b.sourceColor && a.destinationColor == b.destinationColor && a.sourceAlpha == b.sourceAlpha
        && a.destinationAlpha == b.destinationAlpha;
}

bool SameEquations(const BlendStateGLES::Target& a, const BlendStateGLES::Target& b)
{
    return a.colorEquation == b.colorEquation && a.alphaEquation == b.alphaEquation;
}

// The mask runs from red in bit 3 to alpha in bit 0, the reverse of glColorMask's argument order:
// 8 writes red only, 1 alpha only and 15 everything.
GLboolean MaskBit(uint8_t mask, int bit)
{
    return (mask >> bit) & 1u ? GL_TRUE : GL_FALSE;
}
}

const BlendStateGLES* GlesDeviceState::CreateBlendState(const GfxBlendState& state)
{
    BlendStateGLES record;
    // Clears the padding too, which the byte comparison in the set would otherwise see as a
    // difference.
    memset(&record, 0, sizeof(record));
    if (state.flags > (kBlendIndependentTargets | kBlendAlphaToCoverage))
    {
        ErrorString("CreateBlendState: unknown blend flags; the state is refused");
        return nullptr;
    }
    record.source.flags = state.flags;
    // Independent targets count as blending whatever their factors are, so that ApplyBlendState
    // takes its per-target path, the one place where per-target masks are sent.
    record.blendingEnabled = (state.flags & kBlendIndependentTargets) != 0;
    for (int i = 0; i < 8; ++i)
    {
        const GfxRenderTargetBlendState& in = state.targets[i];
        if (!IsValidTarget(in))
        {
            ErrorString(FormatString("CreateBlendState: render target %d holds a factor, operation or write mask outside its table; the state is refused", i).c_str());
            return nullptr;
        }
        // Refusing on the first bad target is harmless here, as nothing is interned until all
        // eight have passed.
        record.source.targets[i] = in;
        // Whatever the caller left in the reserved byte must not split equal states into two
        // records.
        record.source.targets[i].reserved = 0;
        BlendStateGLES::Target& out = record.targets[i];
        out.sourceColor = static_cast<uint16_t>(GLTranslationTables::GetBlendFactor(in.sourceColor));
        out.destinationColor = static_cast<uint16_t>(GLTranslationTables::GetBlendFactor(in.destinationColor));
        out.sourceAlpha = static_cast<uint16_t>(GLTranslationTables::GetBlendFactor(in.sourceAlpha));
        out.destinationAlpha = static_cast<uint16_t>(GLTranslationTables::GetBlendFactor(in.destinationAlpha));
        out.colorEquation = static_cast<uint16_t>(GLTranslationTables::GetBlendOperation(in.colorOperation));
        out.alphaEquation = static_cast<uint16_t>(GLTranslationTables::GetBlendOperation(in.alphaOperation));
        // The class joins the bits of both operations: colour 3 with alpha 0 gives 1 (min/max),
        // and colour 3 with alpha 21 gives 1 | 2 = 3.
        out.operationClass = OperationClassBits(in.colorOperation) | OperationClassBits(in.alphaOperation);
        // One, zero and add write the source unchanged, which needs no blending; a single target
        // that differs in any of the six values turns it on.
        if (out.sourceColor != GL_ONE || out.destinationColor != GL_ZERO || out.sourceAlpha != GL_ONE || out.destinationAlpha != GL_ZERO
            || out.colorEquation != GL_FUNC_ADD || out.alphaEquation != GL_FUNC_ADD)
            record.blendingEnabled = true;
    }
    return Intern(m_BlendStates, record);
}

const DepthStateGLES* GlesDeviceState::CreateDepthState(const GfxDepthState& state)
{
    if (state.compareFunction > kMaxCompareFunction)
    {
        ErrorString("CreateDepthState: compare function outside its table; the state is refused");
        return nullptr;
    }
    DepthStateGLES record;
    memset(&record, 0, sizeof(record));
    // Any non-zero write flag becomes 1, so 1 and 255 lead to the same record.
    record.source.write = state.write != 0 ? 1 : 0;
    record.source.compareFunction = state.compareFunction;
    record.function = static_cast<uint16_t>(GLTranslationTables::GetCompareFunction(state.compareFunction));
    return Intern(m_DepthStates, record);
}

const StencilStateGLES* GlesDeviceState::CreateStencilState(const GfxStencilState& state)
{
    // Both faces are checked even when the stencil test is disabled, since both are translated
    // below in any case. The read and write masks index no table and may hold any value.
    if (!IsStencilSideValid(state.frontFunction, state.frontPass, state.frontFail, state.frontDepthFail)
        || !IsStencilSideValid(state.backFunction, state.backPass, state.backFail, state.backDepthFail))
    {
        ErrorString("CreateStencilState: function or operation outside its table; the state is refused");
        return nullptr;
    }
    StencilStateGLES record;
    memset(&record, 0, sizeof(record));
    record.source = state;
    // Bringing the flag to 0 or 1 and clearing the reserved byte after the copy lets descriptors
    // that mean the same share a record.
    record.source.enabled = state.enabled != 0 ? 1 : 0;
    record.source.reserved = 0;
    GLFunctionTable::StencilState& gl = record.gl;
    gl.enabled = record.source.enabled != 0;
    gl.readMask = state.readMask;
    gl.writeMask = state.writeMask;
    gl.frontFunction = GLTranslationTables::GetCompareFunction(state.frontFunction);
    gl.frontPass = GLTranslationTables::GetStencilOperation(state.frontPass);
    gl.frontFail = GLTranslationTables::GetStencilOperation(state.frontFail);
    gl.frontDepthFail = GLTranslationTables::GetStencilOperation(state.frontDepthFail);
    gl.backFunction = GLTranslationTables::GetCompareFunction(state.backFunction);
    gl.backPass = GLTranslationTables::GetStencilOperation(state.backPass);
    gl.backFail = GLTranslationTables::GetStencilOperation(state.backFail);
    gl.backDepthFail = GLTranslationTables::GetStencilOperation(state.backDepthFail);
    return Intern(m_StencilStates, record);
}

const RasterStateGLES* GlesDeviceState::CreateRasterState(const GfxRasterState& state)
{
    // The cull mode is tested at both ends because it can be negative; the depth biases are taken
    // as they are.
    if (state.cullMode < 0 || state.cullMode > kMaxCullMode)
    {
        ErrorString("CreateRasterState: cull mode outside 0-2; the state is refused");
        return nullptr;
    }
    RasterStateGLES record;
    memset(&record, 0, sizeof(record));
    record.source = state;
    return Intern(m_RasterStates, record);
}

// The state must not be null. The copy goes through the full checks again, so a mask above 15
// gives null with an error logged; a mask equal to the present one gives back the same record.
const BlendStateGLES* GlesDeviceState::BlendStateWithWriteMask(const BlendStateGLES* state, uint8_t mask)
{
    GfxBlendState variant = state->source;
    for (GfxRenderTargetBlendState& target : variant.targets)
        target.writeMask = mask;
    return CreateBlendState(variant);
}

// The source was checked when it was interned and a write flag cannot fail, so an interned state
// gives a usable variant.
const DepthStateGLES* GlesDeviceState::DepthStateWithWrite(const DepthStateGLES* state, bool write)
{
    GfxDepthState variant = state->source;
    variant.write = write ? 1 : 0;
    return CreateDepthState(variant);
}

// Stencil masks are not range-checked, so any mask value is accepted.
const StencilStateGLES* GlesDeviceState::StencilStateWithWriteMask(const StencilStateGLES* state, uint8_t mask)
{
    GfxStencilState variant = state->source;
    variant.writeMask = mask;
    return CreateStencilState(variant);
}

void GlesDeviceState::MakeDefaultStates()
{
    // The records are made once and live as long as the device; later resets only point back to
    // them.
    if (m_DefaultBlend == nullptr)
    {
        GfxBlendState blend = {};
        for (GfxRenderTargetBlendState& target : blend.targets)
            target = GfxRenderTargetBlendState{ 15, 1, 0, 1, 0, 0, 0, 0 };
        m_DefaultBlend = CreateBlendState(blend);
        // Derived from the default blend state, so it has to come after it.
        m_NoColorWrites = BlendStateWithWriteMask(m_DefaultBlend, 0);
        m_NoDepth = CreateDepthState(GfxDepthState{ 0, 0 });
        m_DefaultStencil = CreateStencilState(GfxStencilState{ 0, 255, 255, 0, 8, 0, 0, 0, 8, 0, 0, 0 });
        m_DefaultRaster = CreateRasterState(GfxRasterState{ 2, 0, 0.0f });
    }
    // No GL call is made here: these pointers only describe GL correctly because Reset has the
    // function table reset the context first. They also give the Apply methods a previous state to
    // compare with, so Reset must run before the first Apply.
    m_Blend = m_DefaultBlend;
    m_Depth = m_NoDepth;
    m_Stencil = m_DefaultStencil;
    m_Raster = m_DefaultRaster;
}

void GlesDeviceState::ApplyBlendState(const BlendStateGLES* next, int32_t targetCount)
{
    // Read through below without a null check, so a current state must already be set.
    const BlendStateGLES* previous = m_Blend;
    if (next == nullptr || next == previous)
        return;
    m_Blend = next;
    GLFunctionTable& gl = *m_Table;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool independent = (next->source.flags & kBlendIndependentTargets) != 0;
    const bool independentChanged = ((next->source.flags ^ previous->source.flags) & kBlendIndependentTargets) != 0;
    // While blending was off, the previous state's factors and equations were not sent, so
    // comparing with them would wrongly skip calls. A change between shared and per-target values
    // makes the old ones just as useless. In both cases everything is sent again.
    const bool reset = !previous->blendingEnabled || independentChanged;
    if (next->blendingEnabled)
    {
        if (!previous->blendingEnabled)
            gl.Enable(kGLCapBlend);
        // With shared values target 0 speaks for all draw buffers. Otherwise the count is held to
        // the eight targets a record has, and a count of 0 sends nothing per target.
        const int32_t count = independent ? std::clamp(targetCount, 0, 8) : 1;
        for (int32_t i = 0; i < count; ++i)
        {
            const GLuint index = static_cast<GLuint>(i);
            const uint8_t mask = next->source.targets[i].writeMask;
            const BlendStateGLES::Target& n = next->targets[i];
            const BlendStateGLES::Target& p = previous->targets[i];
            // Example: with blending on before and after and only the mask going from 15 to 7,
            // this sends one mask call and the two comparisons below skip the rest.
            if (reset || mask != previous->source.targets[i].writeMask)
            {
                // The indexed entry points can be missing from the table, so each is tested before
                // use; the shared ones are called directly.
                if (!independent)
                    gl.glColorMask(MaskBit(mask, 3), MaskBit(mask, 2), MaskBit(mask, 1), MaskBit(mask, 0));
                else if (gl.glColorMaski != nullptr)
                    gl.glColorMaski(index, MaskBit(mask, 3), MaskBit(mask, 2), MaskBit(mask, 1), MaskBit(mask, 0));
            }
            if (reset || !SameFactors(n, p))
            {
                if (!independent)
                    gl.glBlendFuncSeparate(n.sourceColor, n.destinationColor, n.sourceAlpha, n.destinationAlpha);
                else if (gl.glBlendFuncSeparatei != nullptr)
                    gl.glBlendFuncSeparatei(index, n.sourceColor, n.destinationColor, n.sourceAlpha, n.destinationAlpha);
            }
            // The equation comes last in the loop body, so leaving early here and below skips
            // nothing but the equation.
            if (!reset && SameEquations(n, p))
                continue;
            // Tested as a bit, so a mix of advanced and min/max lands here too. Advanced equations
            // are not accepted by the separate colour and alpha calls, so only the colour equation
            // is sent and it covers both.
            if (n.operationClass & BlendStateGLES::kAdvanced)
            {
                // Without the extension GL would reject the enum, so no equation call is made.
                if (!caps.hasAdvancedBlend)
                    continue;
                if (!independent)
                    gl.glBlendEquation(n.colorEquation);
                else if (gl.glBlendEquationi != nullptr)
                    gl.glBlendEquationi(index, n.colorEquation);
            }
            else if (n.operationClass == BlendStateGLES::kMinMax && !caps.hasBlendMinMax)
                continue;
            else if (!independent)
                gl.glBlendEquationSeparate(n.colorEquation, n.alphaEquation);
            else if (gl.glBlendEquationSeparatei != nullptr)
                gl.glBlendEquationSeparatei(index, n.colorEquation, n.alphaEquation);
        }
    }
    else
    {
        if (previous->blendingEnabled)
            gl.Disable(kGLCapBlend);
        // Only states with shared values get here, because independent targets always count as
        // blending; target 0's mask therefore holds for all.
        const uint8_t mask = next->source.targets[0].writeMask;
        // After per-target masks an equal mask on target 0 proves nothing about the others: going
        // from masks 15, 0 to a shared 15 still needs the call to open target 1.
        if (mask != previous->source.targets[0].writeMask || independentChanged)
            gl.glColorMask(MaskBit(mask, 3), MaskBit(mask, 2), MaskBit(mask, 1), MaskBit(mask, 0));
    }
    // Alpha to coverage does not depend on blending, so it is set after both branches.
    if (next->source.flags & kBlendAlphaToCoverage)
        gl.Enable(kGLCapAlphaToCoverage);
    else
        gl.Disable(kGLCapAlphaToCoverage);
}

void GlesDeviceState::ApplyDepthState(const DepthStateGLES* next)
{
    const DepthStateGLES* previous = m_Depth;
    if (next == nullptr || next == previous)
        return;
    m_Depth = next;
    // Function and write flag are compared separately, so a variant from DepthStateWithWrite costs
    // a single glDepthMask.
    if (next->source.compareFunction != previous->source.compareFunction)
        m_Table->glDepthFunc(next->function);
    if (next->source.write != previous->source.write)
        m_Table->glDepthMask(next->source.write != 0 ? GL_TRUE : GL_FALSE);
}

void GlesDeviceState::ApplyStencilState(const StencilStateGLES* next, int32_t reference)
{
    // The reference is not part of the interned record, so the same state with a new reference
    // must still go through. Reset sets the stored reference to -1, which makes the first apply
    // with a reference of 0 or more reach GL.
    if (next == nullptr || (next == m_Stencil && reference == m_StencilReference))
        return;
    m_Stencil = next;
    m_StencilReference = reference;
    // Function, masks and operations go to the table together with the reference, so nothing is
    // compared field by field here.
    m_Table->SetStencil(&next->gl, reference);
}

void GlesDeviceState::ApplyRasterState(const RasterStateGLES* next)
{
    const RasterStateGLES* previous = m_Raster;
    if (next == nullptr || next == previous)
        return;
    m_Raster = next;
    GLFunctionTable& gl = *m_Table;
    if (next->source.cullMode != previous->source.cullMode)
        gl.SetCullMode(next->source.cullMode);
    // The two biases share one GL call, so a change in either sends both.
    if (next->source.depthBias != previous->source.depthBias || next->source.slopeDepthBias != previous->source.slopeDepthBias)
    {
        // GL takes the slope factor first and the constant units second.
        gl.glPolygonOffset(next->source.slopeDepthBias, static_cast<GLfloat>(next->source.depthBias));
        // The offset is enabled when either value is non-zero: a bias of 2 with slope 0 enables
        // it, and going back to 0 and 0 disables it.
        if (next->source.depthBias != 0 || next->source.slopeDepthBias != 0.0f)
            gl.Enable(kGLCapPolygonOffsetFill);
        else
            gl.Disable(kGLCapPolygonOffsetFill);
    }
}
