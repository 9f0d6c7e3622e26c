/*
 * Polls every 10 ms for the active modal window and deals with it once: the next queued answer
 * takes it when its type matches; otherwise a message box is noted and clicked. A window left
 * unanswered past Patience is closed and fails the test. m_answered keeps a window from being
 * answered twice, and m_seen with m_seenSince time how long one window has stood.
 */
#include "message_box_catcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

MessageBoxCatcher::MessageBoxCatcher()
{
    m_watch.setInterval(10);
    connect(&m_watch, &QTimer::timeout, this, &MessageBoxCatcher::look);
    m_watch.start();
}

void MessageBoxCatcher::look()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    if (window != m_seen) {
        m_seen = window;
        m_seenSince.start();
    }
    if (window != m_answered) {
        // Only the first queued answer is tried, so answers must be queued in the order their
        // windows come up.
        if (!m_answers.isEmpty() && window->metaObject()->inherits(m_answers.constFirst().type)) {
            m_answered = window;
            // run outside this timer, so that a window the answer opens is answered in its turn
            QTimer::singleShot(0, window, [window, action = m_answers.takeFirst().action] { action(window); });
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            m_answered = window;
            answerBox(box);
            return;
        }
    }
    // The clock restarts whenever another window comes on top, so the patience is per window.
    if (!m_seenSince.hasExpired(std::chrono::milliseconds(Patience).count()))
        return;
    const QString what = QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" \"")
                         + window->windowTitle() + u'"';
    m_seen = nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
    QFAIL(qPrintable(QStringLiteral("the modal window %1 stayed up without an answer").arg(what)));
}

void MessageBoxCatcher::answerBox(QMessageBox *box)
{
    m_texts << box->text();
    m_titles << box->windowTitle();
    const QList<QAbstractButton *> buttons = box->buttons();
    if (buttons.isEmpty()) {
        box->close();
        return;
    }
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // Checked after the click, so the box closes even when it has more than one button and the
    // check fails.
    QCOMPARE(buttons.size(), 1);
}
