#include "platform/QtSettingsStore.h"

namespace platform {

QtSettingsStore::QtSettingsStore(const QString& file, const QString& group)
    : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)), group_(group)
{
    if (!group_.isEmpty()) shared_ = std::make_unique<QtSettingsStore>(file);
}

QString QtSettingsStore::qualified(const std::string& key) const
{
    const QString k = QString::fromStdString(key);
    return group_.isEmpty() ? k : group_ + "/" + k;
}

std::optional<std::string> QtSettingsStore::value(const std::string& key) const
{
    const QVariant v = settings_->value(qualified(key));
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
    return v.toString().toStdString();
}

void QtSettingsStore::setValue(const std::string& key, const std::string& value)
{
    // QSettings rewrites the whole file for any value set, the same one too; a value
    // that is already there is left alone, so that a file nothing changed in stays as
    // it is (and a start that sets what is stored writes nothing).
    // A value that is not UTF-8 (a file name in another encoding) is stored as its bytes,
    // which a text would not keep.
    const QString k = qualified(key);
    const QString text = QString::fromStdString(value);
    const QVariant v = text.toStdString() == value ? QVariant(text) : QVariant(QByteArray::fromStdString(value));
    const QVariant held = settings_->value(k);
    if (held.typeId() == v.typeId() && held == v) return;
    settings_->setValue(k, v);
}

void QtSettingsStore::remove(const std::string& key)
{
    settings_->remove(qualified(key));
}

void QtSettingsStore::sync()
{
    if (shared_) shared_->sync();
    settings_->sync();
}

} // namespace platform
