#pragma once

#include <QLabel>

// A text drawn over the window's background picture: no background of its own, one line.
class TransparentLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit TransparentLabel(QWidget *parent = nullptr);
};
