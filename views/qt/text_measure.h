#pragma once
// Pixel widths of texts in a Qt font, for the models that fit texts.
#include <QFontMetrics>
#include <QString>

#include "views/column_widths.h"

namespace kovaro {

inline int TextWidth(const QFontMetrics& metrics, std::string_view text)
{
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

inline TextMeasure MeasureIn(const QFontMetrics& metrics)
{
    return [metrics](std::string_view text) { return TextWidth(metrics, text); };
}

}  // namespace kovaro
