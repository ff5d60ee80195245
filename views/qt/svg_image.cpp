#include "views/qt/svg_image.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kovaro {

QPixmap SvgPixmap(const QString& name, QSize size) { return SvgPixmapAt(QStringLiteral(":/images/%1.svg").arg(name), size); }

QPixmap SvgPixmapAt(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // Keep the drawing's proportions inside the box.
    const QSize drawn = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    QPixmap pixmap(drawn);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon SvgIcon(const QString& name)
{
    QIcon icon;
    for (int side : {16, 24, 32, 48})
        icon.addPixmap(SvgPixmap(name, QSize(side, side)));
    return icon;
}

}  // namespace kovaro
