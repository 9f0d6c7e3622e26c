/*
 * Gives the grid's delegates their shared behaviour. Editors cover the whole cell. textFits
 * measures a text against the room the style leaves for it. shrinkFont and hashes let a subclass
 * show a figure that does not fit. helpEvent shows wholeText in a tooltip wherever the drawn text
 * differs from it or is cut.
 */
#include "sheet_cell_delegate.h"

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
    // Without a widget, the application's style measures.
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // One focus-frame margin plus a pixel is kept on each side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
}

} // namespace

void SheetCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool SheetCellDelegate::textFits(const QStyleOptionViewItem &option)
{
    // the style cuts a text whose exact width reaches the edge: whole pixels leave one to spare
    return option.fontMetrics.horizontalAdvance(option.text) < textWidth(option);
}

bool SheetCellDelegate::shrinkFont(QStyleOptionViewItem &option, qreal smallestShare)
{
    const QFont original = option.font;
    const bool inPoints = original.pointSizeF() > 0;
    const qreal size = inPoints ? original.pointSizeF() : original.pixelSize();
    // from the size that the width alone suggests, down in small steps: glyphs do not scale exactly
    const qreal width = std::max(option.fontMetrics.horizontalAdvance(option.text), 1);
    // Example: text 120 pixels wide and 100 pixels of room give a start share of about 0.83, then
    // 0.81, 0.79 and so on, while the share stays at or above smallestShare. The share is capped
    // at 1. A pixel-sized font is floored, with a minimum of 1.
    for (qreal share = std::min(textWidth(option) / width, 1.0); share >= smallestShare; share -= 0.02) {
        if (inPoints)
            option.font.setPointSizeF(size * share);
        else
            option.font.setPixelSize(std::max(int(size * share), 1));
        option.fontMetrics = QFontMetrics(option.font);
        if (textFits(option))
            return true;
    }
    option.font = original;
    option.fontMetrics = QFontMetrics(original);
    return false;
}

QString SheetCellDelegate::hashes(const QStyleOptionViewItem &option)
{
    const int hash = std::max(option.fontMetrics.horizontalAdvance(u'#'), 1);
    // Example: room 50 and a hash 7 wide give (49)/7 = 7 hashes, 49 pixels, which stays under
    // textFits' strict bound. There is always at least one hash.
    return QString(std::max((textWidth(option) - 1) / hash, 1), u'#');
}

bool SheetCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // The copy gets the subclass's shown text and font, such as hashes or a shrunk figure, so the
    // check sees what is drawn.
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const QString whole = wholeText(index);
    if (!event || !view || event->type() != QEvent::ToolTip || (shown.text == whole && textFits(shown)))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Passing the cell's rect hides the tooltip once the mouse leaves the cell.
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}

QString SheetCellDelegate::wholeText(const QModelIndex &index) const
{
    return index.data(Qt::DisplayRole).toString();
}
