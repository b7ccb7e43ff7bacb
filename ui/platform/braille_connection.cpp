/*
 * Opens a BrlAPI connection on a handle it allocates, keeps it only if brltty drives a display,
 * and then takes that display for one X window, writes UTF-8 text to it and reads the two pan keys
 * without waiting. From the private constructor on, the object owns the handle: the destructor
 * leaves tty mode (only if it was entered and not abandoned), closes the connection and frees the
 * handle.
 */
#include "ui/platform/braille_connection.hpp"

#include <brlapi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vorlan::platform {
namespace {

// Frees the handle when open() returns early; once the handle is released to the object, the
// destructor frees it instead.
struct HandleDeleter {
    void operator()(brlapi_handle_t* handle) const { std::free(handle); }
};

// BrlAPI reports an error of an earlier write to the next call; its default handler ends the
// program. The call that met it then fails, and the connection is given up.
void BRLAPI_STDCALL on_exception(brlapi_handle_t*, int, brlapi_packetType_t, const void*, size_t) {}

// Command codes with no flags; read_key masks a code down to type, block and argument, so a pan
// key pressed with flags still matches.
constexpr brlapi_keyCode_t pan_forward_key = BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT;
constexpr brlapi_keyCode_t pan_back_key = BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT;

}  // namespace

std::unique_ptr<BrailleConnection> BrailleConnection::open() {
    std::unique_ptr<brlapi_handle_t, HandleDeleter> handle(
        static_cast<brlapi_handle_t*>(std::malloc(brlapi_getHandleSize())));
    // No connection if the handle cannot be allocated, and none if BrlAPI answers with a negative
    // descriptor.
    if (!handle) return nullptr;
    const brlapi_connectionSettings_t settings = BRLAPI_SETTINGS_INITIALIZER;
    const int fd = brlapi__openConnection(handle.get(), &settings, nullptr);
    if (fd < 0) return nullptr;
    brlapi__setExceptionHandler(handle.get(), &on_exception);
    unsigned int width = 0;
    unsigned int height = 0;
    // brltty answers 0 by 0 while its display driver is not running.
    if (brlapi__getDisplaySize(handle.get(), &width, &height) != 0 || width == 0 || height == 0) {
        // An open but useless connection is closed here, before the deleter frees its handle.
        brlapi__closeConnection(handle.get());
        return nullptr;
    }
    return std::unique_ptr<BrailleConnection>(
        new BrailleConnection(handle.release(), fd, std::size_t{width} * height));
}

BrailleConnection::BrailleConnection(brlapi_handle_t* handle, int fd, std::size_t cells)
    : handle_(handle), fd_(fd), cells_(cells) {}

BrailleConnection::~BrailleConnection() {
    if (entered_ && !abandoned_) brlapi__leaveTtyMode(handle_);
    brlapi__closeConnection(handle_);
    std::free(handle_);
}

bool BrailleConnection::enter(unsigned long window) {
    // entered_ is cleared first, so a failed leave does not make the destructor leave again.
    if (entered_) {
        entered_ = false;
        if (brlapi__leaveTtyMode(handle_) != 0) return false;
    }
    const int path[] = {static_cast<int>(window)};
    if (brlapi__enterTtyModeWithPath(handle_, path, 1, nullptr) != 0) return false;
    entered_ = true;
    // All keys go back to brltty except the two pan commands.
    const brlapi_keyCode_t pan_keys[] = {pan_forward_key, pan_back_key};
    return brlapi__ignoreAllKeys(handle_) == 0 &&
           brlapi__acceptKeys(handle_, brlapi_rangeType_command, pan_keys, 2) == 0;
}

bool BrailleConnection::show(std::string_view characters) {
    // At least one character: an empty region would be no write at all.
    const std::string text = characters.empty() ? std::string(" ") : std::string(characters);
    brlapi_writeArguments_t arguments = BRLAPI_WRITEARGUMENTS_INITIALIZER;
    arguments.regionBegin = 1;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): "é" is two
    // bytes but one cell.
    arguments.regionSize = -static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    arguments.text = text.c_str();
    arguments.textSize = static_cast<int>(text.size());
    arguments.cursor = BRLAPI_CURSOR_OFF;
    arguments.charset = "UTF-8";
    return brlapi__write(handle_, &arguments) == 0;
}

BrailleConnection::KeyRead BrailleConnection::read_key() {
    brlapi_keyCode_t code = 0;
    // A timeout of 0 returns at once: negative for an error or a lost brltty, 0 when no key is
    // waiting.
    const int got = brlapi__readKeyWithTimeout(handle_, 0, &code);
    if (got < 0) return {.failed = true, .key = std::nullopt};
    if (got == 0) return {};
    switch (code & (BRLAPI_KEY_TYPE_MASK | BRLAPI_KEY_CMD_BLK_MASK | BRLAPI_KEY_CMD_ARG_MASK)) {
        case pan_forward_key:
            return {.failed = false, .key = Key::pan_forward};
        case pan_back_key:
            return {.failed = false, .key = Key::pan_back};
        // Any other key gives an empty read, neither failed nor a key.
        default:
            return {};
    }
}

}  // namespace vorlan::platform
