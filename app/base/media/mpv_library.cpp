#include "base/media/mpv_library.h"

#include <dlfcn.h>

#include <QByteArray>

#include "base/logging/console_log.h"

namespace tavix::mpvlib {

namespace {

#define TAVIX_MPV_FUNCTIONS(X)                \
    X(mpv_create)                             \
    X(mpv_initialize)                         \
    X(mpv_terminate_destroy)                  \
    X(mpv_error_string)                       \
    X(mpv_free)                               \
    X(mpv_free_node_contents)                 \
    X(mpv_set_option_string)                  \
    X(mpv_request_log_messages)               \
    X(mpv_observe_property)                   \
    X(mpv_set_property)                       \
    X(mpv_set_property_string)                \
    X(mpv_get_property)                       \
    X(mpv_get_property_string)                \
    X(mpv_command)                            \
    X(mpv_command_async)                      \
    X(mpv_wait_event)                         \
    X(mpv_set_wakeup_callback)                \
    X(mpv_render_context_create)              \
    X(mpv_render_context_set_update_callback) \
    X(mpv_render_context_render)              \
    X(mpv_render_context_update)              \
    X(mpv_render_context_free)

struct Api {
#define TAVIX_MPV_MEMBER(name) decltype(&::name) name = nullptr;
    TAVIX_MPV_FUNCTIONS(TAVIX_MPV_MEMBER)
#undef TAVIX_MPV_MEMBER
};

// The library of the client API this was built against: its major version
// is the one in the library's file name.
QByteArray libraryName() {
    return "libmpv.so." + QByteArray::number(MPV_CLIENT_API_VERSION >> 16);
}

// Null when the library is missing; opened once, thread-safely, and never
// closed (the engine's threads may outlive any owner).
const Api* api() {
    static const Api* const loaded = []() -> const Api* {
        const QByteArray name = libraryName();
        void* library = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            diagWarning("Player") << "the video engine library cannot be loaded:" << dlerror();
            return nullptr;
        }
        static Api table;
        bool complete = true;
#define TAVIX_MPV_RESOLVE(name)                                                 \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, #name)); \
    if (!table.name) {                                                          \
        diagWarning("Player") << "the video engine library lacks" << #name;     \
        complete = false;                                                       \
    }
        TAVIX_MPV_FUNCTIONS(TAVIX_MPV_RESOLVE)
#undef TAVIX_MPV_RESOLVE
        return complete ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace

bool load() {
    return api() != nullptr;
}

mpv_handle* mpv_create() {
    const Api* a = api();
    return a ? a->mpv_create() : nullptr;
}

// The calls below take a handle or a context that only a loaded library
// hands out, so api() is set whenever they run with one.

int mpv_initialize(mpv_handle* ctx) {
    const Api* a = api();
    return a ? a->mpv_initialize(ctx) : MPV_ERROR_UNSUPPORTED;
}

void mpv_terminate_destroy(mpv_handle* ctx) {
    if (const Api* a = api())
        a->mpv_terminate_destroy(ctx);
}

const char* mpv_error_string(int error) {
    const Api* a = api();
    return a ? a->mpv_error_string(error) : "the video engine library is not available";
}

void mpv_free(void* data) {
    if (const Api* a = api())
        a->mpv_free(data);
}

void mpv_free_node_contents(mpv_node* node) {
    if (const Api* a = api())
        a->mpv_free_node_contents(node);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    const Api* a = api();
    return a ? a->mpv_set_option_string(ctx, name, data) : MPV_ERROR_UNSUPPORTED;
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
    const Api* a = api();
    return a ? a->mpv_request_log_messages(ctx, min_level) : MPV_ERROR_UNSUPPORTED;
}

int mpv_observe_property(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format) {
    const Api* a = api();
    return a ? a->mpv_observe_property(ctx, reply_userdata, name, format) : MPV_ERROR_UNSUPPORTED;
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    const Api* a = api();
    return a ? a->mpv_set_property(ctx, name, format, data) : MPV_ERROR_UNSUPPORTED;
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data) {
    const Api* a = api();
    return a ? a->mpv_set_property_string(ctx, name, data) : MPV_ERROR_UNSUPPORTED;
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    const Api* a = api();
    return a ? a->mpv_get_property(ctx, name, format, data) : MPV_ERROR_UNSUPPORTED;
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
    const Api* a = api();
    return a ? a->mpv_get_property_string(ctx, name) : nullptr;
}

int mpv_command(mpv_handle* ctx, const char** args) {
    const Api* a = api();
    return a ? a->mpv_command(ctx, args) : MPV_ERROR_UNSUPPORTED;
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
    const Api* a = api();
    return a ? a->mpv_command_async(ctx, reply_userdata, args) : MPV_ERROR_UNSUPPORTED;
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    const Api* a = api();
    return a ? a->mpv_wait_event(ctx, timeout) : nullptr;
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    if (const Api* a = api())
        a->mpv_set_wakeup_callback(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    const Api* a = api();
    return a ? a->mpv_render_context_create(res, mpv, params) : MPV_ERROR_UNSUPPORTED;
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    if (const Api* a = api())
        a->mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    const Api* a = api();
    return a ? a->mpv_render_context_render(ctx, params) : MPV_ERROR_UNSUPPORTED;
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
    const Api* a = api();
    return a ? a->mpv_render_context_update(ctx) : 0;
}

void mpv_render_context_free(mpv_render_context* ctx) {
    if (const Api* a = api())
        a->mpv_render_context_free(ctx);
}

}  // namespace tavix::mpvlib
