#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;

// What the clerk does to a window, by mouse and keyboard, as a real clerk would.
namespace clerk {

// Replaces the edit box's text by typing: Latin text key by key, other text (Chinese) as an input
// method commits it.
void type(QLineEdit *edit, const QString &text);
// Clicks the list entry with this text.
void pick(QListWidget *list, const QString &text);
// Opens the drop-down list with the mouse and takes the entry with this text from it by keyboard.
void choose(QComboBox *combo, const QString &text);
void click(QAbstractButton *button);

} // namespace clerk
