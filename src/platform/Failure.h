#pragma once
// The engine's own failure types. Game operations that run inside the shared catch-all stop
// silently at the first one; anywhere else the engine logs it and goes on with the frame.
#include <stdexcept>
#include <string>
#include <utility>

namespace qb {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An unassigned reference or one whose object has been destroyed.
class MissingReference : public Failure {
public:
    using Failure::Failure;
};

// A list or child index beyond its length.
class IndexOutOfRange : public Failure {
public:
    using Failure::Failure;
};

class MissingComponent : public Failure {
public:
    using Failure::Failure;
};

// A published instance that nothing has published (or whose object is gone).
class AbsentInstance : public Failure {
public:
    using Failure::Failure;
};

// Runs `body`; a Failure ends it silently and keeps the steps already done.
template <class Body>
void catchAll(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const Failure&) {
    }
}

// The same, when a declared policy asks for it; otherwise the failure goes on to the caller.
template <class Body>
void catchAllIf(bool declared, Body&& body) {
    if (declared) {
        catchAll(std::forward<Body>(body));
    } else {
        std::forward<Body>(body)();
    }
}

} // namespace qb
