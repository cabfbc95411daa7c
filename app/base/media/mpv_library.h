#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

// libmpv is opened at run time rather than linked: with its codec, subtitle
// and font libraries it brings some two hundred shared objects whose loading
// would otherwise come before the first frame of every start. Every call of
// the engine goes through these functions, which open the library on first
// use; the app opens it on a worker thread once the first frame is drawn.
namespace tavix::mpvlib {

// Opens the library (once per run; later calls return the first answer).
// False when it cannot be opened or lacks a function; the reason is printed.
bool load();

// The calls of <mpv/client.h> and <mpv/render.h> that the app makes, with the
// same meaning. Without the library, mpv_create gives null, the calls that
// return an error code give MPV_ERROR_UNSUPPORTED, and mpv_error_string says
// that the library is missing.
mpv_handle* mpv_create();
int mpv_initialize(mpv_handle* ctx);
void mpv_terminate_destroy(mpv_handle* ctx);
const char* mpv_error_string(int error);
void mpv_free(void* data);
void mpv_free_node_contents(mpv_node* node);
int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data);
int mpv_request_log_messages(mpv_handle* ctx, const char* min_level);
int mpv_observe_property(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format);
int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data);
int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data);
int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data);
char* mpv_get_property_string(mpv_handle* ctx, const char* name);
int mpv_command(mpv_handle* ctx, const char** args);
int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args);
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout);
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d);
int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params);
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx);
int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params);
uint64_t mpv_render_context_update(mpv_render_context* ctx);
void mpv_render_context_free(mpv_render_context* ctx);

}  // namespace tavix::mpvlib
