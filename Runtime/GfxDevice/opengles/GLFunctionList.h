/*
 * Provides one macro that applies a caller's three macros to a fixed list of GL function names, so
 * code needed once per entry point can be generated from a single place. It holds no state and
 * generates nothing until it is expanded. GLFunctionTable::LoadEntryPoints expands it with macros
 * that turn the two CORE kinds into lookups and assignments and drop the SLOT kind, then fills
 * slots that are still empty through its fallback steps. The GLES headers supply the pointer
 * types, and the typedefs below cover functions those headers lack.
 */
#pragma once
// Every GL entry point the OpenGL ES back end may call, one table slot each,
// in one list. CORE(name) and CORE_TYPED(pointer type, name) are loaded by
// their own name whatever the level (CORE's type is the ES 3.2 header's);
// SLOT(pointer type, name) slots are filled only by the loader's fallback
// steps, some of them for extension functions that have no core name.
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// Desktop-only entry points the ES headers do not declare.
typedef void (GL_APIENTRYP PFNGLDRAWBUFFERPROC_)(GLenum buffer);
// GL_APIENTRYP supplies both the pointer star and the platform's GL calling convention; without
// the convention, calls on 32-bit Windows would disagree with the driver about stack cleanup. The
// trailing underscore keeps this name distinct from PFNGLPOLYGONMODEPROC, which the Khronos
// desktop headers declare.
typedef void (GL_APIENTRYP PFNGLPOLYGONMODEPROC_)(GLenum face, GLenum mode);
// The argument is a double, unlike the float of glClearDepthf, which has its own slot in the list.
// The two pointer types must not be swapped, because the depth would then be passed in the wrong
// format. The loader asks for this name at every level, so code calling through the slot has to
// allow for a lookup that found nothing.
typedef void (GL_APIENTRYP PFNGLCLEARDEPTHPROC_)(double depth);
// Takes the texture's own name instead of a target, so a parameter can be read without binding the
// texture or disturbing a cached binding. The second argument, although called name, is the enum
// of the parameter to read. The slot is declared with SLOT, so the first loading step passes over
// it, and two later steps try to fill it: one through the primary lookup, one through the
// extension lookup.
typedef void (GL_APIENTRYP PFNGLGETTEXTUREPARAMETERIVPROC_)(GLuint texture, GLenum name, GLint* params);

// Each argument is the name of a macro. With the loader's GL_LOAD_CORE, CORE(glClear) becomes an
// assignment to glClear of the address looked up for "glClear". Entries have no separators, so the
// supplied macro must bring its own semicolon. Every line except the last needs its backslash, and
// a // comment inside the list would swallow the entries after it. In the SLOT types, :: selects
// the header's global function rather than a table member of the same name, and decltype leaves it
// unevaluated, so naming it creates no link dependency. Changing an entry from CORE to SLOT
// removes its unconditional lookup, so a fallback step must then fill it.
#define GL_FUNCTION_TABLE_ENTRIES(CORE, CORE_TYPED, SLOT) \
    CORE(glActiveTexture) \
    CORE(glAttachShader) \
    CORE(glBindAttribLocation) \
    CORE(glBindBuffer) \
    CORE(glBindFramebuffer) \
    CORE(glBindRenderbuffer) \
    CORE(glBindTexture) \
    CORE(glBlendEquation) \
    CORE(glBlendEquationSeparate) \
    CORE(glBlendFuncSeparate) \
    CORE(glBufferData) \
    CORE(glBufferSubData) \
    CORE(glCheckFramebufferStatus) \
    CORE(glClear) \
    CORE(glClearColor) \
    CORE(glClearDepthf) \
    CORE(glClearStencil) \
    CORE(glColorMask) \
    CORE(glCompileShader) \
    CORE(glCompressedTexImage2D) \
    CORE(glCompressedTexSubImage2D) \
    CORE(glCopyTexImage2D) \
    CORE(glCopyTexSubImage2D) \
    CORE(glCreateProgram) \
    CORE(glCreateShader) \
    CORE(glCullFace) \
    CORE(glDeleteBuffers) \
    CORE(glDeleteFramebuffers) \
    CORE(glDeleteProgram) \
    CORE(glDeleteRenderbuffers) \
    CORE(glDeleteShader) \
    CORE(glDeleteTextures) \
    CORE(glDepthFunc) \
    CORE(glDepthMask) \
    CORE(glDisable) \
    CORE(glDisableVertexAttribArray) \
    CORE(glDrawArrays) \
    CORE(glDrawElements) \
    CORE(glIsEnabled) \
    CORE(glEnable) \
    CORE(glEnableVertexAttribArray) \
    CORE(glFinish) \
    CORE(glFlush) \
    CORE(glFramebufferRenderbuffer) \
    CORE(glFramebufferTexture2D) \
    CORE_TYPED(PFNGLFRAMEBUFFERTEXTURE3DOESPROC, glFramebufferTexture3D) \
    CORE(glFrontFace) \
    CORE(glGenBuffers) \
    CORE(glGenerateMipmap) \
    CORE(glGenFramebuffers) \
    CORE(glGenRenderbuffers) \
    CORE(glGenTextures) \
    CORE(glGetActiveAttrib) \
    CORE(glGetActiveUniform) \
    CORE(glGetAttribLocation) \
    CORE(glGetError) \
    CORE(glGetFramebufferAttachmentParameteriv) \
    CORE(glGetIntegerv) \
    CORE(glGetProgramiv) \
    CORE(glGetProgramInfoLog) \
    CORE(glValidateProgram) \
    CORE(glGetShaderiv) \
    CORE(glGetShaderSource) \
    CORE(glGetShaderInfoLog) \
    CORE(glGetShaderPrecisionFormat) \
    CORE(glGetString) \
    CORE(glGetTexParameteriv) \
    CORE(glGetUniformiv) \
    CORE(glGetUniformLocation) \
    CORE(glGetVertexAttribiv) \
    CORE(glLinkProgram) \
    CORE(glPixelStorei) \
    CORE(glPolygonOffset) \
    CORE(glReadPixels) \
    CORE(glRenderbufferStorage) \
    CORE(glScissor) \
    CORE(glShaderSource) \
    CORE(glStencilFuncSeparate) \
    CORE(glStencilMask) \
    CORE(glStencilOpSeparate) \
    CORE(glTexImage2D) \
    CORE(glTexParameterf) \
    CORE(glTexParameteri) \
    CORE(glTexParameteriv) \
    CORE(glTexSubImage2D) \
    CORE(glUniform1fv) \
    CORE(glUniform1i) \
    CORE(glUniform1iv) \
    CORE(glUniform1uiv) \
    CORE(glUniform2fv) \
    CORE(glUniform2iv) \
    CORE(glUniform2uiv) \
    CORE(glUniform3fv) \
    CORE(glUniform3iv) \
    CORE(glUniform3uiv) \
    CORE(glUniform4fv) \
    CORE(glUniform4iv) \
    CORE(glUniform4uiv) \
    CORE(glUniformMatrix3fv) \
    CORE(glUniformMatrix4fv) \
    CORE(glUseProgram) \
    CORE(glVertexAttrib4f) \
    CORE(glVertexAttribPointer) \
    CORE(glViewport) \
    CORE(glGenQueries) \
    CORE(glDeleteQueries) \
    CORE(glBeginQuery) \
    CORE(glEndQuery) \
    CORE(glBindVertexArray) \
    CORE(glIsVertexArray) \
    CORE(glDeleteVertexArrays) \
    CORE(glGenVertexArrays) \
    CORE(glBeginTransformFeedback) \
    CORE(glEndTransformFeedback) \
    CORE(glTransformFeedbackVaryings) \
    CORE(glBindTransformFeedback) \
    CORE(glDeleteTransformFeedbacks) \
    CORE(glGenTransformFeedbacks) \
    CORE(glTexImage3D) \
    CORE(glTexSubImage3D) \
    CORE(glCompressedTexSubImage3D) \
    CORE(glCompressedTexImage3D) \
    CORE(glTexStorage2D) \
    CORE(glTexStorage3D) \
    CORE(glBlitFramebuffer) \
    CORE(glRenderbufferStorageMultisample) \
    CORE(glGetStringi) \
    CORE(glGetIntegeri_v) \
    CORE(glMapBufferRange) \
    CORE(glUnmapBuffer) \
    CORE(glFlushMappedBufferRange) \
    CORE(glInvalidateFramebuffer) \
    CORE(glDrawArraysInstanced) \
    CORE(glDrawElementsInstanced) \
    CORE(glCopyBufferSubData) \
    CORE(glDrawBuffers) \
    CORE(glReadBuffer) \
    CORE(glFramebufferTextureLayer) \
    CORE(glFramebufferTexture) \
    CORE(glBindBufferBase) \
    CORE(glGetActiveUniformsiv) \
    CORE(glGetUniformBlockIndex) \
    CORE(glGetActiveUniformBlockiv) \
    CORE(glGetActiveUniformBlockName) \
    CORE(glUniformBlockBinding) \
    CORE(glVertexAttribIPointer) \
    CORE(glGetProgramBinary) \
    CORE(glProgramBinary) \
    CORE(glProgramParameteri) \
    CORE(glGenSamplers) \
    CORE(glDeleteSamplers) \
    CORE(glBindSampler) \
    CORE(glSamplerParameteri) \
    CORE(glGetInternalformativ) \
    CORE(glFenceSync) \
    CORE(glClientWaitSync) \
    CORE(glDeleteSync) \
    CORE(glProgramUniform1fv) \
    CORE(glProgramUniform1iv) \
    CORE(glProgramUniform2fv) \
    CORE(glProgramUniform2iv) \
    CORE(glProgramUniform3fv) \
    CORE(glProgramUniform3iv) \
    CORE(glProgramUniform4fv) \
    CORE(glProgramUniform4iv) \
    CORE(glProgramUniformMatrix2fv) \
    CORE(glProgramUniformMatrix3fv) \
    CORE(glProgramUniformMatrix4fv) \
    CORE(glProgramUniformMatrix2x3fv) \
    CORE(glProgramUniformMatrix3x2fv) \
    CORE(glProgramUniformMatrix2x4fv) \
    CORE(glProgramUniformMatrix4x2fv) \
    CORE(glProgramUniformMatrix3x4fv) \
    CORE(glProgramUniformMatrix4x3fv) \
    CORE(glProgramUniform1uiv) \
    CORE(glProgramUniform2uiv) \
    CORE(glProgramUniform3uiv) \
    CORE(glProgramUniform4uiv) \
    CORE(glBindImageTexture) \
    CORE(glDispatchCompute) \
    CORE(glDispatchComputeIndirect) \
    CORE(glGetProgramInterfaceiv) \
    CORE(glGetProgramResourceName) \
    CORE(glGetProgramResourceiv) \
    CORE(glDrawArraysIndirect) \
    CORE(glDrawElementsIndirect) \
    CORE(glMemoryBarrier) \
    CORE(glPatchParameteri) \
    CORE(glCopyImageSubData) \
    CORE_TYPED(PFNGLGETQUERYOBJECTUI64VEXTPROC, glGetQueryObjectui64v) \
    CORE_TYPED(PFNGLDRAWBUFFERPROC_, glDrawBuffer) \
    CORE_TYPED(PFNGLPOLYGONMODEPROC_, glPolygonMode) \
    CORE_TYPED(PFNGLCLEARDEPTHPROC_, glClearDepth) \
    CORE(glDrawElementsBaseVertex) \
    CORE(glDrawElementsInstancedBaseVertex) \
    CORE(glBlendFuncSeparatei) \
    CORE(glBlendEquationi) \
    CORE(glBlendEquationSeparatei) \
    CORE(glColorMaski) \
    SLOT(PFNGLGETTEXTUREPARAMETERIVPROC_, glGetTextureParameteriv) \
    SLOT(decltype(&::glDebugMessageControl), glDebugMessageControl) \
    SLOT(decltype(&::glDebugMessageCallback), glDebugMessageCallback) \
    SLOT(decltype(&::glDebugMessageInsert), glDebugMessageInsert) \
    SLOT(decltype(&::glObjectLabel), glObjectLabel) \
    SLOT(decltype(&::glGetObjectLabel), glGetObjectLabel) \
    SLOT(decltype(&::glPushDebugGroup), glPushDebugGroup) \
    SLOT(decltype(&::glPopDebugGroup), glPopDebugGroup) \
    SLOT(PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC, glFramebufferTexture2DMultisample) \
    SLOT(PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC, glResolveMultisampleFramebufferAPPLE) \
    SLOT(PFNGLMAPBUFFEROESPROC, glMapBufferOES) \
    SLOT(decltype(&::glTexBuffer), glTexBuffer) \
    SLOT(PFNGLTEXPAGECOMMITMENTEXTPROC, glTexPageCommitment) \
    SLOT(decltype(&::glBlendBarrier), glBlendBarrier) \
    SLOT(PFNGLFRAMEBUFFERTEXTUREMULTIVIEWOVRPROC, glFramebufferTextureMultiviewOVR) \
    SLOT(PFNGLFRAMEBUFFERTEXTUREMULTISAMPLEMULTIVIEWOVRPROC, glFramebufferTextureMultisampleMultiviewOVR) \
    SLOT(PFNGLPUSHGROUPMARKEREXTPROC, glPushGroupMarkerEXT) \
    SLOT(PFNGLPOPGROUPMARKEREXTPROC, glPopGroupMarkerEXT) \
    SLOT(PFNGLLABELOBJECTEXTPROC, glLabelObjectEXT) \
    SLOT(PFNGLGETOBJECTLABELEXTPROC, glGetObjectLabelEXT)
