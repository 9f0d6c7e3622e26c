#pragma once

#include <QComboBox>

// A drop-down list whose selectionChanged comes from the clerk's picks alone, and only when a pick
// selects another entry than before: adding entries from code raises none.
class ComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);

signals:
    void selectionChanged();

private:
    int m_pickedIndex = -1;
};
