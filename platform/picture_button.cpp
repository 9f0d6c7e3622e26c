/*
 * Draws a button from two pictures loaded from the given paths. The hover picture shows while the
 * mouse is over the button or it is held down; otherwise the normal one shows. Enter, leave and
 * hide keep the hover flag current and repaint.
 */
#include "picture_button.h"

#include <QPainter>

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setNormalPicture(const QString &path)
{
    m_normalPath = path;
    m_normal = QPixmap(path);
    update();
}

void PictureButton::setHoverPicture(const QString &path)
{
    m_hoverPath = path;
    m_hover = QPixmap(path);
    update();
}

const QPixmap &PictureButton::currentPicture() const
{
    // With no hover picture loaded, the normal one serves in every state.
    return (m_hovered || isDown()) && !m_hover.isNull() ? m_hover : m_normal;
}

QSize PictureButton::sizeHint() const
{
    // Without a normal picture the button still asks for 15 by 15.
    return m_normal.isNull() ? QSize(15, 15) : m_normal.size();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, currentPicture());
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::hideEvent(QHideEvent *event)
{
    // minimising hides the window under the mouse, and no leave may follow: it must come back unlit
    m_hovered = false;
    QAbstractButton::hideEvent(event);
}
