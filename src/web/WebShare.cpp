#include "web/WebShare.h"

#include "web/Browser.h"

#include "platform/Log.h"

namespace qb {

void WebShare::poll(const std::vector<StartedIntent>& started) {
    if (started.size() < seen_) {   // the list started again
        seen_ = 0;
        forChooser_.clear();
    }
    for (; seen_ < started.size(); ++seen_) {
        const StartedIntent& intent = started[seen_];
        if (!intent.chooserTitle) continue;
        if (qb_web_can_share()) {
            // The chooser's own title ("Share Via") heads a sheet; what is shared is the subject.
            const std::string title = findExtra(intent.extras, kExtraSubject).value_or(*intent.chooserTitle);
            const std::string text = findExtra(intent.extras, kExtraText).value_or("");
            Log::info("Share: through the browser: {0}", text);
            qb_web_share(title.c_str(), text.c_str());
        } else {
            forChooser_.push_back(intent);
        }
    }
    chooser_.poll(forChooser_);
}

} // namespace qb
