#include "game/shell/StoreLink.h"

#include "platform/Application.h"
#include "platform/Settings.h"

namespace {

const qb::TextSetting kStoreHost{"store.host", "apps.quellbrook.example"};

} // namespace

std::string storeDetailsLink() {
    return "https://" + qb::Settings::get(kStoreHost) + "/store/apps/details?id=" + qb::Application::identifier();
}
