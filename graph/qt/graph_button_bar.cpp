#include "graph/qt/graph_button_bar.h"

#include <QPainter>

#include "views/qt/svg_image.h"

namespace kovaro {

GraphImageButton::GraphImageButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void GraphImageButton::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void GraphImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawPixmap(at, picture_);
    if (isDown())
        painter.fillRect(QRect(at, picture_.size()), QColor(0, 0, 0, 60));
}

GraphButtonBar::GraphButtonBar(QWidget& view, std::function<void(int)> clicked) : view_(view)
{
    for (const GraphButtonSpec& spec : GraphButtons()) {
        auto* button = new GraphImageButton(QString::fromUtf8(spec.caption), &view_);
        button->setObjectName(QStringLiteral("graphButton%1").arg(spec.command));
        const int command = spec.command;
        QObject::connect(button, &QAbstractButton::clicked, &view_, [clicked, command] { clicked(command); });
        buttons_[spec.command] = button;
    }
}

GraphImageButton* GraphButtonBar::Button(int command) const
{
    const auto it = buttons_.find(command);
    return it == buttons_.end() ? nullptr : it->second;
}

QPixmap GraphButtonBar::Picture(const QString& name, QSize size)
{
    const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    auto it = pictures_.find(key);
    if (it == pictures_.end())
        it = pictures_.insert(key, SvgPixmapAt(QStringLiteral(":/graph/%1.svg").arg(name), size));
    return *it;
}

void GraphButtonBar::Place(const GraphGeometry& g)
{
    layout_ = LayOutButtons(g);
    for (const ButtonPlace& p : layout_.places)
        if (GraphImageButton* b = Button(p.command))
            b->setGeometry(p.rect.left, p.rect.top, std::max(p.rect.Width(), 0), std::max(p.rect.Height(), 0));
}

void GraphButtonBar::Update(const GraphViewState& state, const DrawingSettings& settings)
{
    for (auto& [command, button] : buttons_) {
        const QString name = QString::fromStdString(ButtonImage(command, state, layout_.smallButtons));
        if (!button->size().isEmpty())
            button->SetPicture(Picture(name, button->size()));
        button->SetPictureName(name);
        button->setVisible(ButtonVisible(command, state, settings) && !button->size().isEmpty());
    }
}

}  // namespace kovaro
