#pragma once
// The desktop's "Share Via" sheet: each intent the game starts through a chooser (the Android
// bridge stand-in keeps them) opens a small chooser with its title and the text it shares. The
// player copies the link to the clipboard, opens it in the browser (through the safe opener),
// or cancels; either way the chooser goes and the next one waiting, if any, comes up.
#include "frontend/CanvasOverlay.h"
#include "frontend/UrlOpener.h"

#include "sdk/android/AndroidStandIn.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qb {

class ShareChooser : public CanvasOverlay {
public:
    enum class Choice { CopyLink, OpenInBrowser, Cancel };
    // Puts a text on the desktop's clipboard; false when it could not.
    using Clipboard = std::function<bool(const std::string&)>;

    ShareChooser(UrlOpener& urls, Clipboard clipboard);

    // Takes the intents started since the last call.
    void poll(const std::vector<StartedIntent>& started);

    bool up() const override { return !waiting_.empty(); }
    std::optional<CanvasRect> buttonAt(Vec2 point) const override { return buttonUnder(buttons(), point); }
    void click(Vec2 point) override;
    // Escape or Back cancels.
    bool back() override;
    void paint(UiCanvas& canvas, Typeface& face, const HeldButtons& held) const override;

    void choose(Choice choice);
    // The buttons, in the order of Choice.
    static std::vector<OverlayButton> buttons();

private:
    struct Share {
        std::string title;
        std::string text;
    };
    UrlOpener& urls_;
    Clipboard clipboard_;
    std::deque<Share> waiting_;
    std::size_t seen_ = 0;
};

} // namespace qb
