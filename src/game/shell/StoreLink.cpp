#include "game/shell/StoreLink.h"

#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/WebAddress.h"

namespace {

const qb::TextSetting kStoreHost{"store.host", "apps.quellbrook.example", &qb::WebAddress::isHostName, "a host name"};

} // namespace

std::string storeDetailsLink() {
    // Both parts are checked as settings; the identifier is encoded all the same, so nothing in
    // it can end the query and send the link elsewhere.
    return "https://" + qb::Settings::get(kStoreHost) + "/store/apps/details?id=" +
           qb::WebAddress::encodeComponent(qb::Application::identifier());
}
