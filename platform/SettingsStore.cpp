/*
 * Typed reads with a fallback, built on the virtual value() of each store, and the in-memory
 * lookup.
 */
#include "platform/SettingsStore.h"

#include <charconv>

namespace platform {

std::string SettingsStore::valueOr(const std::string& key, const std::string& fallback) const
{
    return value(key).value_or(fallback);
}

int SettingsStore::intValueOr(const std::string& key, int fallback) const
{
    const auto v = value(key);
    if (!v) return fallback;
    int result = 0;
    const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), result);
    // The whole value must be one number in int's range: "12abc" stops at 'a' and gives the
    // fallback, as does an empty value.
    return (ec == std::errc{} && ptr == v->data() + v->size()) ? result : fallback;
}

std::optional<std::string> MemorySettingsStore::value(const std::string& key) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace platform
