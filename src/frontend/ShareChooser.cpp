/*
 * Queues every intent that carries a chooser title and shows the front one as a panel with three
 * buttons. `poll` fills the queue; `paint` and the clicks take their layout from the same
 * `buttons()`, so what is drawn is what can be hit. A click or Back ends in `choose`, which drops
 * the front share and so brings up the next.
 */
#include "frontend/ShareChooser.h"

#include "frontend/OverlayPalette.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace qb {
namespace {

constexpr CanvasRect kPanel{510, 200, 900, 680};
constexpr Color kDim = OverlayPalette::kShade;
constexpr Color kPanelColor = OverlayPalette::kCard;
using OverlayPalette::kCream;
constexpr Color kQuiet{0.78f, 0.8f, 0.76f, 1};

// A link has no spaces to wrap at, and shrunk onto one line it is too small to read: it breaks
// after its host and before its query instead.
std::string linkLines(const std::string& text) {
    // Text with a space in it can wrap by itself and is left as it is.
    if (text.find(' ') != std::string::npos) return text;
    const auto scheme = text.find("://");
    const auto query = text.find('?');
    const auto path = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    std::string lines;
    lines.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && (i == query || i == path)) lines += '\n';
        lines += text[i];
    }
    return lines;
}

} // namespace

ShareChooser::ShareChooser(UrlOpener& urls, Clipboard clipboard) : urls_(urls), clipboard_(std::move(clipboard)) {}

void ShareChooser::poll(const std::vector<StartedIntent>& started) {
    // A list shorter than what was already read has been started afresh, so reading begins again
    // at its head.
    if (started.size() < seen_) seen_ = 0;
    for (; seen_ < started.size(); ++seen_) {
        const StartedIntent& intent = started[seen_];
        if (!intent.chooserTitle) continue;
        // An intent without the text extra still opens the chooser, with an empty text.
        waiting_.push_back({*intent.chooserTitle, findExtra(intent.extras, kExtraText).value_or("")});
    }
}

std::vector<OverlayButton> ShareChooser::buttons() {
    const float x = kPanel.x + 150, width = kPanel.width - 300;
    return {{.rect = {x, kPanel.y + 320, width, 90}, .label = "Copy link", .icon = "share"},
            {.rect = {x, kPanel.y + 430, width, 90}, .label = "Open in browser", .icon = "arrow-right"},
            {.rect = {x, kPanel.y + 540, width, 90}, .label = "Cancel", .icon = "close", .color = {0.55f, 0.6f, 0.56f, 1}}};
}

void ShareChooser::click(Vec2 point) {
    const auto all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].rect.contains(point)) {
            // The button's index becomes the Choice, so `buttons()` must keep the enum's order.
            choose(static_cast<Choice>(i));
            return;
        }
    }
}

bool ShareChooser::back() {
    // False tells the caller that no chooser was up and nothing was cancelled.
    if (waiting_.empty()) return false;
    choose(Choice::Cancel);
    return true;
}

void ShareChooser::choose(Choice choice) {
    if (waiting_.empty()) return;
    // Copied, not referenced: `pop_front` destroys the entry while its text is still needed below.
    const Share share = waiting_.front();
    waiting_.pop_front();
    switch (choice) {
    case Choice::CopyLink:
        if (clipboard_(share.text)) Log::info("Share: copied {0} to the clipboard", share.text);
        break;
    case Choice::OpenInBrowser: urls_.open(share.text); break;
    case Choice::Cancel: Log::info("Share: cancelled"); break;
    }
}

void ShareChooser::paint(UiCanvas& canvas, Typeface& face, const HeldButtons& held) const {
    if (waiting_.empty()) return;
    const Share& share = waiting_.front();
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kDim);
    canvas.polygon(imageOutline(Image::Shape::Rounded, kPanel, 1), kPanelColor);
    paintLabel(canvas, face, share.title, 72, {kPanel.x + 40, kPanel.y + 30, kPanel.width - 80, 100}, kCream);
    paintLabel(canvas, face, linkLines(share.text), 40, {kPanel.x + 40, kPanel.y + 150, kPanel.width - 80, 140}, kQuiet);
    for (const OverlayButton& button : buttons()) paintButton(canvas, face, button, held);
}

} // namespace qb
