// The window module's entry: the one symbol the binary looks up in it.
#include "app/WindowModule.h"
#include "app/WindowRunner.h"

namespace {

constexpr qb::WindowEntry kEntry{&qb::runWindow, &qb::showRefusal};

} // namespace

extern "C" __attribute__((visibility("default"))) const qb::WindowEntry* quellbrookWindowEntry() { return &kEntry; }
