#include "graph/qt/color_cfg_dlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

namespace {

// Grid columns of one dialog column: swatch, button, then check box or width.
constexpr int kGridColumnsPerColumn = 3;
constexpr QSize kSwatchSize(125, 22);

Colour ColourFromQColor(const QColor& c) { return RgbColour(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

void Paint(QFrame& swatch, Colour colour)
{
    swatch.setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: 1px solid #808080; }")
                             .arg(ToQColor(colour).name()));
}

}  // namespace

CColorCfgDlg::CColorCfgDlg(const ColorCfgModel& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      chooser_([](QWidget* owner, const QColor& initial) -> std::optional<QColor> {
          const QColor chosen = QColorDialog::getColor(initial, owner);
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      })
{
    setObjectName(QStringLiteral("356"));
    setWindowTitle(QStringLiteral("Graph Drawing Setting"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    int nextRow[ColorCfgModel::kColumns] = {1, 1, 1};
    for (int column = 0; column < ColorCfgModel::kColumns; ++column)
        grid->addWidget(new QLabel(QStringLiteral("Bold")), 0, column * kGridColumnsPerColumn + 2);

    rows_.reserve(ColorCfgModel::Rows().size());
    for (const ColorCfgRow& row : ColorCfgModel::Rows()) {
        RowControls c{&row, new QFrame, new QPushButton(QString::fromUtf8(row.label))};
        c.swatch->setFixedSize(kSwatchSize);
        c.button->setObjectName(QString::fromUtf8(row.label));
        const int gridRow = nextRow[row.column]++;
        const int x = row.column * kGridColumnsPerColumn;
        grid->addWidget(c.swatch, gridRow, x);
        grid->addWidget(c.button, gridRow, x + 1);
        if (row.enabled) {
            c.enabled = new QCheckBox(QStringLiteral("Enabled"));
            const GraphSwitch s = *row.enabled;
            connect(c.enabled, &QCheckBox::toggled, this, [this, s](bool on) { model_.SetOn(s, on); });
            grid->addWidget(c.enabled, gridRow, x + 2);
        } else if (row.width) {
            c.width = new QComboBox;
            for (int w = kMinCurveWidth; w <= kMaxCurveWidth; ++w)
                c.width->addItem(QString::number(w));
            const CurveId id = *row.width;
            connect(c.width, &QComboBox::currentIndexChanged, this,
                    [this, id](int item) { model_.SetWidthItem(id, item); });
            grid->addWidget(c.width, gridRow, x + 2);
        }
        if (row.hidden) {
            c.swatch->hide();
            c.button->hide();
        }
        rows_.push_back(c);
    }
    for (const RowControls& c : rows_)
        connect(static_cast<QPushButton*>(c.button), &QPushButton::clicked, this, [this, &c] { ChooseColour(c); });

    pdButtons_ = new QCheckBox(QStringLiteral("Enable USB PD Control Buttons"));
    connect(pdButtons_, &QCheckBox::toggled, this, [this](bool on) { model_.SetOn(GraphSwitch::PDButtons, on); });
    grid->addWidget(pdButtons_, nextRow[2], 2 * kGridColumnsPerColumn, 1, kGridColumnsPerColumn);

    auto* defaults = new QPushButton(QStringLiteral("Set Default Settings"));
    defaults->setObjectName(QStringLiteral("Set Default Settings"));
    connect(defaults, &QPushButton::clicked, this, [this] {
        model_.SetDefaults();
        Refresh();
    });
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(defaults);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(grid);
    box->addStretch();
    box->addWidget(buttons);
    Refresh();
}

QWidget* CColorCfgDlg::ColourButton(const char* label) const
{
    for (const RowControls& c : rows_)
        if (QString::fromUtf8(c.row->label) == QString::fromUtf8(label))
            return c.button;
    return nullptr;
}

void CColorCfgDlg::ChooseColour(const RowControls& controls)
{
    const GraphColour colour = controls.row->colour;
    if (const std::optional<QColor> chosen = chooser_(this, ToQColor(model_.ColourOf(colour)))) {
        model_.SetColour(colour, ColourFromQColor(*chosen));
        Paint(*controls.swatch, model_.ColourOf(colour));
    }
}

void CColorCfgDlg::Refresh()
{
    // The controls report their changes to the model; this writes the model
    // into them, so their signals only repeat what it holds.
    const ColorCfgModel values = model_;
    for (const RowControls& c : rows_) {
        Paint(*c.swatch, values.ColourOf(c.row->colour));
        if (c.enabled)
            c.enabled->setChecked(values.On(*c.row->enabled));
        if (c.width)
            c.width->setCurrentIndex(values.WidthItem(*c.row->width));
    }
    pdButtons_->setChecked(values.On(GraphSwitch::PDButtons));
    model_ = values;
}

}  // namespace kovaro
