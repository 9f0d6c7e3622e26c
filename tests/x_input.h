#pragma once

// Real X input for the display tests, synthesised by xdotool as the clerk's mouse and keyboard give it:
// the X server delivers it to the window under the pointer, as it does the clerk's own.

#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline void xdotool(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// Button 1 is the left button, 3 the right one; 4 rolls the wheel one notch up (away from the user),
// 5 one notch down.
inline void clickAt(QPoint where, int button = 1)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y()),
              QStringLiteral("click"), QString::number(button) });
}

inline void clickOn(const QWidget *widget)
{
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

inline void pressKeys(const QStringList &keys)
{
    xdotool(QStringList{ QStringLiteral("key") } + keys);
}
