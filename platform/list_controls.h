#pragma once

// The window platform's operations on list boxes, combo boxes and radio buttons. Entries are counted
// from 0; -1 stands for "nothing selected", and the text of an entry that does not exist, -1 included,
// is the empty text. None of them raises the selectionChanged of a ListBox or ComboBox: that comes
// from the clerk's picks alone.

#include <QString>

class QComboBox;
class QListWidget;
class QRadioButton;

// Removes every entry; nothing is selected afterwards.
void ClearListBox(QListWidget *listBox);
// Appends an entry with the text; the selection stays as it was.
void AddListBoxItem(QListWidget *listBox, const QString &text);
int GetListBoxSelectedIndex(const QListWidget *listBox);
QString GetListBoxItemText(const QListWidget *listBox, int index);

// Appends an entry with the text; the selection stays as it was, so a new combo box selects nothing.
void AddComboBoxItem(QComboBox *comboBox, const QString &text);
int GetComboBoxSelectedIndex(const QComboBox *comboBox);
QString GetComboBoxItemText(const QComboBox *comboBox, int index);

bool GetRadioChecked(const QRadioButton *radio);
// Turns this one radio button on or off; the others of its group are left as they are.
void SetRadioChecked(QRadioButton *radio, bool checked);
