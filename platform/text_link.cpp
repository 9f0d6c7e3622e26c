/*
 * A label that acts as a link: navy text on light grey, red while the mouse is over it, and a
 * pointing-hand cursor. Left presses raise mouseDown in place of the label's own handling. An
 * accessibility factory, installed by the first link made, presents links as links named by their
 * text.
 */
#include "text_link.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QMouseEvent>
#include <QPalette>

namespace {

const QColor linkColour(0x00, 0x00, 0x80);
const QColor hoverColour(0xFF, 0x00, 0x00);
const QColor panelGrey(0xEC, 0xEC, 0xEC);

// QLabel reads as static text to assistive tools; a link should read as a link, named by its text
class TextLinkAccessible final : public QAccessibleWidget
{
public:
    explicit TextLinkAccessible(QWidget *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // An explicit accessible name wins; only an empty one takes the label's text.
        if (kind == QAccessible::Name && text.isEmpty())
            text = static_cast<const QLabel *>(widget())->text();
        return text;
    }
};

QAccessibleInterface *textLinkAccessible(const QString &className, QObject *object)
{
    // The factory is asked about every object; it answers only for TextLink widgets and returns
    // null for the rest, so that other factories handle them.
    if (className == QLatin1StringView(TextLink::staticMetaObject.className()) && object->isWidgetType())
        return new TextLinkAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TextLink::TextLink(QWidget *parent) : QLabel(parent)
{
    // A function-local static runs its initializer once, so however many links are made, the
    // factory is installed once.
    static const bool accessibleFactoryInstalled = (QAccessible::installFactory(textLinkAccessible), true);
    Q_UNUSED(accessibleFactoryInstalled)

    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, panelGrey);
    setPalette(look);
    setTextColour(linkColour);
}

void TextLink::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    // Left presses stop here and are not passed on to QLabel.
    emit mouseDown(position.x(), position.y(), int(event->modifiers().toInt()));
}

void TextLink::enterEvent(QEnterEvent *event)
{
    setTextColour(hoverColour);
    QLabel::enterEvent(event);
}

void TextLink::leaveEvent(QEvent *event)
{
    setTextColour(linkColour);
    QLabel::leaveEvent(event);
}

void TextLink::setTextColour(const QColor &colour)
{
    QPalette look = palette();
    look.setColor(QPalette::WindowText, colour);
    setPalette(look);
}
