/*
 * Puts text on the desktop clipboard through SDL; a failure is logged and returned as false.
 */
#include "frontend/DesktopClipboard.h"

#include "platform/Log.h"

#include <SDL.h>

namespace qb {

bool copyToDesktopClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::error("Could not copy to the clipboard: {0}", SDL_GetError());
    return false;
}

} // namespace qb
