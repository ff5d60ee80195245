#include "views/qt/kv_ctrl_view.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "views/qt/svg_image.h"

namespace kovaro {
namespace {

constexpr int kCmdRun = 32771;
constexpr int kCmdStop = 32772;
constexpr int kCmdClear = 32800;
constexpr int kButtonImage = 48;

const char* const kColumnLabels[] = {"VBUS", "CC1", "CC2", "VCONN"};
constexpr int kColumnLabelIds[] = {1117, 1118, 1119, 1121};
// The voltage and the current (or power) readout of each column.
constexpr int kColumnReadouts[4][2] = {
    {CKvCtrlView::kVbusVoltage, CKvCtrlView::kVbusCurrent},
    {CKvCtrlView::kCc1Voltage, CKvCtrlView::kCc1Current},
    {CKvCtrlView::kCc2Voltage, CKvCtrlView::kCc2Current},
    {CKvCtrlView::kVconnVoltage, CKvCtrlView::kVconnPower},
};

QString PictureName(DirectionPicture picture)
{
    switch (picture) {
    case DirectionPicture::kPositive:
        return QStringLiteral("direction_positive");
    case DirectionPicture::kNegative:
        return QStringLiteral("direction_negative");
    default:
        return QStringLiteral("direction_none");
    }
}

QRect Rect(const CtrlBox& b) { return QRect(b.x, b.y, b.width, b.height); }

QFont ArialOfHeight(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, pixels));
    return font;
}

}  // namespace

CKvCtrlView::CKvCtrlView(QWidget* parent) : QWidget(parent)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QLabel* picture = AddLabel(kPicture, QString(), Qt::AlignCenter);
    picture->hide();
    AddLabel(kCcStatus, QStringLiteral("CC Status"), Qt::AlignCenter)->hide();
    AddLabel(kVbusPower, QString(), right);
    for (int i = 0; i < 4; ++i) {
        columnLabels_[i] = AddLabel(kColumnLabelIds[i], QString::fromUtf8(kColumnLabels[i]), right);
        for (int id : kColumnReadouts[i])
            AddLabel(id, QString(), right);
    }
    AddButton(kRun, QStringLiteral("Run"), QStringLiteral("run"), kCmdRun);
    AddButton(kPause, QStringLiteral("Pause"), QStringLiteral("pause"), kCmdStop);
    AddButton(kClear, QStringLiteral("Clear"), QStringLiteral("clear"), kCmdClear);
    QLabel* peak = AddLabel(kPeak, QStringLiteral("VBUS Peak Power"), Qt::AlignLeft | Qt::AlignTop);
    peak->setWordWrap(false);
    OnUpdate(false, false, false);
    RunLayout();
}

QLabel* CKvCtrlView::AddLabel(int id, const QString& text, Qt::Alignment alignment)
{
    QLabel* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    label->setAlignment(alignment);
    controls_[id] = label;
    return label;
}

QToolButton* CKvCtrlView::AddButton(int id, const QString& text, const QString& image, int commandId)
{
    QToolButton* button = new QToolButton(this);
    button->setObjectName(QString::number(id));
    button->setText(text);
    button->setIcon(SvgIcon(image));
    button->setIconSize(QSize(kButtonImage, kButtonImage));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(button, &QToolButton::clicked, this, [this, commandId] { emit command(commandId); });
    controls_[id] = button;
    return button;
}

QWidget* CKvCtrlView::Control(int control) const
{
    const auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second;
}

QString CKvCtrlView::Text(int control) const
{
    if (const auto* label = qobject_cast<const QLabel*>(Control(control)))
        return label->text();
    if (const auto* button = qobject_cast<const QToolButton*>(Control(control)))
        return button->text();
    return {};
}

void CKvCtrlView::Refresh(bool connected, const LiveReadings& cal, const CaptureStatistics* statistics)
{
    model_.Refresh(connected, cal);
    const CtrlReadouts& r = model_.Readouts();
    const std::pair<int, const std::string*> texts[] = {
        {kVbusVoltage, &r.vbusVoltage}, {kVbusCurrent, &r.vbusCurrent}, {kVbusPower, &r.vbusPower},
        {kCc1Voltage, &r.cc1Voltage},   {kCc1Current, &r.cc1Current},   {kCc2Voltage, &r.cc2Voltage},
        {kCc2Current, &r.cc2Current},   {kVconnVoltage, &r.vconnVoltage}, {kVconnPower, &r.vconnPower},
    };
    for (const auto& [id, text] : texts)
        static_cast<QLabel*>(controls_.at(id))->setText(QString::fromStdString(*text));
    static_cast<QLabel*>(controls_.at(kCcStatus))->setText(QString::fromStdString(r.ccStatus));
    controls_.at(kCcStatus)->setVisible(model_.StatusShown());
    shownPicture_ = r.picture;
    ShowPicture();
    if (statistics) {
        static_cast<QLabel*>(controls_.at(kPeak))->setText(QString::fromStdString(PeakPowerText(*statistics)));
        FitPeakText();
    }
}

// The peak text sits right of the buttons; in a window narrower than the
// whole strip its box ends at the window's edge and its font shrinks until
// the longest line fits, so that no digit is cut off.
void CKvCtrlView::FitPeakText()
{
    constexpr int kMargin = 7;
    constexpr int kSmallestFont = 8;
    QLabel* peak = static_cast<QLabel*>(controls_.at(kPeak));
    QRect box = Rect(layout_.peak);
    box.setWidth(std::clamp(width() - box.x() - kMargin, 0, box.width()));
    peak->setGeometry(box);
    int pixels = layout_.peakFontHeight;
    QFont font = ArialOfHeight(pixels);
    while (pixels > kSmallestFont && QFontMetrics(font).boundingRect(QRect(), 0, peak->text()).width() > box.width())
        font = ArialOfHeight(--pixels);
    peak->setFont(font);
}

void CKvCtrlView::ShowPicture()
{
    QLabel* picture = static_cast<QLabel*>(controls_.at(kPicture));
    picture->setVisible(shownPicture_ != DirectionPicture::kHidden);
    if (shownPicture_ == DirectionPicture::kHidden)
        return;
    const QPixmap pixmap = SvgPixmap(PictureName(shownPicture_), picture->size());
    if (!pixmap.isNull())
        picture->setPixmap(pixmap);
}

void CKvCtrlView::OnUpdate(bool connected, bool capturing, bool hasSamples)
{
    const CtrlButtons b = CtrlButtonsOf(connected, capturing, hasSamples);
    controls_.at(kRun)->setEnabled(b.run);
    controls_.at(kPause)->setEnabled(b.pause);
    controls_.at(kClear)->setEnabled(b.clear);
}

void CKvCtrlView::RunLayout()
{
    layout_ = LayoutCtrlView(height());
    controls_.at(kPicture)->setGeometry(Rect(layout_.picture));
    controls_.at(kCcStatus)->setGeometry(Rect(layout_.ccStatus));
    controls_.at(kVbusPower)->setGeometry(Rect(layout_.vbusPower));
    for (int i = 0; i < 4; ++i) {
        const CtrlColumnBoxes& col = layout_.columns[size_t(i)];
        columnLabels_[i]->setGeometry(Rect(col.label));
        controls_.at(kColumnReadouts[i][0])->setGeometry(Rect(col.top));
        controls_.at(kColumnReadouts[i][1])->setGeometry(Rect(col.bottom));
    }
    controls_.at(kRun)->setGeometry(Rect(layout_.run));
    controls_.at(kPause)->setGeometry(Rect(layout_.pause));
    controls_.at(kClear)->setGeometry(Rect(layout_.clear));

    const QFont readout = ArialOfHeight(layout_.readoutFontHeight);
    for (auto& [id, widget] : controls_)
        widget->setFont(readout);
    controls_.at(kCcStatus)->setFont(ArialOfHeight(layout_.statusFontHeight));
    FitPeakText();
    ShowPicture();
}

void CKvCtrlView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunLayout();
}

void CKvCtrlView::contextMenuEvent(QContextMenuEvent* event)
{
    // The application's edit popup; nothing on the panel can be cut, copied or pasted.
    QMenu menu(this);
    for (const char* text : {"Cu&t", "&Copy", "&Paste"})
        menu.addAction(QString::fromUtf8(text))->setEnabled(false);
    menu.exec(event->globalPos());
}

}  // namespace kovaro
