#pragma once
// A zero-terminated string in a fixed buffer of Capacity bytes (terminator included),
// as the program file and the relay keep it. Assignment cuts at the capacity and at
// a line feed, so the buffer always holds a valid terminated string.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace selvan {

template <std::size_t Capacity>
class FixedString {
    static_assert(Capacity >= 1);

public:
    static constexpr std::size_t capacity = Capacity;
    static constexpr std::size_t maxLength = Capacity - 1;

    FixedString() { bytes_.fill(0); }
    FixedString(std::string_view s) { assign(s); }

    void assign(std::string_view s)
    {
        bytes_.fill(0);
        std::size_t n = 0;
        for (char c : s) {
            if (n == maxLength || c == '\n' || c == '\0') break;
            bytes_[n++] = c;
        }
    }
    FixedString& operator=(std::string_view s) { assign(s); return *this; }
    void clear() { bytes_.fill(0); }

    std::size_t size() const
    {
        std::size_t n = 0;
        while (n < maxLength && bytes_[n] != 0) ++n;
        return n;
    }
    bool empty() const { return bytes_[0] == 0; }
    std::string_view view() const { return {bytes_.data(), size()}; }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return bytes_.data(); }

    bool operator==(const FixedString& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    std::array<char, Capacity> bytes_;
};

} // namespace selvan
