#include "list_controls.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

void ClearListBox(QListWidget *listBox)
{
    listBox->clear();
}

void AddListBoxItem(QListWidget *listBox, const QString &text)
{
    listBox->addItem(text);
}

int GetListBoxSelectedIndex(const QListWidget *listBox)
{
    // the current entry is not the selected one: focus alone makes an entry current
    const QList<QListWidgetItem *> selected = listBox->selectedItems();
    return selected.isEmpty() ? -1 : listBox->row(selected.first());
}

QString GetListBoxItemText(const QListWidget *listBox, int index)
{
    const QListWidgetItem *item = listBox->item(index);
    return item ? item->text() : QString();
}

void AddComboBoxItem(QComboBox *comboBox, const QString &text)
{
    // QComboBox selects the first entry added to it by itself; the selection is the clerk's alone
    const int selected = comboBox->currentIndex();
    comboBox->addItem(text);
    comboBox->setCurrentIndex(selected);
}

int GetComboBoxSelectedIndex(const QComboBox *comboBox)
{
    return comboBox->currentIndex();
}

QString GetComboBoxItemText(const QComboBox *comboBox, int index)
{
    return index >= 0 && index < comboBox->count() ? comboBox->itemText(index) : QString();
}

bool GetRadioChecked(const QRadioButton *radio)
{
    return radio->isChecked();
}

void SetRadioChecked(QRadioButton *radio, bool checked)
{
    // an auto-exclusive radio button refuses to be turned off, and turning it on turns its siblings off
    const bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(checked);
    radio->setAutoExclusive(exclusive);
}
