#include "frontend/QuitPrompt.h"

namespace qb {

bool QuitPrompt::press(Key key) {
    if (!shown_) {
        shown_ = key == Key::Escape;
        return false;
    }
    if (key == Key::Other) {
        shown_ = false;
        return false;
    }
    return true;
}

} // namespace qb
