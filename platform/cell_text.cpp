#include "cell_text.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

// The width that the style gives the text of an item, as it draws it.
int textWidth(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
}

} // namespace

bool cellTextFits(const QStyleOptionViewItem &option)
{
    // the style cuts a text whose exact width reaches the edge: whole pixels leave one to spare
    return option.fontMetrics.horizontalAdvance(option.text) < textWidth(option);
}

bool shrinkCellFont(QStyleOptionViewItem &option, qreal smallestShare)
{
    const QFont original = option.font;
    const bool inPoints = original.pointSizeF() > 0;
    const qreal size = inPoints ? original.pointSizeF() : original.pixelSize();
    // from the size that the width alone suggests, down in small steps: glyphs do not scale exactly
    const qreal width = std::max(option.fontMetrics.horizontalAdvance(option.text), 1);
    for (qreal share = std::min(textWidth(option) / width, 1.0); share >= smallestShare; share -= 0.02) {
        if (inPoints)
            option.font.setPointSizeF(size * share);
        else
            option.font.setPixelSize(std::max(int(size * share), 1));
        option.fontMetrics = QFontMetrics(option.font);
        if (cellTextFits(option))
            return true;
    }
    option.font = original;
    option.fontMetrics = QFontMetrics(original);
    return false;
}

QString cellHashes(const QStyleOptionViewItem &option)
{
    const int hash = std::max(option.fontMetrics.horizontalAdvance(u'#'), 1);
    return QString(std::max((textWidth(option) - 1) / hash, 1), u'#');
}

bool showWholeCellText(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                       const QString &whole)
{
    if (!event || !view || event->type() != QEvent::ToolTip || (option.text == whole && cellTextFits(option)))
        return false;
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}
