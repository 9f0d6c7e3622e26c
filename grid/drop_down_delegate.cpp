#include "drop_down_delegate.h"

#include <algorithm>
#include <array>

#include <QComboBox>
#include <QLayout>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>

#include "grid_host.h"

namespace {

// The list drops down below the cell, as many entries high as fit, as on Windows. A list that pops up
// over the cell (as some styles have it) is first made as wide as its widest entry, and measuring
// thousands of entries keeps the clerk waiting.
class DropDownListStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// How many of the longest entries are measured for the width of the list.
constexpr int MeasuredEntries = 8;

// A cheap stand-in for the width of a text: CJK and other wide characters count twice.
int roughWidth(const QString &text)
{
    int width = int(text.size());
    for (const QChar c : text)
        width += c.unicode() >= 0x1100;
    return width;
}

// The rows of the entries that are likely the widest: the longest by their rough width. Measuring
// every entry of a list of thousands would keep the clerk waiting for the list to open.
QList<int> likelyWidestRows(const QStringList &entries)
{
    std::array<std::pair<int, int>, MeasuredEntries> widest{}; // rough width and row, widest first
    int found = 0;
    for (int row = 0; row < entries.size(); ++row) {
        const int width = roughWidth(entries.at(row));
        if (found == MeasuredEntries && width <= widest.back().first)
            continue;
        int at = std::min(found, MeasuredEntries - 1);
        for (; at > 0 && widest.at(at - 1).first < width; --at)
            widest.at(at) = widest.at(at - 1);
        widest.at(at) = { width, row };
        found = std::min(found + 1, MeasuredEntries);
    }
    QList<int> rows;
    for (int i = 0; i < found; ++i)
        rows.append(widest.at(i).second);
    return rows;
}

// Makes the list as wide as its widest entry needs, so that models named alike read apart, but no wider
// than the screen; whatever is still cut is cut at its end, where it reads as the start of the name.
void fitListWidth(QComboBox &combo, const QStringList &entries)
{
    QAbstractItemView *list = combo.view();
    list->setTextElideMode(Qt::ElideRight);
    int widest = 0;
    for (const int row : likelyWidestRows(entries))
        widest = std::max(widest, list->sizeHintForIndex(list->model()->index(row, 0)).width());
    if (entries.size() > combo.maxVisibleItems())
        widest += list->verticalScrollBar()->sizeHint().width();
    widest += 2 * list->frameWidth();

    // the popup around the list keeps a frame of its own, which must fit on the screen too
    QWidget *popup = list->parentWidget();
    if (!popup)
        return;
    widest += popup->contentsMargins().left() + popup->contentsMargins().right();
    if (const QLayout *layout = popup->layout())
        widest += layout->contentsMargins().left() + layout->contentsMargins().right();
    popup->setMinimumWidth(std::min(widest, combo.screen()->availableGeometry().width()));
}

} // namespace

DropDownDelegate::DropDownDelegate(GridHost *grid, QObject *parent)
    : SheetCellDelegate(grid, parent), m_listStyle(new DropDownListStyle)
{
    m_listStyle->setParent(this);
}

QWidget *DropDownDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    combo->setStyle(m_listStyle);
    // entries of one line each: the popup need not measure every entry of a long list to lay it out
    if (auto *list = qobject_cast<QListView *>(combo->view()))
        list->setUniformItemSizes(true);
    // the list is filled by the before-edit event, which runs here, before setEditorData
    grid()->startEdit(index, combo);
    connect(combo, &QComboBox::activated, this, [this, combo] {
        emit const_cast<DropDownDelegate *>(this)->commitData(combo);
        emit const_cast<DropDownDelegate *>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible())
            combo->showPopup();
    });
    return combo;
}

void DropDownDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QSignalBlocker blocker(combo);
    // a model over the list itself: a list of thousands of models is no thousands of items to make (the
    // combo box deletes the model it had)
    combo->setModel(new QStringListModel(grid()->dropDownList(), combo));
    fitListWidth(*combo, grid()->dropDownList());
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
}

void DropDownDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // nothing picked (the cell's text is no entry of the list): the cell keeps its text
    const auto *combo = static_cast<QComboBox *>(editor);
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}
