#pragma once
// Test support: the texels of one level of a 2D texture as floats, drawn
// texel for texel into a 32-bit float target and read back, so formats that
// cannot be attached (alpha, luminance) read back as well as those that can,
// and every 8-, 16- and 32-bit value comes back unrounded. Saves and restores
// every binding it touches, so the device's state cache stays true.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <iterator>
#include <vector>
#include "Runtime/GfxDevice/Image/MesaDecodeTestSupport.h"

inline std::vector<float> ReadTextureLevel(GLuint texture, int32_t level, int32_t width, int32_t height)
{
    static const char* kFragment = "#version 300 es\n"
        "precision highp float; uniform highp sampler2D tex; uniform int lod; out vec4 color;\n"
        "void main() { color = texelFetch(tex, ivec2(gl_FragCoord.xy), lod); }\n";
    GLint savedUnit = 0, savedProgram = 0, savedDraw = 0, savedRead = 0, savedViewport[4] = {};
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    const GLenum caps[] = { GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_RASTERIZER_DISCARD };
    GLboolean savedCaps[std::size(caps)];
    for (size_t i = 0; i < std::size(caps); ++i)
    {
        savedCaps[i] = glIsEnabled(caps[i]);
        glDisable(caps[i]);
    }

    const GLuint program = mesa_decode::CompileProgram(kFragment);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tex"), 15);
    glUniform1i(glGetUniformLocation(program, "lod"), level);
    // Unit 15 is one the device under test never uses here.
    glActiveTexture(GL_TEXTURE0 + 15);
    glBindTexture(GL_TEXTURE_2D, texture);

    GLuint target = 0, framebuffer = 0;
    glGenRenderbuffers(1, &target);
    glBindRenderbuffer(GL_RENDERBUFFER, target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<float> texels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, texels.data());

    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &target);
    glDeleteProgram(program);
    glActiveTexture(GLenum(savedUnit));
    glUseProgram(GLuint(savedProgram));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    for (size_t i = 0; i < std::size(caps); ++i)
        if (savedCaps[i])
            glEnable(caps[i]);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    return texels;
}

// The level's texels as 8-bit RGBA bytes.
inline std::vector<uint8_t> ReadTextureLevelBytes(GLuint texture, int32_t level, int32_t width, int32_t height)
{
    const std::vector<float> texels = ReadTextureLevel(texture, level, width, height);
    std::vector<uint8_t> bytes(texels.size());
    for (size_t i = 0; i < texels.size(); ++i)
        bytes[i] = uint8_t(texels[i] * 255.0f + 0.5f);
    return bytes;
}
