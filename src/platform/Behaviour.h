#pragma once
// Base of every game class. The engine calls it at creation, on its first frame, every frame,
// on trigger contacts and on focus changes, and runs its delayed calls and timed routines.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Routine.h"

#include <cstdint>
#include <string_view>

namespace qb {

struct ClassInfo;

class Behaviour : public Component {
public:
    virtual void onCreate() {}
    virtual void onFirstFrame() {}
    virtual void onEveryFrame() {}
    virtual void onTriggerEnter(SceneObject /*other*/) {}
    virtual void onTriggerStay(SceneObject /*other*/) {}
    virtual void onTriggerLeave(SceneObject /*other*/) {}
    virtual void onFocusChange(bool /*focused*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const ClassInfo& classInfo() const { return *classInfo_; }
    std::string_view kindName() const override;

protected:
    // A delayed call: runs the named operation of this behaviour after that many scaled seconds.
    void callLater(std::string_view operation, double seconds);
    void startRoutine(Routine routine);

private:
    friend class ClassRegistry;
    friend class Engine;
    friend class ActiveBehaviours;
    const ClassInfo* classInfo_ = nullptr;
    std::uint64_t attachOrder_ = 0;   // set as it is attached
    bool enabled_ = true;
    bool created_ = false;   // its creation step has run
    bool started_ = false;   // its first frame has run
};

} // namespace qb
