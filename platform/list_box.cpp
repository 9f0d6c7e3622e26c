#include "list_box.h"

#include <QEvent>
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
