#pragma once
#include <string>
#include <string_view>

namespace qb::Application {

bool internetReachable();
void openUrl(std::string_view url);       // the front end opens it; headless it is recorded
std::string identifier();                 // the application identifier setting
void quit();
bool focused();

// Seconds before the screen dims; kNeverSleep keeps it awake.
inline constexpr int kNeverSleep = -1;
void setSleepTimeout(int seconds);

} // namespace qb::Application

namespace qb::Audio {

void setPaused(bool paused);   // pauses every sound of the game
bool paused();

} // namespace qb::Audio
