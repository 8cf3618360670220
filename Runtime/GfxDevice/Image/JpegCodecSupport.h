#pragma once
// What the JPEG decoder and encoder share: the error manager whose error
// exit prints the library's message and long-jumps back to the routine that
// called into the library, and the library version both are built for.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

static_assert(JPEG_LIB_VERSION == 62, "the codecs use the library's 6b interface");

struct JpegCodecErrorManager
{
    jpeg_error_mgr library;
    jmp_buf jump;
};

inline void JpegCodecErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegCodecErrorManager*>(info->err)->jump, 1);
}

// The standard manager with the jumping error exit.
inline jpeg_error_mgr* InstallJpegCodecErrorManager(JpegCodecErrorManager& manager)
{
    jpeg_error_mgr* error = jpeg_std_error(&manager.library);
    error->error_exit = JpegCodecErrorExit;
    return error;
}
