/*
 * Drives widgets the way a clerk would, through mouse clicks, keystrokes and input-method commits,
 * so the widgets' own event handling runs. Each helper waits for the editor or popup it opened or
 * closed before returning, so the next step starts on a settled widget. An entry that is not found
 * fails the test, and the failure message names the entry text.
 */
#include "clerk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace clerk {

void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Ctrl+A and then Delete clear the old text, so the typed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text)
        typeCharacter(edit, c);
}

void typeCharacter(QLineEdit *edit, QChar character)
{
    // ASCII goes through as key clicks; any other character, a Chinese one for instance, is
    // committed as an input-method event, the way an input method delivers it.
    if (character.unicode() < 0x80) {
        QTest::keyClick(edit, character.toLatin1());
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(character);
    QApplication::sendEvent(edit, &commit);
}

void pick(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is required, so a duplicated entry also fails.
    QVERIFY2(items.size() == 1, qPrintable(text));
    // Scrolling first puts the item's rectangle inside the viewport, where the click lands.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView *popup = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
    // The list ignores a click that comes within a double-click time of its opening, so the clerk
    // walks to the entry with the arrow keys instead.
    QTest::keyClick(popup, Qt::Key_Home);
    for (int row = 0; row < index; ++row)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void pickFromCellList(QAbstractItemView *table, const QString &entry)
{
    // The cell's drop-down is the editor that the table opened in its viewport, and its list must
    // already be showing.
    auto *combo = table->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    QAbstractItemView *list = combo->view();
    list->scrollTo(list->model()->index(index, 0));
    const QRect rect = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // Waiting for the combo box to leave the viewport makes sure the edit has ended before the
    // next step.
    QTRY_VERIFY(!table->viewport()->findChild<QComboBox *>());
}

void pickInCell(QAbstractItemView *table, int row, int column, const QString &entry)
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(table->viewport()->findChild<QComboBox *>());
    pickFromCellList(table, entry);
}

void typeIntoCell(QAbstractItemView *table, int row, int column, const QString &text)
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The first click selects the cell, and the double click opens its line editor.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QLineEdit *edit = nullptr;
    QTRY_VERIFY((edit = table->viewport()->findChild<QLineEdit *>()));
    // Selecting all lets the typed text replace the cell's old text; Return commits the edit.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!table->viewport()->findChild<QLineEdit *>());
}

} // namespace clerk
