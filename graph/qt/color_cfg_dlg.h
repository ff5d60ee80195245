#pragma once
// "Graph Drawing Setting": a thin dialog over ColorCfgModel. Each colour
// button opens a colour chooser; the check boxes and width combo boxes edit
// the model as they change. The caller stores the model when it ends with OK.
#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "graph/color_cfg_model.h"

class QCheckBox;
class QComboBox;
class QFrame;

namespace kovaro {

class CColorCfgDlg : public QDialog {
    Q_OBJECT
public:
    // Returns the chosen colour, nothing when the chooser was cancelled.
    using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

    explicit CColorCfgDlg(const ColorCfgModel& model, QWidget* parent = nullptr);

    const ColorCfgModel& Model() const { return model_; }
    // Qt's colour dialog unless replaced (the wiring tests answer it).
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }
    // The button of a row, by its label.
    QWidget* ColourButton(const char* label) const;

private:
    struct RowControls {
        const ColorCfgRow* row;
        QFrame* swatch;
        QWidget* button;
        QCheckBox* enabled = nullptr;
        QComboBox* width = nullptr;
    };
    void ChooseColour(const RowControls& controls);
    void Refresh();

    ColorCfgModel model_;
    ColourChooser chooser_;
    std::vector<RowControls> rows_;
    QCheckBox* pdButtons_ = nullptr;
};

}  // namespace kovaro
