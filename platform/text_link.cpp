#include "text_link.h"

#include <QMouseEvent>

TextLink::TextLink(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TextLink::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    emit mouseDown(position.x(), position.y(), int(event->modifiers().toInt()));
}
