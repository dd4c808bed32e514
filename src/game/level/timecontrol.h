#pragma once
#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Text.h"

// The level's countdown: the remaining seconds as a number and a bar, and the time-out that
// fails the level.
class timecontrol : public qb::Behaviour {
public:
    qb::Ref<qb::Text> leveltime;
    float timeofEach = 0;   // the remaining seconds
    qb::Ref<qb::Image> timeBar;
    static inline int StopLevelTime = 0;   // the countdown runs only while this is 1
    static inline qb::Instance<timecontrol> instance;

    void onCreate() override;
    void onFirstFrame() override;
    void onEveryFrame() override;

    void LvlFailed();

    // The play ends once: the first completion stops the countdown for good, so a finished level
    // never times out; after a time-out no completion is granted. True for a completion that won.
    bool claimCompletion();
    // Whether this play has had its ending, a completion or a time-out.
    bool playEnded() const { return ending_ != Ending::None; }

    static void reflect(qb::ClassBuilder<timecontrol>& c);

private:
    float allowance_ = 0;   // what the bar measures the remaining time against
    enum class Ending { None, Completed, TimedOut };
    Ending ending_ = Ending::None;
};
