#pragma once
// The movie libraries (libavformat, libavcodec, libavutil, libswscale,
// libswresample) are opened with the first movie rather than linked: with
// the libraries they link in turn they are over a hundred, and every start
// of the player would otherwise load them, movie or not.
#include <string>
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavcodec/version_major.h>
#include <libavformat/avformat.h>
#include <libavformat/version_major.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/pixdesc.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version_major.h>
#include <libswscale/swscale.h>
#include <libswscale/version_major.h>
}

// The libraries, by file name: the major versions of the headers built
// against, whose calls and structures these are.
#define TARVO_MEDIA_LIBRARIES(X)                                       \
    X(kMediaUtil, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)) \
    X(kMediaFormat, "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)) \
    X(kMediaCodec, "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)) \
    X(kMediaScale, "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)) \
    X(kMediaResample, "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR))

// Every call the player makes into them, by library.
#define TARVO_MEDIA_CALLS(X)                                               \
    X(kMediaUtil, av_dict_free) X(kMediaUtil, av_dict_get) X(kMediaUtil, av_dict_set) \
    X(kMediaUtil, av_frame_alloc) X(kMediaUtil, av_frame_free) X(kMediaUtil, av_frame_unref) \
    X(kMediaUtil, av_free) X(kMediaUtil, av_freep) X(kMediaUtil, av_malloc) X(kMediaUtil, av_strdup) \
    X(kMediaUtil, av_strerror) X(kMediaUtil, av_log_set_level) \
    X(kMediaUtil, av_get_pix_fmt_name) X(kMediaUtil, av_get_sample_fmt_name) \
    X(kMediaFormat, avformat_alloc_context) X(kMediaFormat, avformat_open_input) \
    X(kMediaFormat, avformat_find_stream_info) X(kMediaFormat, avformat_close_input) \
    X(kMediaFormat, avio_alloc_context) X(kMediaFormat, avio_context_free) \
    X(kMediaFormat, av_read_frame) X(kMediaFormat, av_seek_frame) \
    X(kMediaCodec, av_packet_alloc) X(kMediaCodec, av_packet_free) X(kMediaCodec, av_packet_unref) \
    X(kMediaCodec, avcodec_find_decoder) X(kMediaCodec, avcodec_get_name) \
    X(kMediaCodec, avcodec_alloc_context3) X(kMediaCodec, avcodec_free_context) \
    X(kMediaCodec, avcodec_parameters_to_context) X(kMediaCodec, avcodec_open2) \
    X(kMediaCodec, avcodec_send_packet) X(kMediaCodec, avcodec_receive_frame) \
    X(kMediaCodec, avcodec_flush_buffers) \
    X(kMediaScale, sws_getCachedContext) X(kMediaScale, sws_scale) X(kMediaScale, sws_freeContext) \
    X(kMediaResample, swr_alloc_set_opts2) X(kMediaResample, swr_init) X(kMediaResample, swr_convert) \
    X(kMediaResample, swr_free)

struct MediaCalls
{
#define TARVO_MEDIA_CALL_SLOT(library, name) decltype(&::name) name = nullptr;
    TARVO_MEDIA_CALLS(TARVO_MEDIA_CALL_SLOT)
#undef TARVO_MEDIA_CALL_SLOT
};

// Opens the libraries and resolves every call, once for the process; false,
// with the reason ("movie decoding is unavailable: ..."), when any library
// or call is missing. Later calls give the first answer again.
bool LoadMediaCalls(std::string& error);

// The resolved calls; only after LoadMediaCalls has returned true.
const MediaCalls& Media();
