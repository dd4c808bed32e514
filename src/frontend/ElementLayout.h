#pragma once
// Where each shown element of the user interface puts its shape, its icon and its text: the one
// answer the painter draws from and the layout check reads.
//
// - A wide image puts its icon left of its text, a squarer one above it; children standing in a
//   band along an element's bottom (a card's button) keep its icon and text clear of that band.
// - A text filling an image that carries an icon keeps clear of that icon (a coin beside the
//   digits). A bare icon (no shape of its own) stands just left of its centred text, the two
//   centred together.
// - A round button shows its icon in the circle and its label beneath it, at its own size.
// - An image with neither icon nor text that reaches past its parent on every side marks the parent
//   as chosen: it is drawn as a ring around it, not as a wash over it.
#include "frontend/TextLayout.h"

#include "engine/UiSystem.h"

#include "platform/Image.h"
#include "platform/Text.h"

#include <optional>
#include <vector>

namespace qb {

class World;

struct ElementLayout {
    ObjectId id;
    CanvasRect rect;
    const Image* image = nullptr;
    const Text* text = nullptr;
    bool ring = false;                 // the image is drawn as a ring around `rect`
    bool label = false;                // its text stands outside its shape, on a backing of its own
    std::optional<CanvasRect> icon;    // the square its icon is drawn in
    std::optional<CanvasRect> textArea;
    TextBlock block;                   // its text, laid out in textArea
};

std::vector<ElementLayout> layoutElements(const World& world, const std::vector<UiElement>& drawOrder, const Typeface& face);

// How far a ring reaches out from the rectangle it goes round.
inline constexpr float kRingWidth = 9;

} // namespace qb
