#pragma once
// Named values that stand where a Windows program keeps registry values
// (for example "Path"). The GUI stores them in an INI file; tests use memory.
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> value(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Takes in what was written to the stored settings since they were read: by hand, or
    // by the other program. Settings held in memory have nothing to take in.
    virtual void reload() {}

    // The settings that every program shares, outside any program's own group (in the
    // INI file: the groups at the top, such as "[SerialPorts]"). A store without a group
    // of its own is itself the shared one.
    virtual const SettingsStore& shared() const { return *this; }
    SettingsStore& shared() { return const_cast<SettingsStore&>(std::as_const(*this).shared()); }

    std::string valueOr(const std::string& key, const std::string& fallback) const;
    int intValueOr(const std::string& key, int fallback) const;
};

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> value(const std::string& key) const override;
    void setValue(const std::string& key, const std::string& value) override { values_[key] = value; }
    void remove(const std::string& key) override { values_.erase(key); }

private:
    std::map<std::string, std::string> values_;
};

} // namespace platform
