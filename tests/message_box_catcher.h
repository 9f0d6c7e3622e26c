#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the message boxes that the clerk's actions open, as the clerk would: notes each box's title
// and text and clicks its button. A message box is modal, so the watch runs inside its own event loop.
class MessageBoxCatcher final : public QObject
{
    Q_OBJECT

public:
    MessageBoxCatcher();

    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }

private:
    void answer();

    QTimer m_watch;
    QStringList m_texts;
    QStringList m_titles;
};
