#pragma once
// The About box: the program, and the analyzer's firmware and serial number.
#include <QDialog>
#include <functional>

#include "app/about_model.h"

namespace kovaro {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `enterUpdateMode` runs when "Enter FW Update Mode" is pressed; the box then closes.
    CAboutDlg(const AboutTexts& texts, std::function<void()> enterUpdateMode, QWidget* parent = nullptr);
};

}  // namespace kovaro
