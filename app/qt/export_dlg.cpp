#include "app/qt/export_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <limits>

#include "app/qt/job_dialog_tick.h"

namespace kovaro {
namespace {

QString Id(int id) { return QString::number(id); }

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(Id(id));
    return widget;
}

struct BoundIds {
    const char* edgeLabel;
    int edge, number, marker, numberEdit, markerList;
};
constexpr BoundIds kFromIds{"Capture Top", 1107, 1099, 1100, 1087, 1101};
constexpr BoundIds kToIds{"Capture End", 1108, 1102, 1104, 1103, 1105};
constexpr int kItemIds[] = {1109, 1110, 1111};
constexpr const char* kItemLabels[] = {"PD Messages", "Voltage / Current", "Both"};
constexpr int kTypeIds[] = {1088, 1098};
constexpr const char* kTypeLabels[] = {"CSV", "KVR"};
constexpr int kSupplyIds[kSupplyOptionCount] = {1092, 1093, 1115, 1094, 1095, 1096, 1097};

struct TypeChooser {
    const char* filter;
    const char* suffix;
};
constexpr TypeChooser kChoosers[] = {{"CSV Files (*.csv)", "csv"}, {"KVR Files (*.kvr)", "kvr"}};

// One range end: the three radios, the number edit and the marker list, in a
// group box of its own.
QGroupBox* BoundBox(const char* title, const BoundIds& ids, std::array<QRadioButton*, 3>& radios,
                    QButtonGroup*& group, QLineEdit*& number, QComboBox*& markers, QWidget* owner)
{
    auto* box = new QGroupBox(QString::fromUtf8(title));
    group = new QButtonGroup(owner);
    radios = {Named(new QRadioButton(QString::fromUtf8(ids.edgeLabel)), ids.edge),
              Named(new QRadioButton(QStringLiteral("Packet Number")), ids.number),
              Named(new QRadioButton(QStringLiteral("Marker")), ids.marker)};
    for (int i = 0; i < 3; ++i)
        group->addButton(radios[size_t(i)], i);
    number = Named(new QLineEdit, ids.numberEdit);
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), number));
    markers = Named(new QComboBox, ids.markerList);
    markers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* grid = new QGridLayout(box);
    grid->addWidget(radios[0], 0, 0, 1, 2);
    grid->addWidget(radios[1], 1, 0);
    grid->addWidget(number, 1, 1);
    grid->addWidget(radios[2], 2, 0);
    grid->addWidget(markers, 2, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

uint32_t NumberOf(const QLineEdit* edit)
{
    const qulonglong n = edit->text().toULongLong();
    return uint32_t(std::min<qulonglong>(n, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

CExportDlg::CExportDlg(CCaptureStore& store, const std::optional<GraphMarkers>& graph, bool automatic,
                       const ColumnTable& columns, const bool& reverseCurrent, DialogMessage message,
                       FileChooser chooseFile, QWidget* parent)
    : QDialog(parent),
      model_(store, graph, automatic),
      columns_(columns),
      reverseCurrent_(reverseCurrent),
      message_(std::move(message)),
      chooseFile_(std::move(chooseFile))
{
    setObjectName(Id(349));
    setWindowTitle(QStringLiteral("Export"));

    QGroupBox* fromBox = BoundBox("From", kFromIds, fromRadios_, fromGroup_, fromNumber_, fromMarkers_, this);
    QGroupBox* toBox = BoundBox("To", kToIds, toRadios_, toGroup_, toNumber_, toMarkers_, this);
    for (const std::string& text : model_.MarkerTexts()) {
        fromMarkers_->addItem(QString::fromStdString(text));
        toMarkers_->addItem(QString::fromStdString(text));
    }

    auto* typeBox = new QGroupBox(QStringLiteral("Export Type"));
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        typeRadios_[size_t(i)] = Named(new QRadioButton(QString::fromUtf8(kTypeLabels[i])), kTypeIds[i]);
        typeGroup_->addButton(typeRadios_[size_t(i)], i);
        typeLayout->addWidget(typeRadios_[size_t(i)]);
    }
    typeLayout->addStretch();

    auto* itemsBox = new QGroupBox(QStringLiteral("Export Items"));
    auto* itemsLayout = new QGridLayout(itemsBox);
    itemGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        itemRadios_[size_t(i)] = Named(new QRadioButton(QString::fromUtf8(kItemLabels[i])), kItemIds[i]);
        itemGroup_->addButton(itemRadios_[size_t(i)], i);
        itemsLayout->addWidget(itemRadios_[size_t(i)], 0, i);
    }
    visibleOnly_ = Named(new QCheckBox(QStringLiteral("Visible Columns Only")), 1112);
    itemsLayout->addWidget(visibleOnly_, 1, 0, 1, 3);
    for (size_t i = 0; i < kSupplyOptionCount; ++i) {
        supply_[i] = Named(new QCheckBox(QString::fromUtf8(SupplyOptionSpecOf(SupplyOption(i)).label)), kSupplyIds[i]);
        // Voltage beside current, line by line; the wattage on the VBUS row.
        static constexpr int kRow[] = {2, 2, 2, 3, 3, 4, 4};
        static constexpr int kColumn[] = {0, 1, 2, 0, 1, 0, 1};
        itemsLayout->addWidget(supply_[i], kRow[i], kColumn[i]);
    }

    auto* fileBox = new QGroupBox(QStringLiteral("Export File Name"));
    auto* fileLayout = new QHBoxLayout(fileBox);
    fileName_ = Named(new QLineEdit, 1089);
    fileName_->setReadOnly(true);
    fileName_->setMinimumWidth(420);
    file_ = Named(new QPushButton(QStringLiteral("File")), 1090);
    file_->setAutoDefault(false);
    fileLayout->addWidget(fileName_, 1);
    fileLayout->addWidget(file_);

    status_ = Named(new QLabel, 1114);
    export_ = Named(new QPushButton(QStringLiteral("Export")), 1106);
    abort_ = Named(new QPushButton(QStringLiteral("Abort")), 1113);
    cancel_ = Named(new QPushButton(QStringLiteral("Cancel")), 2);
    for (QPushButton* b : {abort_, cancel_})
        b->setAutoDefault(false);
    export_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(export_);
    buttons->addWidget(abort_);
    buttons->addWidget(cancel_);

    auto* range = new QHBoxLayout;
    range->addWidget(fromBox);
    range->addWidget(toBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(typeBox);
    layout->addWidget(itemsBox);
    layout->addWidget(fileBox);
    layout->addLayout(buttons);

    const auto changed = [this] {
        if (!showing_) {
            Take();
            ShowControls();
        }
    };
    for (QButtonGroup* g : {fromGroup_, toGroup_})
        connect(g, &QButtonGroup::idClicked, this, changed);
    for (QLineEdit* e : {fromNumber_, toNumber_})
        connect(e, &QLineEdit::textEdited, this, changed);
    for (QComboBox* c : {fromMarkers_, toMarkers_})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    connect(itemGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        Take();
        model_.SetItems(ExportItems(id));
        Show();
    });
    connect(typeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        Take();
        model_.SetType(ExportType(id));
        Show();
    });
    connect(file_, &QPushButton::clicked, this, &CExportDlg::ChooseFile);
    connect(export_, &QPushButton::clicked, this, &CExportDlg::StartExport);
    connect(abort_, &QPushButton::clicked, this, [this] { model_.Abort(); });
    connect(cancel_, &QPushButton::clicked, this, &CExportDlg::reject);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CExportDlg::Tick);
    Show();
}

CExportDlg::~CExportDlg() { model_.Close(); }

void CExportDlg::Take()
{
    model_.from.mode = BoundMode(std::max(0, fromGroup_->checkedId()));
    model_.to.mode = BoundMode(std::max(0, toGroup_->checkedId()));
    model_.from.number = NumberOf(fromNumber_);
    model_.to.number = NumberOf(toNumber_);
    const auto entry = [](const QComboBox* c) {
        return c->currentIndex() < 0 ? std::nullopt : std::optional<size_t>(size_t(c->currentIndex()));
    };
    model_.from.marker = entry(fromMarkers_);
    model_.to.marker = entry(toMarkers_);
    model_.visibleColumnsOnly = visibleOnly_->isChecked();
    for (size_t i = 0; i < kSupplyOptionCount; ++i)
        model_.supply[i] = supply_[i]->isChecked();
}

void CExportDlg::Show()
{
    showing_ = true;
    fromRadios_[size_t(model_.from.mode)]->setChecked(true);
    toRadios_[size_t(model_.to.mode)]->setChecked(true);
    fromNumber_->setText(QString::number(model_.from.number));
    fromMarkers_->setCurrentIndex(model_.from.marker ? int(*model_.from.marker) : -1);
    toMarkers_->setCurrentIndex(model_.to.marker ? int(*model_.to.marker) : -1);
    itemRadios_[size_t(model_.items)]->setChecked(true);
    typeRadios_[size_t(model_.type)]->setChecked(true);
    visibleOnly_->setChecked(model_.visibleColumnsOnly);
    for (size_t i = 0; i < kSupplyOptionCount; ++i)
        supply_[i]->setChecked(model_.supply[i]);
    fileName_->setText(QDir::toNativeSeparators(QString::fromStdString(model_.fileName)));
    showing_ = false;
    ShowControls();
}

void CExportDlg::ShowControls()
{
    const ExportControlState c = model_.Update();
    // A to number past the last packet shows the packet it was pulled back to.
    const QString to = QString::number(model_.to.number);
    if (toNumber_->text() != to)
        toNumber_->setText(to);
    fromRadios_[0]->setEnabled(c.captureEdgeRadios);
    toRadios_[0]->setEnabled(c.captureEdgeRadios);
    fromRadios_[1]->setEnabled(c.packetNumberRadios);
    toRadios_[1]->setEnabled(c.packetNumberRadios);
    fromRadios_[2]->setEnabled(c.markerRadios);
    toRadios_[2]->setEnabled(c.markerRadios);
    fromNumber_->setEnabled(c.fromNumber);
    toNumber_->setEnabled(c.toNumber);
    fromMarkers_->setEnabled(c.fromMarkers);
    toMarkers_->setEnabled(c.toMarkers);
    itemRadios_[0]->setEnabled(c.itemsPdMessages);
    itemRadios_[1]->setEnabled(c.itemsSupply);
    itemRadios_[2]->setEnabled(c.itemsBoth);
    for (QRadioButton* r : typeRadios_)
        r->setEnabled(c.typeRadios);
    visibleOnly_->setEnabled(c.visibleColumnsOnly);
    for (QCheckBox* s : supply_)
        s->setEnabled(c.supplyOptions);
    file_->setEnabled(c.file);
    export_->setEnabled(c.exportButton);
    abort_->setEnabled(c.abort);
    status_->setText(QString::fromStdString(model_.StatusText()));
}

void CExportDlg::ChooseFile()
{
    const TypeChooser& chooser = kChoosers[size_t(model_.type)];
    const QString chosen = chooseFile_(QDir::toNativeSeparators(QString::fromStdString(model_.fileName)),
                                       QString::fromUtf8(chooser.filter), QString::fromUtf8(chooser.suffix));
    if (chosen.isEmpty())
        return;
    Take();
    model_.fileName = QDir::toNativeSeparators(chosen).toStdString();
    Show();
}

bool CExportDlg::StartExport()
{
    Take();
    if (!model_.Start(columns_, reverseCurrent_)) {
        ShowControls();
        return false;
    }
    ShowControls();
    timer_.start();
    return true;
}

bool CExportDlg::StartAutomatic() { return model_.Automatic() && StartExport(); }

void CExportDlg::Tick()
{
    const std::optional<JobCompletion> done = model_.Tick();
    ShowJobTick(*this, timer_, *status_, done, model_.StatusText(), message_, [this] { ShowControls(); });
}

void CExportDlg::reject()
{
    // The worker reads the capture and writes the file: it ends before the dialog does.
    model_.Close();
    timer_.stop();
    QDialog::reject();
}

}  // namespace kovaro
