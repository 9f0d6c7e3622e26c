#pragma once

#include <QLabel>

// A text drawn over the window's background picture: no background of its own, one line, aligned as its
// form says (left and vertically centred unless set). Assistive tools read its text as its name.
class TransparentLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit TransparentLabel(QWidget *parent = nullptr);
};
