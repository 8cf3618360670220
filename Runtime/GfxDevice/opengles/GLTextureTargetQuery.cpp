// Which GL target an existing texture name has, when the engine only knows
// its dimension. A dimension with one target answers it directly; for one
// with further targets the first call picks the query that answers right for
// a temporary texture of every target, and later calls use it.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

// Dimensions count from 2, so dimension 2 uses slot 0 and a smaller number must not be passed.
uint32_t GLFunctionTable::QueryTextureTarget(int32_t dimension, uint32_t name)
{
    return m_TextureTargetQueries[dimension - 2](*this, dimension, name);
}

// Ignores the name, so it answers even for one GL never gave out.
uint32_t GLFunctionTable::DefaultTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t)
{
    return table.m_Translation->GetTarget(dimension);
}

// Returns 0 where direct state access is missing; no real target is 0, so ResolveTextureTarget
// then rejects this candidate. An answer that belongs to another dimension, or a query that wrote
// nothing, gives way to the dimension's default target.
uint32_t GLFunctionTable::DirectTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name)
{
    if (!GetGraphicsCaps().gles.hasDirectStateAccess || table.glGetTextureParameteriv == nullptr)
        return 0;
    GLint target = 0;
    table.glGetTextureParameteriv(name, GL_TEXTURE_TARGET_DESKTOP, &target);
    const uint32_t answer = static_cast<uint32_t>(target);
    return table.m_Translation->GetDimensionOfTarget(answer) == dimension ? answer : table.m_Translation->GetTarget(dimension);
}

// Binding a texture to a target other than its own raises an error, so the first target that binds
// without one is the answer, and 0 means none did. The name must have been bound before: a fresh
// one would take on the first target tried.
uint32_t GLFunctionTable::BindProbeTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name)
{
    const int32_t unit = table.m_ActiveTextureUnit < 0 ? 0 : table.m_ActiveTextureUnit;
    const uint32_t previousName = table.m_BoundTextures[unit];
    const uint32_t previousTarget = table.m_BoundTargets[unit];
    // An error left from earlier calls would be mistaken for a failed bind.
    while (table.glGetError() != GL_NO_ERROR)
    {
    }
    uint32_t answer = 0;
    const int32_t count = table.m_Translation->GetTargetCount(dimension);
    for (int32_t i = 0; i < count && answer == 0; ++i)
    {
        const uint32_t target = table.m_Translation->GetTargetAt(dimension, i);
        table.glBindTexture(target, name);
        if (table.glGetError() == GL_NO_ERROR)
            answer = target;
    }
    // GL holds whatever the probe bound last: put the cached binding back.
    table.glBindTexture(previousTarget, previousName);
    return answer;
}

// Takes the target with which the texture makes a complete framebuffer. Dimensions other than 2
// and 3 get 0 and so fail the selection.
uint32_t GLFunctionTable::AttachProbeTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name)
{
    if (dimension != 2 && dimension != 3)
        return 0;
    GLContextObject& scratch = table.m_ScratchFramebuffers[dimension - 2];
    // Created on first use and kept for later calls, one per dimension.
    if (scratch.name == 0xFFFFFFFFu)
        scratch = table.CreateFramebuffer();
    const GLContextObject previousRead = table.m_Framebuffers[1];
    table.BindFramebuffer(1, scratch);
    uint32_t answer = 0;
    const int32_t count = table.m_Translation->GetTargetCount(dimension);
    for (int32_t i = 0; i < count && answer == 0; ++i)
    {
        const uint32_t target = table.m_Translation->GetTargetAt(dimension, i);
        if (dimension == 3)
            table.glFramebufferTexture3D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0, 0);
        else
            table.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
        if (table.glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            answer = target;
        // Detaches again, so the next target's check does not see this attachment and the scratch
        // framebuffer keeps no hold on the texture.
        if (dimension == 3)
            table.glFramebufferTexture3D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0, 0);
        else
            table.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0);
    }
    table.BindFramebuffer(1, previousRead);
    return answer;
}

uint32_t GLFunctionTable::ResolveTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name)
{
    TextureTargetQuery& slot = table.m_TextureTargetQueries[dimension - 2];
    // Stands when the dimension has at most one target or when no candidate proves right.
    slot = DefaultTextureTarget;
    const GLTranslationTables& translation = *table.m_Translation;
    const int32_t count = translation.GetTargetCount(dimension);
    if (count > 1)
    {
        const int32_t unit = table.m_ActiveTextureUnit < 0 ? 0 : table.m_ActiveTextureUnit;
        const uint32_t previousName = table.m_BoundTextures[unit];
        const uint32_t previousTarget = table.m_BoundTargets[unit];
        const int32_t rgb8 = GLTranslationTables::GetFormatRowOfInternalFormat(GL_RGB8);
        uint32_t names[kGLMaxTextureUnits];
        uint32_t targets[kGLMaxTextureUnits];
        const int32_t probes = count < kGLMaxTextureUnits ? count : kGLMaxTextureUnits;
        for (int32_t i = 0; i < probes; ++i)
        {
            targets[i] = translation.GetTargetAt(dimension, i);
            names[i] = table.GenTexture();
            // External textures get their image from outside GL's storage calls; the bind below is
            // enough to give them a target.
            if (targets[i] != GL_TEXTURE_EXTERNAL_OES)
                table.CreateTextureStorage(names[i], targets[i], rgb8, 1, 1, 1, 1);
            table.BindTexture(names[i], targets[i]);
        }
        const TextureTargetQuery candidates[3] = { DirectTextureTarget, BindProbeTextureTarget, AttachProbeTextureTarget };
        // The first candidate right for all probes wins. With 2D and multisample targets and no
        // direct state access, the first returns 0 instead of GL_TEXTURE_2D and drops out, and the
        // bind probe is tried.
        for (TextureTargetQuery candidate : candidates)
        {
            bool allRight = true;
            for (int32_t i = 0; i < probes && allRight; ++i)
                allRight = candidate(table, dimension, names[i]) == targets[i];
            if (allRight)
            {
                slot = candidate;
                break;
            }
        }
        for (int32_t i = 0; i < probes; ++i)
        {
            if (targets[i] == GL_TEXTURE_EXTERNAL_OES)
                table.glDeleteTextures(1, &names[i]);
            else
                table.DeleteTexture(names[i]);
        }
        // The probes were bound through the cache, so the earlier binding returns the same way,
        // after their deletion.
        table.BindTexture(previousName, previousTarget);
    }
    return slot(table, dimension, name);
}
