#pragma once
// The window lives in a module of its own (quellbrook-window.so), opened only when a window is
// asked for, so that a headless run loads none of the display, GPU, sound and font libraries.
#include "app/LaunchOptions.h"

#include "platform/Reflection.h"

#include <filesystem>
#include <string>

namespace qb {

// What the module gives the binary: the window's run loop and its refusal box (WindowRunner.h).
struct WindowEntry {
    int (*run)(const ClassRegistry& classes, const LaunchOptions& options);
    void (*showRefusal)(const std::string& message);
};

// The name of the module's one exported function, which returns its WindowEntry.
inline constexpr const char* kWindowEntrySymbol = "quellbrookWindowEntry";
using WindowEntryFunction = const WindowEntry* (*)();

// Opens the module found from the binary's own file: beside it (a build folder), else in
// ../lib/quellbrook from it (an install). Null, with `error` saying why, when it cannot.
const WindowEntry* openWindowModule(const std::filesystem::path& binary, std::string& error);

} // namespace qb
