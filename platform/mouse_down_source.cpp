/*
 * Gives any widget a mouseDown signal: of() finds or makes one filter object as the control's
 * direct child, which watches the control's presses and reports left-button ones without consuming
 * them.
 */
#include "mouse_down_source.h"

#include <QMouseEvent>
#include <QWidget>

MouseDownSource::MouseDownSource(QWidget *control) : QObject(control)
{
    control->installEventFilter(this);
}

MouseDownSource *MouseDownSource::of(QWidget *control)
{
    // Only direct children are searched, so the source of a child control is never taken for this
    // control's.
    if (auto *source = control->findChild<MouseDownSource *>(QString(), Qt::FindDirectChildrenOnly))
        return source;
    return new MouseDownSource(control);
}

bool MouseDownSource::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint position = mouse->position().toPoint();
            emit mouseDown(position.x(), position.y(), int(mouse->modifiers().toInt()));
        }
    }
    return QObject::eventFilter(watched, event);
}
