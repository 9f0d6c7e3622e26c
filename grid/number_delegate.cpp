#include "number_delegate.h"

#include <QLineEdit>
#include <QValidator>

#include "decimal.h"
#include "grid_host.h"

namespace {

// Below this share of the grid's font a figure would be hard to read: hashes are shown instead.
constexpr qreal SmallestFontShare = 0.75;

// A non-negative decimal number of at most Decimal::MaxDigits digits and at most the column's
// decimals, so that the cell holds exactly the figure it shows. The unfinished "" and "." let the edit
// end; they are refused on commit.
class NumberValidator final : public QValidator
{
public:
    NumberValidator(int decimals, QObject *parent) : QValidator(parent), m_decimals(decimals) { }

    State validate(QString &input, int &) const override
    {
        int digits = 0;
        int decimals = 0;
        bool seenPoint = false;
        for (const QChar c : input) {
            if (c == u'.') {
                if (seenPoint || m_decimals == 0)
                    return Invalid;
                seenPoint = true;
            } else if (c < u'0' || c > u'9' || ++digits > Decimal::MaxDigits || (seenPoint && ++decimals > m_decimals)) {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    int m_decimals;
};

} // namespace

NumberDelegate::NumberDelegate(GridHost *grid, QObject *parent) : SheetCellDelegate(grid, parent) { }

QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // a column shown without decimals takes whole numbers
    edit->setValidator(new NumberValidator(std::max(grid()->columnDecimals(index.column()), 0), edit));
    grid()->startEdit(index, edit);
    return edit;
}

void NumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // the clerk edits the figure he sees
    static_cast<QLineEdit *>(editor)->setText(grid()->displayText(index.row(), index.column()));
}

void NumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *edit = static_cast<QLineEdit *>(editor);
    QString text = edit->text();
    int position = 0;
    if (edit->validator()->validate(text, position) == QValidator::Acceptable && Decimal::parse(text))
        model->setData(index, text, Qt::EditRole);
}

void NumberDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    SheetCellDelegate::initStyleOption(option, index);
    const std::optional<Decimal> value = grid()->shownNumber(index.row(), index.column());
    if (!value)
        return;
    option->text = value->toString(grid()->columnDecimals(index.column()));
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // a figure is never shown cut: one that does not fit is shown a little smaller, or else as
    // hashes, and whole in its tooltip
    if (option->rect.isValid() && !textFits(*option) && !shrinkFont(*option, SmallestFontShare))
        option->text = hashes(*option);
}

QString NumberDelegate::wholeText(const QModelIndex &index) const
{
    return grid()->displayText(index.row(), index.column());
}
