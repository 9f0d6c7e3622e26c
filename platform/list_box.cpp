#include "list_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_clerkActing)
            return;
        // a handler that refills this list must not raise the event once more
        const QScopedValueRollback quiet(m_clerkActing, false);
        emit selectionChanged();
    });
}

// Keys reach the list itself, mouse presses its viewport: whatever selection changes while one of them
// is handled is the clerk's pick.
bool ListBox::event(QEvent *event)
{
    const QScopedValueRollback acting(m_clerkActing, m_clerkActing || event->isInputEvent());
    return QListWidget::event(event);
}

bool ListBox::viewportEvent(QEvent *event)
{
    const QScopedValueRollback acting(m_clerkActing, m_clerkActing || event->isInputEvent());
    return QListWidget::viewportEvent(event);
}

// Qt makes the first entry current when a list without a current entry takes the focus, and draws it
// like a selected one; the clerk's first arrow key still reaches the first entry without it.
void ListBox::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid() && !selectionModel()->isSelected(currentIndex()))
        selectionModel()->clearCurrentIndex();
}
