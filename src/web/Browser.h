#pragma once
// The page's side of the web layer (quellbrook.lib.js), as C calls.
extern "C" {

// Writes back the player folder if it changed.
void qb_web_sync_player_folder();
// The preference store wrote `file` in the player folder: its write-back starts now.
void qb_web_player_file_written(const char* file);
bool qb_web_open_tab(const char* url);
bool qb_web_can_share();
void qb_web_share(const char* title, const char* text);
bool qb_web_copy_text(const char* text);
// Where the canvas's top left corner is on the page, in CSS pixels.
void qb_web_canvas_corner(float* x, float* y);
// How far the screen is turned from the device's natural way up, in degrees (0, 90, 180, 270).
int qb_web_screen_angle();
// Starts Web Audio pulling samples from the mixer; false when the browser has none.
bool qb_web_open_audio(void* mixer, int sampleRate);
void qb_web_started(void* game);
void qb_web_first_frame(double milliseconds);
void qb_web_quit();
// The page address's query: whether it names `key`, and its value (malloc'd; null when absent).
bool qb_web_query_has(const char* key);
char* qb_web_query_text(const char* key);
}
