// The main window's tray and window state: both picture buttons, a minimise from the window system and a
// close request hide the window into the tray with one icon; a tray event brings it back, or pops up the
// tray menu for code 3; every size-changed event lays the sheet's columns out again. Where the desktop has
// no tray, a minimise keeps the window in the taskbar, and the close picture and a close request end the
// program.
//
// The offscreen platform has no tray: the tray cases stand one in (OverrideSystemTrayAvailable), and the
// tray icon is then driven through its own activation signal, as a tray host drives it.

#include <array>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "about_window.h"
#include "main_window_fixture.h"
#include "message_box_catcher.h"
#include "modal_window.h"
#include "picture_button.h"
#include "sheet_grid.h"
#include "tray_icon.h"
#include "window_state.h"

namespace {

const QList<int> laidOutColumns = { 67, 180, 67, 67, 67 };

enum class Minimise { MinimiseButton, CloseButton, WindowSystem, CloseRequest };

} // namespace

class TestTrayWindowState final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstDisplayLaysOutTheColumns();
    void minimiseHidesIntoTheTray_data();
    void minimiseHidesIntoTheTray();
    void anyCodeButThreeBringsTheWindowBack_data();
    void anyCodeButThreeBringsTheWindowBack();
    void codeThreePopsUpTheMenuAndChangesNothingElse_data();
    void codeThreePopsUpTheMenuAndChangesNothingElse();
    void tenCyclesLeaveOneTrayIcon();
    void aboutWindowLeavesTheHiddenWindowHidden();
    void menuDuringAModalWindowOffersOnlyExit_data();
    void menuDuringAModalWindowOffersOnlyExit();
    void exitEndsTheProgramAlsoDuringAModalWindow();
    void withoutTrayMinimiseStaysInTheTaskbar();
    void withoutTrayCloseEndsTheProgram_data();
    void withoutTrayCloseEndsTheProgram();

private:

    void minimise(Minimise how);
    // Sets the columns to widths that no layout gives, so that a check sees them laid out again.
    void scrambleColumns();
    QList<int> columnWidths() const;
    QSystemTrayIcon *trayIcon() const { return GetTrayIcon(m_window); }
    int trayIconCount() const { return int(m_window->findChildren<QSystemTrayIcon *>().size()); }
    void activateTrayIcon(QSystemTrayIcon::ActivationReason reason);
    // Opens the About window from the tray menu; while it is open runs the action, then closes it unless
    // the action did.
    template<typename Action>
    void whileAboutWindowOpen(Action action);

    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

void TestTrayWindowState::init()
{
    OverrideSystemTrayAvailable(true);
    m_fixture = std::make_unique<MainWindowFixture>();
    m_fixture->startShown();
    m_window = m_fixture->window.get();
}

void TestTrayWindowState::cleanup()
{
    m_fixture.reset();
    OverrideSystemTrayAvailable(std::nullopt);
}

void TestTrayWindowState::minimise(Minimise how)
{
    switch (how) {
    case Minimise::MinimiseButton:
        QTest::mouseClick(m_fixture->control<PictureButton>(QStringLiteral("minimiseButton")), Qt::LeftButton);
        break;
    case Minimise::CloseButton:
        QTest::mouseClick(m_fixture->control<PictureButton>(QStringLiteral("closeButton")), Qt::LeftButton);
        break;
    case Minimise::WindowSystem:
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
        break;
    case Minimise::CloseRequest:
        // the request goes to the window, not the widget, as the window system's does (Alt+F4)
        m_window->windowHandle()->close();
        break;
    }
}

void TestTrayWindowState::scrambleColumns()
{
    auto *grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    for (int column = 0; column < laidOutColumns.size(); ++column)
        grid->SetColumnWidth(column, 10 + column);
}

QList<int> TestTrayWindowState::columnWidths() const
{
    const auto *grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    QList<int> widths;
    for (int column = 0; column < grid->columnCount(); ++column)
        widths << grid->columnWidth(column);
    return widths;
}

void TestTrayWindowState::activateTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    QSystemTrayIcon *icon = trayIcon();
    QVERIFY(icon);
    emit icon->activated(reason);
}

template<typename Action>
void TestTrayWindowState::whileAboutWindowOpen(Action action)
{
    bool acted = false;
    MessageBoxCatcher modals;
    modals.answer<AboutWindow>([&](AboutWindow *about) {
        action(about);
        acted = true;
        // a failed check must not leave the test waiting on an open window
        if (about->isVisible())
            about->OnAboutWindowCloseButtonClicked();
    });
    m_fixture->control<QAction>(QStringLiteral("aboutMenuItem"))->trigger();
    QVERIFY(acted);
}

void TestTrayWindowState::firstDisplayLaysOutTheColumns()
{
    // the window opens with the columns it keeps, and without a scroll bar across the sheet
    QCOMPARE(columnWidths(), laidOutColumns);
    QVERIFY(!m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"))->horizontalScrollBar()->isVisible());
}

void TestTrayWindowState::minimiseHidesIntoTheTray_data()
{
    QTest::addColumn<Minimise>("how");
    QTest::newRow("minimise button") << Minimise::MinimiseButton;
    QTest::newRow("close button") << Minimise::CloseButton;
    QTest::newRow("minimise from the window system") << Minimise::WindowSystem;
    QTest::newRow("close request from the window system") << Minimise::CloseRequest;
}

void TestTrayWindowState::minimiseHidesIntoTheTray()
{
    QFETCH(Minimise, how);
    QCOMPARE(trayIconCount(), 0);
    scrambleColumns();

    minimise(how);

    QVERIFY(!m_window->isVisible());
    QCOMPARE(GetWindowState(m_window), WindowState::Minimised);
    QCOMPARE(trayIconCount(), 1);
    QVERIFY(trayIcon()->isVisible());
    QCOMPARE(trayIcon()->toolTip(), QStringLiteral("澄岭电脑装机单"));
    QCOMPARE(trayIcon()->icon().availableSizes(), QList<QSize>{ QSize(48, 48) });
    QCOMPARE(columnWidths(), laidOutColumns);
}

void TestTrayWindowState::anyCodeButThreeBringsTheWindowBack_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("code");
    for (const int code : { TrayEventCode::Unknown, TrayEventCode::Click, TrayEventCode::DoubleClick,
                            TrayEventCode::MiddleClick, 7 }) {
        QTest::addRow("hidden in the tray, code %d", code) << true << code;
        QTest::addRow("shown with tray icon, code %d", code) << false << code;
    }
}

void TestTrayWindowState::anyCodeButThreeBringsTheWindowBack()
{
    QFETCH(bool, hidden);
    QFETCH(int, code);
    minimise(Minimise::MinimiseButton);
    if (!hidden)
        m_window->OnMainWindowTrayEvent(TrayEventCode::Click);
    scrambleColumns();

    m_window->OnMainWindowTrayEvent(code);

    QVERIFY(m_window->isVisible());
    QCOMPARE(GetWindowState(m_window), WindowState::Normal);
    QVERIFY(trayIcon()->isVisible());
    QCOMPARE(trayIconCount(), 1);
    QVERIFY(!m_fixture->control<QMenu>(QStringLiteral("trayMenu"))->isVisible());
    // an event that changes nothing lays out nothing
    const QList<int> expected = hidden ? laidOutColumns : QList<int>{ 10, 11, 12, 13, 14 };
    QCOMPARE(columnWidths(), expected);
}

void TestTrayWindowState::codeThreePopsUpTheMenuAndChangesNothingElse_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("hidden in the tray") << true;
    QTest::newRow("shown with tray icon") << false;
}

void TestTrayWindowState::codeThreePopsUpTheMenuAndChangesNothingElse()
{
    QFETCH(bool, hidden);
    minimise(Minimise::CloseButton);
    if (!hidden)
        activateTrayIcon(QSystemTrayIcon::Trigger);
    const WindowState state = GetWindowState(m_window);
    const auto *menu = m_fixture->control<QMenu>(QStringLiteral("trayMenu"));
    QSignalSpy shown(menu, &QMenu::aboutToShow);

    activateTrayIcon(QSystemTrayIcon::Context);

    QVERIFY(menu->isVisible());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("关于"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("退出"));
    QVERIFY(menu->actions().at(0)->isEnabled());
    QVERIFY(menu->actions().at(1)->isEnabled());
    QCOMPARE(m_window->isVisible(), !hidden);
    QCOMPARE(GetWindowState(m_window), state);
    QCOMPARE(trayIconCount(), 1);
}

void TestTrayWindowState::tenCyclesLeaveOneTrayIcon()
{
    for (int cycle = 0; cycle < 10; ++cycle) {
        minimise(cycle % 2 ? Minimise::MinimiseButton : Minimise::WindowSystem);
        QVERIFY(!m_window->isVisible());
        activateTrayIcon(QSystemTrayIcon::Trigger);
        QVERIFY(m_window->isVisible());
        QCOMPARE(GetWindowState(m_window), WindowState::Normal);
    }
    QCOMPARE(trayIconCount(), 1);
    QVERIFY(trayIcon()->isVisible());
}

void TestTrayWindowState::aboutWindowLeavesTheHiddenWindowHidden()
{
    minimise(Minimise::MinimiseButton);

    whileAboutWindowOpen([this](AboutWindow *about) {
        QVERIFY(about->isVisible());
        QCOMPARE(about->pos(), QPoint(50, 50));
        QVERIFY(!m_window->isVisible());
        about->findChild<PictureButton *>(QStringLiteral("closeButton"))->click();
        QVERIFY(!about->isVisible());
    });

    QVERIFY(!m_window->isVisible());
    QCOMPARE(GetWindowState(m_window), WindowState::Minimised);
    QVERIFY(trayIcon()->isVisible());
}

void TestTrayWindowState::menuDuringAModalWindowOffersOnlyExit_data()
{
    QTest::addColumn<bool>("catalogueWindow");
    QTest::newRow("About window open") << false;
    QTest::newRow("category window open") << true;
}

void TestTrayWindowState::menuDuringAModalWindowOffersOnlyExit()
{
    QFETCH(bool, catalogueWindow);
    auto *menu = m_fixture->control<QMenu>(QStringLiteral("trayMenu"));
    auto *about = m_fixture->control<QAction>(QStringLiteral("aboutMenuItem"));
    const auto *exit = m_fixture->control<QAction>(QStringLiteral("exitMenuItem"));
    minimise(Minimise::MinimiseButton);

    // what the menu offered while the modal window was open
    std::optional<std::array<bool, 3>> shownAboutExit;
    MessageBoxCatcher modals;
    modals.answer<QDialog>([&](QDialog *modal) {
        activateTrayIcon(QSystemTrayIcon::Context);
        shownAboutExit = { menu->isVisible(), about->isEnabled(), exit->isEnabled() };
        menu->close();
        CloseWindow(modal);
    });
    if (catalogueWindow)
        m_window->OnCategoriesLinkMouseDown();
    else
        about->trigger();
    QCOMPARE(shownAboutExit, (std::array<bool, 3>{ true, false, true }));

    activateTrayIcon(QSystemTrayIcon::Context);
    QVERIFY(menu->isVisible());
    QVERIFY(about->isEnabled());
}

void TestTrayWindowState::exitEndsTheProgramAlsoDuringAModalWindow()
{
    minimise(Minimise::MinimiseButton);
    bool aboutWasOpen = false;
    QTimer::singleShot(0, this, [&] {
        whileAboutWindowOpen([&](AboutWindow *) {
            aboutWasOpen = true;
            activateTrayIcon(QSystemTrayIcon::Context);
            m_fixture->control<QAction>(QStringLiteral("exitMenuItem"))->trigger();
        });
    });

    // as in main(): the program runs in the application's event loop, which the exit ends
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(aboutWasOpen);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTrayWindowState::withoutTrayMinimiseStaysInTheTaskbar()
{
    OverrideSystemTrayAvailable(false);
    scrambleColumns();

    minimise(Minimise::MinimiseButton);

    QVERIFY(m_window->isVisible());
    QCOMPARE(GetWindowState(m_window), WindowState::Minimised);
    QCOMPARE(trayIconCount(), 0);
    QCOMPARE(columnWidths(), laidOutColumns);
}

void TestTrayWindowState::withoutTrayCloseEndsTheProgram_data()
{
    QTest::addColumn<Minimise>("how");
    QTest::newRow("close picture") << Minimise::CloseButton;
    QTest::newRow("close request from the window system") << Minimise::CloseRequest;
}

void TestTrayWindowState::withoutTrayCloseEndsTheProgram()
{
    QFETCH(const Minimise, how);
    OverrideSystemTrayAvailable(false);
    QTimer::singleShot(0, this, [this, how] { minimise(how); });

    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(trayIconCount(), 0);
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(TestTrayWindowState)
#include "tst_tray_window_state.moc"
