#pragma once
// The relay's station number 00..99, carried as two decimal digits in bytes 2 and 3 of
// every frame. A relay answers only the frames that carry its own number.
#include <optional>

namespace relaylink {

class IdNumber {
public:
    constexpr IdNumber() = default;
    // nullopt outside 0..99.
    static constexpr std::optional<IdNumber> fromInt(int value)
    {
        if (value < 0 || value > 99) return std::nullopt;
        return IdNumber(value);
    }
    // From two ASCII digits, e.g. Selvan's StationId; nullopt unless both are '0'..'9'.
    static constexpr std::optional<IdNumber> fromDigits(char tens, char units)
    {
        if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
        return IdNumber((tens - '0') * 10 + (units - '0'));
    }

    constexpr int value() const { return value_; }
    constexpr char tens() const { return static_cast<char>('0' + value_ / 10); }
    constexpr char units() const { return static_cast<char>('0' + value_ % 10); }
    constexpr bool operator==(const IdNumber&) const = default;

private:
    constexpr explicit IdNumber(int value) : value_(value) {}
    int value_ = 0;
};

} // namespace relaylink
