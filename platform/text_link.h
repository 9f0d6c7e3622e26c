#pragma once

#include <QLabel>

// A text link: navy text on the command panel's grey, red while the mouse is over it, with no visited
// colour. Raises mouseDown as the left button goes down on it, without waiting for the release, and
// follows no address. Assistive tools see a link named by its text.
class TextLink final : public QLabel
{
    Q_OBJECT

public:
    explicit TextLink(QWidget *parent = nullptr);

signals:
    void mouseDown(int x, int y, int keyState);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setTextColour(const QColor &colour);
};
