// Kovaro: the analyzer application.
#include <QApplication>
#include <cstdio>

#include "app/app_command_line.h"
#include "app/qt/kv_app.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_settings_backend.h"
#include "app/qt/remote_control.h"
#include "app/settings_store.h"
#include "device/device_choice.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QString::fromUtf8(kovaro::kSettingsOrganisation));
    QApplication::setApplicationName(QString::fromUtf8(kovaro::kSettingsApplication));
    QApplication::setDesktopFileName(QStringLiteral("kovaro"));

    std::vector<std::string> words;
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        words.push_back(arguments[i].toStdString());
    const kovaro::AppCommandLine line = kovaro::ParseAppCommandLine(words);
    std::string error = line.error;
    if (error.empty())
        if (const std::optional<int> status = kovaro::HandCommandLineFileOver(line))
            return *status;
    std::unique_ptr<kovaro::DeviceLink> link;
    if (error.empty())
        link = kovaro::OpenDeviceByName(line.device, error);
    if (!link) {
        std::fprintf(stderr, "kovaro: %s\nusage: kovaro [--device usb|sim|sim:SCENARIO] [--new-window] [FILE.kvr]\n",
                     error.c_str());
        return 2;
    }

    const QString organisation = QString::fromUtf8(kovaro::kSettingsOrganisation);
    const QString application = QString::fromUtf8(kovaro::kSettingsApplication);
    kovaro::QtSettingsBackend section(organisation, application, QString::fromUtf8(kovaro::kSettingsSection));
    kovaro::QtSettingsBackend recent(organisation, application, QStringLiteral("Recent File List"));

    int status = 0;
    {
        kovaro::CKvApp app(section, recent, kovaro::PlatformDefaultRecordFolder());
        kovaro::CMainFrame& frame = app.Init(std::move(link));
        kovaro::RemoteControl remote(frame);
        QString remoteError;
        if (!remote.Listen(remoteError))
            std::fprintf(stderr, "kovaro: no remote control: %s\n", qPrintable(remoteError));
        frame.show();
        app.ProcessCommandLine(arguments);
        status = QApplication::exec();
        app.SaveSettings();
    }
    return status;
}
