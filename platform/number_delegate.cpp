/*
 * Edits and draws a grid's number cells. The editor is a frameless, right-aligned line edit that
 * takes only digits and one point, and it tells the grid an edit has begun. Committing writes the
 * text to the model only when Decimal parses it. Drawing reformats any text that parses with the
 * column's decimal places, which it reads from the grid.
 */
#include "number_delegate.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "decimal.h"
#include "sheet_grid.h"

NumberDelegate::NumberDelegate(SheetGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) { }

QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // digits with at most one point; the intermediate "" and "." are finished or refused on commit
    static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(number, edit));
    // Called while the editor is being made, so the grid's beginEdit handlers run before the
    // editor is filled with the cell's text.
    m_grid->startEdit(index, edit);
    return edit;
}

void NumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void NumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    const std::optional<Decimal> value = Decimal::parse(text);
    // Text that Decimal cannot parse leaves the cell's stored text as it was.
    if (value && !text.trimmed().startsWith(u'-'))
        model->setData(index, text, Qt::EditRole);
}

void NumberDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void NumberDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const std::optional<Decimal> value = Decimal::parse(option->text);
    // Text that is not a number keeps the default drawing and alignment.
    if (!value)
        return;
    option->text = value->toString(m_grid->columnDecimals(index.column()));
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
