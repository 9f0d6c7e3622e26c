#pragma once

#include <QObject>

class QWidget;

// The mouse-down event of a control that has none of its own (a label, a panel, a group box): raised as
// the left button goes down on the control, which goes on handling the press as before.
class MouseDownSource final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MouseDownSource)

public:
    // The control's source, made on first use; it lives as long as the control.
    static MouseDownSource *of(QWidget *control);

signals:
    void mouseDown(int x, int y, int keyState);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MouseDownSource(QWidget *control);
};
