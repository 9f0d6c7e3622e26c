#include "message_box_catcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

MessageBoxCatcher::MessageBoxCatcher()
{
    m_watch.setInterval(10);
    connect(&m_watch, &QTimer::timeout, this, &MessageBoxCatcher::answer);
    m_watch.start();
}

void MessageBoxCatcher::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts << box->text();
    m_titles << box->windowTitle();
    const QList<QAbstractButton *> buttons = box->buttons();
    if (buttons.isEmpty()) {
        box->close();
        return;
    }
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QCOMPARE(buttons.size(), 1);
}
