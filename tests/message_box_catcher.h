#pragma once

#include <chrono>
#include <functional>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMessageBox;
class QWidget;

// Answers the modal windows that the clerk's actions open, as the clerk would, one after the other as they
// come up: each window the test asks for with answer() in its turn, and any message box in between by
// noting its title and text and clicking its button. A modal window runs its own event loop, so the watch
// runs inside it. A modal window that stays up unanswered fails the test within seconds and is closed,
// so a test whose expected window never comes ends instead of hanging.
class MessageBoxCatcher final : public QObject
{
    Q_OBJECT

public:
    MessageBoxCatcher();

    // How long a modal window may stay up without an answer that closes it.
    static constexpr std::chrono::seconds Patience{ 10 };

    // The next modal window of this type gets this answer.
    template<typename Window>
    void answer(std::function<void(Window *)> action)
    {
        m_answers.append({ &Window::staticMetaObject, [action](QWidget *w) { action(static_cast<Window *>(w)); } });
    }
    bool allAnswered() const { return m_answers.isEmpty(); }

    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }

private:
    void look();
    void answerBox(QMessageBox *box);

    struct Answer
    {
        const QMetaObject *type;
        std::function<void(QWidget *)> action;
    };
    QTimer m_watch;
    QList<Answer> m_answers;
    QPointer<QWidget> m_answered; // the last modal window answered
    QPointer<QWidget> m_seen;     // the modal window on top, up since m_seenSince
    QElapsedTimer m_seenSince;
    QStringList m_texts;
    QStringList m_titles;
};
