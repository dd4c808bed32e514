#pragma once
// Escape never quits at once: it asks first. A second Escape or Enter quits; any other key or a
// click goes back to the game.
namespace qb {

class Typeface;
class UiCanvas;

class QuitPrompt {
public:
    enum class Key { Escape, Enter, Other };

    bool shown() const { return shown_; }
    // True when the key confirms quitting.
    bool press(Key key);
    void dismiss() { shown_ = false; }

private:
    bool shown_ = false;
};

// The question, over everything else on the canvas.
void paintQuitPrompt(UiCanvas& canvas, Typeface& face);

} // namespace qb
