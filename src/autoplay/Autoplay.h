#pragma once
// The built-in player. It joins the engine's frame and, at the start of every frame, looks at
// the screen and the world as a player would: it clicks the buttons it sees through the same
// road as the mouse, and drives through the same vehicle input as the keys. It walks the menu
// to the first level asked for, plays each level to its complete panel and goes on with Next.
#include "autoplay/AutoplayPlan.h"
#include "autoplay/LevelPlay.h"
#include "autoplay/MenuRoute.h"
#include "autoplay/RunReport.h"
#include "autoplay/Screen.h"

#include "engine/Engine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb::autoplay {

class Autoplay : public FrameListener {
public:
    // Joins the engine's frame until destroyed; `say` gets each line of the report.
    Autoplay(Engine& engine, AutoplayPlan plan, std::function<void(const std::string&)> say);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void onFrameStart() override;

    bool finished() const { return finished_; }
    // 0 when every level asked for was won.
    int exitStatus() const;
    const std::vector<LevelResult>& results() const { return results_; }

private:
    void decide();
    void inLevel();
    void openLocked();
    void startLevel();
    void endLevel(bool won);
    void finish(const std::string& why = {});

    Engine& engine_;
    AutoplayPlan plan_;
    std::function<void(const std::string&)> say_;
    Screen screen_;
    std::string scene_;
    std::optional<MenuRoute> menu_;
    std::optional<LevelPlay> play_;
    int level_ = 0;
    int tries_ = 0;
    double startedAt_ = 0;
    int allowance_ = 0;
    bool playing_ = false;   // between the start button and the level's end
    double nextLook_ = 0;
    std::vector<LevelResult> results_;
    bool finished_ = false;
    bool failed_ = false;
};

} // namespace qb::autoplay
