#include "app/qt/qt_settings_backend.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kovaro {

QtSettingsBackend::QtSettingsBackend(const QString& organisation, const QString& application, const QString& group)
    : settings_(std::make_unique<QSettings>(organisation, application)), group_(group)
{
}

QtSettingsBackend::QtSettingsBackend(const QString& iniFile, const QString& group)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)), group_(group)
{
}

QString QtSettingsBackend::Key(const std::string& key) const
{
    return group_ + QLatin1Char('/') + QString::fromStdString(key);
}

QVariant QtSettingsBackend::Value(const std::string& key) const { return settings_->value(Key(key)); }

std::optional<int64_t> QtSettingsBackend::ReadInteger(const std::string& key) const
{
    const QVariant v = Value(key);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::QString: {
        // Text formats keep numbers as text; only a whole decimal number counts.
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<int64_t>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> QtSettingsBackend::ReadString(const std::string& key) const
{
    const QVariant v = Value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString().toStdString();
}

std::optional<ByteBlock> QtSettingsBackend::ReadBinary(const std::string& key) const
{
    const QVariant v = Value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = v.toByteArray();
    return ByteBlock(bytes.begin(), bytes.end());
}

void QtSettingsBackend::WriteInteger(const std::string& key, int64_t value)
{
    settings_->setValue(Key(key), qlonglong(value));
}

void QtSettingsBackend::WriteString(const std::string& key, const std::string& value)
{
    settings_->setValue(Key(key), QString::fromStdString(value));
}

void QtSettingsBackend::WriteBinary(const std::string& key, const ByteBlock& value)
{
    settings_->setValue(Key(key), QByteArray(reinterpret_cast<const char*>(value.data()), qsizetype(value.size())));
}

void QtSettingsBackend::Flush() { settings_->sync(); }

}  // namespace kovaro
