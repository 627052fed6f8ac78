#pragma once
// The ordered list behind the blocks, pins, wires and comments of a diagram (index 0
// the oldest). Pins, wires and comments are held by value; the block list owns its
// blocks through unique_ptr (each is of its own class), so it is move-only, Append
// ignores a null block and Remove hands the block taken out to the caller. Range-for
// walks the elements in order and yields a reference to each one, never the pointer
// holding it; At keeps the index walk, with null for an index outside the list.
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace dorvik {

// Iterates a vector of unique_ptr and yields references to the pointees.
template <class SlotIterator, class T>
class IndirectIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_cv_t<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    IndirectIterator() = default;
    explicit IndirectIterator(SlotIterator it) : it_(it) {}

    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    T& operator[](difference_type n) const { return *it_[n]; }

    IndirectIterator& operator++() { ++it_; return *this; }
    IndirectIterator operator++(int) { auto old = *this; ++it_; return old; }
    IndirectIterator& operator--() { --it_; return *this; }
    IndirectIterator operator--(int) { auto old = *this; --it_; return old; }
    IndirectIterator& operator+=(difference_type n) { it_ += n; return *this; }
    IndirectIterator& operator-=(difference_type n) { it_ -= n; return *this; }
    friend IndirectIterator operator+(IndirectIterator i, difference_type n) { return i += n; }
    friend IndirectIterator operator+(difference_type n, IndirectIterator i) { return i += n; }
    friend IndirectIterator operator-(IndirectIterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const IndirectIterator& a, const IndirectIterator& b)
    {
        return a.it_ - b.it_;
    }
    friend bool operator==(const IndirectIterator& a, const IndirectIterator& b) { return a.it_ == b.it_; }
    friend auto operator<=>(const IndirectIterator& a, const IndirectIterator& b) { return a.it_ <=> b.it_; }

private:
    SlotIterator it_{};
};

template <class T, bool Owning = false>
class ItemList {
public:
    // How an element is held: by value, or through the pointer that owns it.
    using Slot = std::conditional_t<Owning, std::unique_ptr<T>, T>;
    // What Remove returns: the block taken out (null for an index outside the list),
    // or whether an element was removed.
    using Removed = std::conditional_t<Owning, std::unique_ptr<T>, bool>;
    using iterator = std::conditional_t<Owning,
        IndirectIterator<typename std::vector<Slot>::iterator, T>,
        typename std::vector<Slot>::iterator>;
    using const_iterator = std::conditional_t<Owning,
        IndirectIterator<typename std::vector<Slot>::const_iterator, const T>,
        typename std::vector<Slot>::const_iterator>;

    // Appends an element; a null block is ignored.
    void Append(Slot item)
    {
        if constexpr (Owning) {
            if (!item) return;
        }
        items_.push_back(std::move(item));
    }

    // The element at an index; null for an index outside the list.
    T* At(std::ptrdiff_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            return nullptr;
        }
        Slot& slot = items_[static_cast<std::size_t>(index)];
        if constexpr (Owning) {
            return slot.get();
        } else {
            return &slot;
        }
    }
    const T* At(std::ptrdiff_t index) const { return const_cast<ItemList*>(this)->At(index); }

    // Takes the element at an index out of the list; for an index outside it nothing
    // is removed (null block, false).
    Removed Remove(std::ptrdiff_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            return Removed{};
        }
        const auto it = items_.begin() + index;
        if constexpr (Owning) {
            auto block = std::move(*it);
            items_.erase(it);
            return block;
        } else {
            items_.erase(it);
            return true;
        }
    }

    // The elements' slots, handed out with the list left empty, and slots handed in to
    // become the list (a null block among them is dropped): for a caller that rebuilds
    // the list and keeps the elements it already holds.
    std::vector<Slot> TakeSlots() { return std::exchange(items_, {}); }
    void SetSlots(std::vector<Slot> held)
    {
        items_ = std::move(held);
        if constexpr (Owning) {
            std::erase_if(items_, [](const Slot& slot) { return !slot; });
        }
    }

    std::size_t Count() const { return items_.size(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

protected:
    std::vector<Slot> items_;
};

} // namespace dorvik
