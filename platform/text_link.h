#pragma once

#include <QLabel>

// A text link: raises mouseDown as the left button goes down on it, without waiting for the release.
class TextLink final : public QLabel
{
    Q_OBJECT

public:
    explicit TextLink(QWidget *parent = nullptr);

signals:
    void mouseDown(int x, int y, int keyState);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
