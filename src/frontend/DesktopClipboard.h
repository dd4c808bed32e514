#pragma once
// SDL's clipboard, for the share chooser's Copy link.
#include <string>

namespace qb {

bool copyToDesktopClipboard(const std::string& text);

} // namespace qb
