#pragma once
// Test support: the driver's own decode of compressed texture data, as the
// oracle for the software decoders. Compressed textures cannot be attached
// to a framebuffer, so the texture is drawn texel for texel into the current
// RGBA8 target (at most 64 × 64, as the headless fixture's) and read back.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <cstring>
#include <utility>
#include <vector>

namespace mesa_decode
{
inline const char* kFullScreenVertex = "#version 300 es\n"
    "void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)); gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";
inline const char* kTexelFetchFragment = "#version 300 es\n"
    "precision highp float; uniform highp sampler2D tex; out vec4 color;\n"
    "void main() { color = texelFetch(tex, ivec2(gl_FragCoord.xy), 0); }\n";

// A full-screen triangle with the fragment shader given.
inline GLuint CompileProgram(const char* fragment = kTexelFetchFragment)
{
    const GLuint program = glCreateProgram();
    for (auto [kind, text] : { std::pair{ GLenum(GL_VERTEX_SHADER), kFullScreenVertex }, std::pair{ GLenum(GL_FRAGMENT_SHADER), fragment } })
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}
}

// The driver's width × height RGBA32 decode, row 0 first; empty when the
// driver does not advertise `extension` (null: a core format).
inline std::vector<uint8_t> DecodeWithMesa(const std::vector<uint8_t>& data, GLenum internalFormat, int32_t width, int32_t height, const char* extension)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extension != nullptr && (extensions == nullptr || strstr(extensions, extension) == nullptr))
        return {};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GLsizei(data.size()), data.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLuint program = mesa_decode::CompileProgram();
    glUseProgram(program);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
    return pixels;
}
