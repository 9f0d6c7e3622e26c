#include "drop_down_delegate.h"

#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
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
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
}

void DropDownDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // nothing picked (the cell's text is no entry of the list): the cell keeps its text
    const auto *combo = static_cast<QComboBox *>(editor);
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}
