#pragma once
#include <stdexcept>

namespace qb {

// Bad driver input: the dispatcher answers {"ok":false,"error":what()} and the game goes on.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qb
