// Kovaro: the analyzer application.
#include <QApplication>

#include "app/qt/kv_app.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_settings_backend.h"
#include "app/settings_store.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QString::fromUtf8(kovaro::kSettingsOrganisation));
    QApplication::setApplicationName(QString::fromUtf8(kovaro::kSettingsApplication));
    QApplication::setDesktopFileName(QStringLiteral("kovaro"));

    const QString organisation = QString::fromUtf8(kovaro::kSettingsOrganisation);
    const QString application = QString::fromUtf8(kovaro::kSettingsApplication);
    kovaro::QtSettingsBackend section(organisation, application, QString::fromUtf8(kovaro::kSettingsSection));
    kovaro::QtSettingsBackend recent(organisation, application, QStringLiteral("Recent File List"));

    int status = 0;
    {
        kovaro::CKvApp app(section, recent, kovaro::PlatformDefaultRecordFolder());
        kovaro::CMainFrame& frame = app.Init();
        frame.show();
        app.ProcessCommandLine(QApplication::arguments());
        status = QApplication::exec();
        app.SaveSettings();
    }
    return status;
}
