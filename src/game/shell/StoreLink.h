#pragma once
#include <string>

// The app store's details page of this app: the rate and share links both point there.
std::string storeDetailsLink();
