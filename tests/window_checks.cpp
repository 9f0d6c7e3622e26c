/*
 * Shared checks for the window tests. They find controls by object name and compare title,
 * geometry, text, font and colour with what is expected. A failed QCOMPARE or QVERIFY returns from
 * the check itself and marks the running test function as failed.
 */
#include "window_checks.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "clerk.h"

QStringList entriesOf(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void verifySecondaryWindow(QDialog *window, const QString &title, Qt::CursorShape closeCursor)
{
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->geometry(), QRect(50, 50, 380, 250));
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->windowType(), Qt::Tool); // a tool window has no taskbar button

    // Escape goes to the focused widget when there is one, so the dialog's own key handling is
    // exercised, and the window must still be shown afterwards.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    QVERIFY(window->isVisible());

    auto *closeButton = window->findChild<QAbstractButton *>(QStringLiteral("closeButton"));
    QVERIFY(closeButton);
    QCOMPARE(closeButton->cursor().shape(), closeCursor);
    clerk::click(closeButton);
    QVERIFY(!window->isVisible());
}

void verifyControl(const QWidget *window, const QString &name, const QRect &placeInWindow, const QString &text)
{
    const auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    // mapTo adds up the offsets of every parent up to the window. A label at (10,20) inside a
    // group box at (5,5) is therefore checked against (15,25).
    QCOMPARE(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()), placeInWindow);
    // A widget of none of these three kinds shows no text, so the expected text must then be
    // empty.
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        QCOMPARE(button->text(), text);
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(QString(), text);
}

void verifyLook(const QWidget *window, const QString &name, const QString &family, int pixelSize, bool bold,
                const QString &textColour)
{
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    // Polishing first applies any style sheet, so the font and palette read below are the ones the
    // widget shows, not its defaults.
    widget->ensurePolished();
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->palette().color(widget->foregroundRole()).name(), textColour);
}
