#include "frontend/ShareChooser.h"

#include "frontend/OverlayPalette.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace qb {
namespace {

constexpr CanvasRect kPanel{510, 230, 900, 620};
constexpr Color kDim = OverlayPalette::kShade;
constexpr Color kPanelColor = OverlayPalette::kCard;
using OverlayPalette::kCream;
constexpr Color kQuiet{0.78f, 0.8f, 0.76f, 1};

} // namespace

ShareChooser::ShareChooser(UrlOpener& urls, Clipboard clipboard) : urls_(urls), clipboard_(std::move(clipboard)) {}

void ShareChooser::poll(const std::vector<StartedIntent>& started) {
    if (started.size() < seen_) seen_ = 0;
    for (; seen_ < started.size(); ++seen_) {
        const StartedIntent& intent = started[seen_];
        if (!intent.chooserTitle) continue;
        waiting_.push_back({*intent.chooserTitle, findExtra(intent.extras, kExtraText).value_or("")});
    }
}

std::vector<OverlayButton> ShareChooser::buttons() {
    const float x = kPanel.x + 150, width = kPanel.width - 300;
    return {{.rect = {x, kPanel.y + 280, width, 90}, .label = "Copy link", .icon = "share"},
            {.rect = {x, kPanel.y + 390, width, 90}, .label = "Open in browser", .icon = "arrow-right"},
            {.rect = {x, kPanel.y + 500, width, 90}, .label = "Cancel", .icon = "close", .color = {0.55f, 0.6f, 0.56f, 1}}};
}

void ShareChooser::click(Vec2 point) {
    const auto all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].rect.contains(point)) {
            choose(static_cast<Choice>(i));
            return;
        }
    }
}

void ShareChooser::choose(Choice choice) {
    if (waiting_.empty()) return;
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

void ShareChooser::paint(UiCanvas& canvas, Typeface& face) const {
    if (waiting_.empty()) return;
    const Share& share = waiting_.front();
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kDim);
    canvas.polygon(imageOutline(Image::Shape::Rounded, kPanel, 1), kPanelColor);
    paintLabel(canvas, face, share.title, 72, {kPanel.x + 40, kPanel.y + 40, kPanel.width - 80, 100}, kCream);
    paintLabel(canvas, face, share.text, 28, {kPanel.x + 40, kPanel.y + 150, kPanel.width - 80, 100}, kQuiet);
    for (const OverlayButton& button : buttons()) paintButton(canvas, face, button);
}

} // namespace qb
