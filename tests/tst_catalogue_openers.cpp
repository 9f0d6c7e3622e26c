// The links "硬件分类" and "硬件信息" open the catalogue windows modally over the main window; what the
// clerk changes there reaches the other window at its next opening, and the sheet only at its next rebuild.

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "category_window.h"
#include "clerk.h"
#include "item_window.h"
#include "main_window_fixture.h"
#include "message_box_catcher.h"
#include "sheet_grid.h"
#include "text_link.h"
#include "window_checks.h"

using namespace Qt::StringLiterals;

namespace {

// Presses the link and, once its window runs modally, lets the clerk act on it and close it.
// False when no modal window came up.
bool pressLinkThenAct(QWidget *link, const std::function<void(QDialog *)> &act)
{
    bool acted = false;
    MessageBoxCatcher modals;
    modals.answer<QDialog>([&](QDialog *window) {
        acted = true;
        act(window);
        clerk::click(controlOf<QAbstractButton>(window, u"closeButton"_s));
    });
    // Both a press and a release are sent, as a real mouse click would send them.
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    return acted;
}

// Returns the item texts in index order, and an empty list for an empty combo.
QStringList comboEntries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

class TestCatalogueOpeners final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linksOpenTheirWindowsModally();
    void categorySavedIsChosenInTheItemWindowButNotOnTheSheetYet();

private:
    // Looks up a TextLink by its object name inside the main window.
    QWidget *link(const QString &name) const { return controlOf<TextLink>(m_main->window.get(), name); }
    // Rows of the main window's sheet, read before and after a change to tell whether the sheet
    // was rebuilt.
    int sheetRows() const { return controlOf<SheetGrid>(m_main->window.get(), u"sheetGrid"_s)->rowCount(); }

    // Made anew in init and destroyed in cleanup, so each test starts with a fresh main window and
    // catalogue.
    std::unique_ptr<MainWindowFixture> m_main;
};

void TestCatalogueOpeners::init()
{
    m_main = std::make_unique<MainWindowFixture>();
    // Written before start so that the main window and both catalogue windows read these two
    // categories, 硬盘 with 真 and CPU with 假.
    m_main->catalogue.writeCategories(u"[硬盘]\n必选=真\n[CPU]\n必选=假\n"_s);
    m_main->start();
    m_main->window->show();
    // Waits until the window is exposed so that mouse events reach the links.
    QVERIFY(QTest::qWaitForWindowExposed(m_main->window.get()));
}

void TestCatalogueOpeners::cleanup()
{
    // The clerk's actions and the close click both run from the callback, after the window has
    // come up, so that `act` sees the window while it is open; `acted` is set only there and stays
    // false when the press brings up no QDialog.
    m_main.reset();
}

void TestCatalogueOpeners::linksOpenTheirWindowsModally()
{
    QStringList titles;
    const auto note = [&](QDialog *window) {
        titles << window->windowTitle();
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
    };
    QVERIFY(pressLinkThenAct(link(u"categoriesLink"_s), note));
    QVERIFY(pressLinkThenAct(link(u"itemsLink"_s), note));

    QCOMPARE(titles, QStringList({ u"预置硬件分类"_s, u"预置硬件信息"_s }));
    // each window ended with its closing
    const QWidgetList windows = QApplication::topLevelWidgets();
    // After both windows closed, no top-level widget is a SecondaryWindow any more.
    QVERIFY(std::none_of(windows.begin(), windows.end(),
                         [](const QWidget *window) { return qobject_cast<const SecondaryWindow *>(window); }));
}

void TestCatalogueOpeners::categorySavedIsChosenInTheItemWindowButNotOnTheSheetYet()
{
    // Taken before the save, so that later counts measure the change against it.
    const int rows = sheetRows();

    QVERIFY(pressLinkThenAct(link(u"categoriesLink"_s), [](QDialog *window) {
        QVERIFY(qobject_cast<CategoryWindow *>(window));
        clerk::type(controlOf<QLineEdit>(window, u"categoryNameEdit"_s), u"声卡"_s);
        clerk::click(controlOf<QPushButton>(window, u"saveCategoryButton"_s));
    }));
    // Right after saving in the category window, the sheet still has as many rows as before.
    QCOMPARE(sheetRows(), rows);

    QStringList categories;
    QVERIFY(pressLinkThenAct(link(u"itemsLink"_s), [&](QDialog *window) {
        QVERIFY(qobject_cast<ItemWindow *>(window));
        categories = comboEntries(controlOf<QComboBox>(window, u"categoryCombo"_s));
    }));
    // The new category comes last, after the two written in init, in the order of the file.
    QCOMPARE(categories, QStringList({ u"硬盘"_s, u"CPU"_s, u"声卡"_s }));

    QTest::mousePress(link(u"rebuildSheetLink"_s), Qt::LeftButton);
    // Only the rebuild adds the saved category's one row to the sheet.
    QCOMPARE(sheetRows(), rows + 1);
}

QTEST_MAIN(TestCatalogueOpeners)
#include "tst_catalogue_openers.moc"
