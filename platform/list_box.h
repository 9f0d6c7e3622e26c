#pragma once

#include <QListWidget>

// A list box whose selectionChanged comes from the clerk's picks alone (mouse or keyboard on the list):
// filling, clearing and refilling it from code raise none. Taking the focus makes no entry current, so
// that no entry looks selected while none is.
class ListBox final : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

signals:
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_clerkActing = false;
};
