#pragma once
// The settings in the platform's per-user store (QSettings), one section
// ("group") per backend.
#include <QSettings>
#include <memory>

#include "app/settings_backend.h"

namespace kovaro {

class QtSettingsBackend : public SettingsBackend {
public:
    // The user's settings of the organisation and application.
    QtSettingsBackend(const QString& organisation, const QString& application, const QString& group);
    // A settings file of its own (tests, portable use).
    QtSettingsBackend(const QString& iniFile, const QString& group);

    std::optional<int64_t> ReadInteger(const std::string& key) const override;
    std::optional<std::string> ReadString(const std::string& key) const override;
    std::optional<ByteBlock> ReadBinary(const std::string& key) const override;
    void WriteInteger(const std::string& key, int64_t value) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void WriteBinary(const std::string& key, const ByteBlock& value) override;
    void Flush() override;

    QSettings& Settings() { return *settings_; }

private:
    QString Key(const std::string& key) const;
    QVariant Value(const std::string& key) const;

    std::unique_ptr<QSettings> settings_;
    QString group_;
};

}  // namespace kovaro
