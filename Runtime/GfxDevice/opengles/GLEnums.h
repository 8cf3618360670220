#pragma once
// The GL headers of the back end, and the desktop-GL enums the ES headers
// lack (the same table serves the desktop levels).
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

#define GL_ALPHA16_DESKTOP 0x803E
#define GL_MULTISAMPLE_DESKTOP 0x809D
#define GL_FRAMEBUFFER_SRGB_DESKTOP 0x8DB9
#define GL_LINE_SMOOTH_DESKTOP 0x0B20
#define GL_POLYGON_OFFSET_LINE_DESKTOP 0x2A02
#define GL_TEXTURE_CUBE_MAP_SEAMLESS_DESKTOP 0x884F
#define GL_PROGRAM_POINT_SIZE_DESKTOP 0x8642
#define GL_CLIP_DISTANCE0_DESKTOP 0x3000
#define GL_LINE_DESKTOP 0x1B01
#define GL_FILL_DESKTOP 0x1B02
#define GL_STEREO_DESKTOP 0x0C33
#define GL_MAX_TRANSFORM_FEEDBACK_BUFFERS_DESKTOP 0x8E70
