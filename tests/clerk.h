#pragma once

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QListWidget;

// What the clerk does to a window, by mouse and keyboard, as a real clerk would.
namespace clerk {

// Replaces the edit box's text by typing: Latin text key by key, other text (Chinese) as an input
// method commits it.
void type(QLineEdit *edit, const QString &text);
// Types one character into the edit box with the focus: ASCII from the keyboard, anything else as an input
// method commits it.
void typeCharacter(QLineEdit *edit, QChar character);
// Clicks the list entry with this text.
void pick(QListWidget *list, const QString &text);
// Opens the drop-down list with the mouse and takes the entry with this text from it by keyboard.
void choose(QComboBox *combo, const QString &text);
void click(QAbstractButton *button);

// In a table whose cell editor is a drop-down list: with the cell's list open, clicks its entry with this
// text and waits for the edit to end.
void pickFromCellList(QAbstractItemView *table, const QString &entry);
// Clicks the cell, which opens its drop-down list, and picks the entry with this text.
void pickInCell(QAbstractItemView *table, int row, int column, const QString &entry);
// Double-clicks the cell to edit it, replaces its text by typing and ends the edit with Return.
void typeIntoCell(QAbstractItemView *table, int row, int column, const QString &text);

} // namespace clerk
