// kovinstaller: gives the logged-in user access to the PD Kovaro analyzer.
#include "installer/qt/kov_installer_app.h"

int main(int argc, char** argv) { return kovinstaller::CKovInstallerApp::Run(argc, argv); }
