/*
 * Wraps a std::vector with int indexes, sending both subscript operators through one bounds check
 * before they touch the storage. Iteration and items() reach the vector directly, so they bypass
 * that check.
 */
#pragma once
// A list field of a behaviour. Indexing is checked: an index beyond the list is a failure.
#include "platform/Failure.h"

#include <string>
#include <vector>

namespace qb {

template <class T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}

    T& operator[](int index) { return items_[checked(index)]; }
    const T& operator[](int index) const { return items_[checked(index)]; }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // May move the entries, which invalidates references and iterators taken earlier.
    void push_back(T item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

private:
    // With three items, 0 to 2 pass while -1 and 3 throw IndexOutOfRange; an empty list rejects
    // every index.
    std::size_t checked(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            throw IndexOutOfRange("index " + std::to_string(index) + " is beyond a list of " +
                                  std::to_string(items_.size()));
        }
        return static_cast<std::size_t>(index);
    }
    std::vector<T> items_;
};

} // namespace qb
