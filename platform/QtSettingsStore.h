#pragma once
// SettingsStore on an INI file through QSettings.
#include "platform/SettingsStore.h"

#include <QSettings>
#include <memory>

namespace platform {

class QtSettingsStore : public SettingsStore {
public:
    // Group is the INI section, e.g. "Selvan".
    explicit QtSettingsStore(const QString& file, const QString& group = {});

    std::optional<std::string> value(const std::string& key) const override;
    void setValue(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    const SettingsStore& shared() const override { return shared_ ? *shared_ : *this; }
    // Writes what this program set and reads the file again where it changed.
    void sync();
    void reload() override { sync(); }

private:
    QString qualified(const std::string& key) const;
    std::unique_ptr<QSettings> settings_;
    QString group_;
    std::unique_ptr<QtSettingsStore> shared_;   // the same file without the group
};

} // namespace platform
