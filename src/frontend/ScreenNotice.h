#pragma once
// A line the window itself has to say (its font is missing), on a dark strip along the bottom of
// the canvas, over everything else.
#include <string_view>

namespace qb {

class Typeface;
class UiCanvas;

void paintNotice(UiCanvas& canvas, Typeface& face, std::string_view notice);

} // namespace qb
