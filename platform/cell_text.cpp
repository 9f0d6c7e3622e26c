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
    return option.fontMetrics.horizontalAdvance(option.text) <= textWidth(option);
}

QString cellHashes(const QStyleOptionViewItem &option)
{
    const int hash = std::max(option.fontMetrics.horizontalAdvance(u'#'), 1);
    return QString(std::max(textWidth(option) / hash, 1), u'#');
}

bool showWholeCellText(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                       const QString &whole)
{
    if (!event || !view || event->type() != QEvent::ToolTip || (option.text == whole && cellTextFits(option)))
        return false;
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}
