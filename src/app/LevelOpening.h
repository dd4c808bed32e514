#pragma once
// `--play N` (and the web page's `?play=N`): the first scene sets up what lives for the whole run
// (ads, analytics); then the level opens as the menu would open it, and the window's first frame
// brings it in.
namespace qb {

class Engine;

void openLevelAtOnce(Engine& engine, int level);

} // namespace qb
