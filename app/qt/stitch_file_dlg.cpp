#include "app/qt/stitch_file_dlg.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt/job_dialog_tick.h"

namespace kovaro {
namespace {

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QString Native(const std::string& path) { return QDir::toNativeSeparators(QString::fromStdString(path)); }

QLineEdit* ShownText(int id)
{
    auto* text = Named(new QLineEdit, id);
    text->setReadOnly(true);
    return text;
}

}  // namespace

CStitchFileDlg::CStitchFileDlg(const std::string& folder, const std::string& preferredBase, DialogMessage message,
                               FolderChooser chooseFolder, QWidget* parent)
    : QDialog(parent), model_(folder, preferredBase), message_(std::move(message)), chooseFolder_(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("352"));
    setWindowTitle(QStringLiteral("Stitch Record Files"));

    folder_ = ShownText(1076);
    folder_->setMinimumWidth(420);
    chooseFolderButton_ = Named(new QPushButton(QStringLiteral("Select Record File Folder")), 1124);
    chooseFolderButton_->setAutoDefault(false);
    bases_ = Named(new QListWidget, 1128);
    bases_->setSelectionMode(QAbstractItemView::SingleSelection);
    follow_ = Named(new QListWidget, 1129);
    follow_->setSelectionMode(QAbstractItemView::MultiSelection);
    output_ = ShownText(1127);
    status_ = Named(new QLabel, 1114);
    start_ = Named(new QPushButton(QStringLiteral("Start Stitching")), 1126);
    start_->setDefault(true);
    cancel_ = Named(new QPushButton(QStringLiteral("Cancel")), 2);
    cancel_->setAutoDefault(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(chooseFolderButton_);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Select a base record file")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Select record files to stitch")), 0, 1);
    lists->addWidget(bases_, 1, 0);
    lists->addWidget(follow_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Record File Folder")));
    layout->addLayout(folderRow);
    layout->addLayout(lists, 1);
    layout->addWidget(new QLabel(QStringLiteral("Output File Name")));
    layout->addWidget(output_);
    layout->addLayout(buttons);

    connect(chooseFolderButton_, &QPushButton::clicked, this, &CStitchFileDlg::ChooseFolder);
    connect(bases_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0)
            return;
        model_.SelectBase(size_t(row));
        ShowLists();
    });
    connect(follow_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CStitchFileDlg::OnFollowSelection);
    connect(start_, &QPushButton::clicked, this, &CStitchFileDlg::StartStitching);
    connect(cancel_, &QPushButton::clicked, this, &CStitchFileDlg::reject);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CStitchFileDlg::Tick);
    ShowLists();
}

CStitchFileDlg::~CStitchFileDlg() { model_.Close(); }

void CStitchFileDlg::ChooseFolder()
{
    const QString chosen = chooseFolder_(QStringLiteral("Select Record Folder"), Native(model_.Folder()));
    if (chosen.isEmpty())
        return;
    model_.SetFolder(QDir::toNativeSeparators(chosen).toStdString());
    ShowLists();
}

void CStitchFileDlg::ShowLists()
{
    showing_ = true;
    folder_->setText(Native(model_.Folder()));
    bases_->clear();
    for (const SeriesFile& f : model_.Bases())
        bases_->addItem(QString::fromStdString(f.name));
    if (const auto base = model_.BaseSelection())
        bases_->setCurrentRow(int(*base));
    follow_->clear();
    for (const SeriesFile& f : model_.Follow())
        follow_->addItem(QString::fromStdString(f.name));
    showing_ = false;
    ShowFollowSelection();
}

void CStitchFileDlg::ShowFollowSelection()
{
    showing_ = true;
    const std::vector<bool>& selected = model_.FollowSelected();
    for (int i = 0; i < follow_->count(); ++i)
        follow_->item(i)->setSelected(size_t(i) < selected.size() && selected[size_t(i)]);
    showing_ = false;
    output_->setText(Native(model_.OutputName()));
    ShowControls();
}

void CStitchFileDlg::OnFollowSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (showing_)
        return;
    // The entry just clicked decides; the model widens or cuts the run from the top.
    if (!selected.indexes().isEmpty())
        model_.SetFollowSelected(size_t(selected.indexes().first().row()), true);
    else if (!deselected.indexes().isEmpty())
        model_.SetFollowSelected(size_t(deselected.indexes().first().row()), false);
    ShowFollowSelection();
}

void CStitchFileDlg::ShowControls()
{
    const StitchControlState c = model_.Controls();
    chooseFolderButton_->setEnabled(c.folderButton);
    bases_->setEnabled(c.lists);
    follow_->setEnabled(c.lists);
    start_->setEnabled(c.startButton);
    cancel_->setEnabled(c.cancel);
    status_->setText(QString::fromStdString(model_.StatusText()));
}

bool CStitchFileDlg::StartStitching()
{
    if (!model_.Start())
        return false;
    setCursor(Qt::WaitCursor);
    ShowControls();
    timer_.start();
    return true;
}

void CStitchFileDlg::Tick()
{
    const std::optional<JobCompletion> done = model_.Tick();
    ShowJobTick(*this, timer_, *status_, done, model_.StatusText(), message_, [this] {
        unsetCursor();
        ShowControls();
    });
}

void CStitchFileDlg::reject()
{
    // The worker reads the files and writes the output: it ends before the dialog does.
    model_.Close();
    timer_.stop();
    unsetCursor();
    QDialog::reject();
}

}  // namespace kovaro
