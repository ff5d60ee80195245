#pragma once
// Our SVG artwork (resources/images), drawn at the size asked for.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kovaro {

// `name` without folder or extension, e.g. "run". A null pixmap when missing.
QPixmap SvgPixmap(const QString& name, QSize size);
// The same for a drawing under its whole resource path, e.g. ":/graph/up.svg".
QPixmap SvgPixmapAt(const QString& path, QSize size);
// The image at the usual toolbar and button sizes.
QIcon SvgIcon(const QString& name);

}  // namespace kovaro
