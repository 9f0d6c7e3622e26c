#pragma once

#include <QDateEdit>

// A date box: created without a value of its own, it holds the date of its creation.
class DateBox final : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);
};
