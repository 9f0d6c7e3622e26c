#include "combo_box.h"

#include <utility>

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    // activated is raised by the clerk's picks only, a pick of the entry already selected included
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (std::exchange(m_pickedIndex, index) != index)
            emit selectionChanged();
    });
}
