// The tray on a real display with an XEmbed tray host, clicked as the clerk clicks (xdotool): the window's
// pictures hide it into the tray, a left click on the tray icon brings it back, and it stays back; a right
// click pops up the tray menu once, whose "关于" opens the About window; while a modal window is open, every
// right click, the first and a quick second one, pops up the menu with only "退出" enabled. Then the real
// program, run from a program directory of its own: closing the About window while the main window is hidden leaves it
// running in the tray, and "退出", chosen while the About window is open, ends it with exit code 0; a
// second start puts its window, or the catalogue or About window that blocks it, above another program's
// window and gives it the focus, as the X server stacks and focuses them (the display runs no window
// manager).

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "about_window.h"
#include "application_setup.h"
#include "main_window_fixture.h"
#include "picture_button.h"
#include "sheet_grid.h"
#include "tray_icon.h"
#include "window_state.h"
#include "x_input.h"
#include "x_windows.h"

namespace {

constexpr int timeout = 10000;

// The windows of another process that the display shows, with their places on the screen.
QList<QRect> shownWindows(qint64 pid)
{
    QList<QRect> windows;
    for (const ShownWindow &window : shownWindowsOf(pid))
        windows << window.geometry;
    return windows;
}

// Whether another process shows a pop-up menu: a window besides its icon and the windows of the given
// sizes, and no tooltip, which may come and go over the icon at any time.
bool shownMenu(qint64 pid, const QList<QSize> &others)
{
    for (const ShownWindow &window : shownWindowsOf(pid)) {
        const QSize size = window.geometry.size();
        if (!window.isTooltip && (size.width() > 64 || size.height() > 64) && !others.contains(size))
            return true;
    }
    return false;
}

std::optional<ShownWindow> shownWindowOfSize(qint64 pid, QSize size)
{
    for (const ShownWindow &window : shownWindowsOf(pid)) {
        if (window.geometry.size() == size)
            return window;
    }
    return std::nullopt;
}

// A tray icon is the one small window a tray host embeds.
std::optional<QRect> shownTrayIcon(qint64 pid)
{
    for (const QRect &window : shownWindows(pid)) {
        if (window.width() <= 64 && window.height() <= 64)
            return window;
    }
    return std::nullopt;
}

// What the screen shows where the widget is.
QImage shownOnScreen(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

const QSize mainWindowSize(758, 550);
const QSize aboutWindowSize(380, 250);
const QSize categoryWindowSize(380, 250);

// The program's window that is open over its main window when it is started a second time.
enum class OpenWindow { None, About, Categories };

// A program directory of its own with a copy of the program and a small catalogue; the program's path.
QString placeProgram(const QTemporaryDir &programDirectory)
{
    const QDir directory(programDirectory.path());
    const QString program = directory.filePath(QStringLiteral("voruze"));
    if (!QFile::copy(QStringLiteral(VORUZE_EXECUTABLE), program)
        || !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot place the program in %s", qPrintable(directory.path()));
    QFile categories(directory.filePath(QStringLiteral("fenlei.ini")));
    if (!categories.open(QIODevice::WriteOnly) || categories.write("[CPU]\r\n") != 7)
        qFatal("cannot write the catalogue in %s", qPrintable(directory.path()));
    return program;
}

// Starts the program, its output going to the test's; its process id, 0 when it did not start.
qint64 startProgram(QProcess &process, const QString &program)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    return process.waitForStarted() ? process.processId() : 0;
}

// Chooses from the tray menu of the program's icon, by keys: the first enabled item takes one Down,
// each further one Down more.
void chooseFromTheTrayMenu(qint64 pid, int items)
{
    // On a heavily loaded machine, a right click on an icon that the tray host has just embedded now and
    // then brings up no menu, however long one waits, though the icon has not moved: a click that has
    // brought none within the time is given once more, and once more again.
    bool shown = false;
    for (int click = 0; click < 3 && !shown; ++click) {
        if (click > 0)
            qInfo("the tray menu did not come up: right click %d on the icon", click + 1);
        std::optional<QRect> icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = shownTrayIcon(pid)).has_value(), timeout);
        clickAt(icon->center(), 3);
        shown = QTest::qWaitFor([pid] { return shownMenu(pid, { mainWindowSize, aboutWindowSize }); }, timeout);
    }
    QVERIFY(shown);
    pressKeys(QStringList(items, QStringLiteral("Down")) << QStringLiteral("Return"));
}

} // namespace

class TestTrayDisplay final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void picturesHideAndTrayIconBringsBack();
    void rightClickPopsUpTheMenuOnce();
    void aboutOpensFromTheMenuOverTheHiddenWindow();
    void menuAnswersEveryClickDuringAModalWindow_data();
    void menuAnswersEveryClickDuringAModalWindow();
    void theProgramRunsInTheTrayUntilExit();
    void secondStartBringsTheRunningProgramForward();
    void secondStartPutsTheRightWindowInFront_data();
    void secondStartPutsTheRightWindowInFront();

private:
    QSystemTrayIcon *trayIcon() const { return GetTrayIcon(m_window); }
    void clickTrayIcon(int button);
    void hideIntoTheTray();

    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

void TestTrayDisplay::initTestCase()
{
    // the tray host may still be taking up its place: on a loaded machine that takes a while
    QTRY_VERIFY_WITH_TIMEOUT(IsSystemTrayAvailable(), 60000);
    m_fixture = std::make_unique<MainWindowFixture>();
    m_fixture->startShown();
    m_window = m_fixture->window.get();
}

void TestTrayDisplay::clickTrayIcon(int button)
{
    // the tray host embeds and shows the icon some time after it has been shown
    std::optional<QRect> icon;
    QTRY_VERIFY_WITH_TIMEOUT((icon = shownTrayIcon(QCoreApplication::applicationPid())).has_value(), timeout);
    clickAt(icon->center(), button);
}

void TestTrayDisplay::hideIntoTheTray()
{
    if (!m_window->isVisible())
        return;
    clickOn(m_fixture->control(QStringLiteral("minimiseButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), timeout);
}

void TestTrayDisplay::picturesHideAndTrayIconBringsBack()
{
    auto *grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    // The first restore is where X11 used to hide the window again, so a restore counts only once it
    // has lasted a moment.
    for (const QString &picture : { QStringLiteral("minimiseButton"), QStringLiteral("closeButton"),
                                    QStringLiteral("minimiseButton") }) {
        const auto *button = m_fixture->control<PictureButton>(picture);
        clickOn(button);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), timeout);
        QCOMPARE(GetWindowState(m_window), WindowState::Minimised);
        QVERIFY(trayIcon()->isVisible());

        clickTrayIcon(1);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible() && m_window->windowHandle()->isExposed(), timeout);
        QTest::qWait(300);
        QVERIFY2(m_window->isVisible(), qPrintable(picture));
        QCOMPARE(GetWindowState(m_window), WindowState::Normal);
        QCOMPARE(m_window->pos(), QPoint(50, 50));
        QCOMPARE(grid->columnWidth(1), 180);
        // the mouse left the picture with the window: it is back unlit
        const QImage normal = QImage(button->normalPicture()).convertToFormat(QImage::Format_RGB32);
        QTRY_COMPARE_WITH_TIMEOUT(shownOnScreen(button), normal, timeout);
    }
    QCOMPARE(m_window->findChildren<QSystemTrayIcon *>().size(), 1);
}

void TestTrayDisplay::rightClickPopsUpTheMenuOnce()
{
    auto *menu = m_fixture->control<QMenu>(QStringLiteral("trayMenu"));
    QSignalSpy shown(menu, &QMenu::aboutToShow);

    clickTrayIcon(3);

    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), timeout);
    QTest::qWait(300);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("关于"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("退出"));
    QVERIFY(m_window->isVisible());
    pressKeys({ QStringLiteral("Escape") });
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), timeout);
}

void TestTrayDisplay::aboutOpensFromTheMenuOverTheHiddenWindow()
{
    hideIntoTheTray();
    bool seen = false;
    // the About window runs modally inside the menu's choice: look at it and close it from in there
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget());
        if (!about || seen || !about->windowHandle() || !about->windowHandle()->isExposed())
            return;
        seen = true;
        QCOMPARE(about->pos(), QPoint(50, 50));
        QVERIFY(!m_window->isVisible());
        clickOn(about->findChild<PictureButton *>(QStringLiteral("closeButton")));
    });
    poll.start(50);

    clickTrayIcon(3);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->control<QMenu>(QStringLiteral("trayMenu"))->isVisible(), timeout);
    pressKeys({ QStringLiteral("Down"), QStringLiteral("Return") });

    QTRY_VERIFY_WITH_TIMEOUT(seen && !QApplication::activeModalWidget(), timeout);
    QVERIFY(!m_window->isVisible());
    QVERIFY(trayIcon()->isVisible());
}

void TestTrayDisplay::menuAnswersEveryClickDuringAModalWindow_data()
{
    QTest::addColumn<bool>("catalogueWindow");
    QTest::newRow("About window") << false;
    QTest::newRow("category window") << true;
}

void TestTrayDisplay::menuAnswersEveryClickDuringAModalWindow()
{
    QFETCH(bool, catalogueWindow);
    hideIntoTheTray();
    auto *menu = m_fixture->control<QMenu>(QStringLiteral("trayMenu"));
    const auto *about = m_fixture->control<QAction>(QStringLiteral("aboutMenuItem"));
    const auto *exit = m_fixture->control<QAction>(QStringLiteral("exitMenuItem"));
    std::optional<QRect> icon;
    QTRY_VERIFY_WITH_TIMEOUT((icon = shownTrayIcon(QCoreApplication::applicationPid())).has_value(), timeout);
    // however slowly the machine runs, the second click at the icon comes within the double-click time
    QStyleHints *hints = QGuiApplication::styleHints();
    const int doubleClickInterval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(60000);

    // from the moment the modal window is on the screen, every right click on the icon pops up the menu
    QList<std::array<bool, 3>> shownAboutExit;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        watch.stop();
        for (int click = 0; click < 2; ++click) {
            clickAt(icon->center(), 3);
            const bool shown = QTest::qWaitFor([menu] { return menu->isVisible(); }, timeout);
            shownAboutExit.append({ shown, about->isEnabled(), exit->isEnabled() });
            if (shown) {
                pressKeys({ QStringLiteral("Escape") });
                (void)QTest::qWaitFor([menu] { return !menu->isVisible(); }, timeout);
            }
        }
        modal->reject();
    });
    watch.start();
    if (catalogueWindow)
        m_window->OnCategoriesLinkMouseDown();
    else
        m_window->OnAboutMenuItemChosen();
    hints->setMouseDoubleClickInterval(doubleClickInterval);
    const QList<std::array<bool, 3>> onlyExitTwice(2, { true, false, true });
    QCOMPARE(shownAboutExit, onlyExitTwice);
}

void TestTrayDisplay::theProgramRunsInTheTrayUntilExit()
{
    // the in-process window and its icon leave the tray to the program
    m_fixture.reset();

    QTemporaryDir programDirectory;
    const QString program = placeProgram(programDirectory);

    QProcess voruze;
    const qint64 pid = startProgram(voruze, program);
    QVERIFY(pid);
    auto mainWindow = [pid] { return shownWindowOfSize(pid, mainWindowSize); };
    auto aboutWindow = [pid] { return shownWindowOfSize(pid, aboutWindowSize); };
    auto chooseFromTrayMenu = [pid](int items) { chooseFromTheTrayMenu(pid, items); };

    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().has_value(), 30000);
    QCOMPARE(mainWindow()->geometry.topLeft(), QPoint(50, 50));

    // the close picture hides the window into the tray; "关于" opens the About window alone
    clickAt(QPoint(50 + 730 + 7, 50 + 9 + 7));
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().has_value(), timeout);
    chooseFromTrayMenu(1);
    QTRY_VERIFY_WITH_TIMEOUT(aboutWindow().has_value(), timeout);
    QCOMPARE(aboutWindow()->geometry.topLeft(), QPoint(50, 50));
    QVERIFY(!mainWindow().has_value());

    // closing it, the last window shown, leaves the program running in the tray
    clickAt(QPoint(50 + 355 + 7, 50 + 9 + 7));
    QTRY_VERIFY_WITH_TIMEOUT(!aboutWindow().has_value(), timeout);
    QVERIFY(!voruze.waitForFinished(1000));
    QVERIFY(shownTrayIcon(pid).has_value());

    // while the About window is open, "关于" is not offered: the first item to choose is "退出"
    chooseFromTrayMenu(1);
    QTRY_VERIFY_WITH_TIMEOUT(aboutWindow().has_value(), timeout);
    chooseFromTrayMenu(1);
    QVERIFY(voruze.waitForFinished(timeout));
    QCOMPARE(voruze.exitStatus(), QProcess::NormalExit);
    QCOMPARE(voruze.exitCode(), 0);
}

// Two starts of one program directory give one program: the second brings the first's window out of the
// tray and ends. A program of the directory that died leaves its lock and socket behind, and the next
// start takes them over.
void TestTrayDisplay::secondStartBringsTheRunningProgramForward()
{
    QTemporaryDir programDirectory;
    const QString program = placeProgram(programDirectory);

    QProcess dead;
    const qint64 deadPid = startProgram(dead, program);
    QVERIFY(deadPid);
    QTRY_VERIFY_WITH_TIMEOUT(shownWindowOfSize(deadPid, mainWindowSize).has_value(), 30000);
    dead.kill();
    QVERIFY(dead.waitForFinished(timeout));

    QProcess voruze;
    const qint64 pid = startProgram(voruze, program);
    QVERIFY(pid);
    auto mainWindow = [pid] { return shownWindowOfSize(pid, mainWindowSize); };
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().has_value(), 30000);

    // into the tray with the close picture
    clickAt(QPoint(50 + 730 + 7, 50 + 9 + 7));
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().has_value(), timeout);

    QProcess second;
    QVERIFY(startProgram(second, program));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().has_value(), timeout);
    QCOMPARE(mainWindow()->geometry.topLeft(), QPoint(50, 50));
    QCOMPARE(shownWindows(pid).size(), 2); // the window and its tray icon

    chooseFromTheTrayMenu(pid, 2);
    QVERIFY(voruze.waitForFinished(timeout));
    QCOMPARE(voruze.exitCode(), 0);
}

void TestTrayDisplay::secondStartPutsTheRightWindowInFront_data()
{
    QTest::addColumn<bool>("inTheTray");
    QTest::addColumn<OpenWindow>("open");
    QTest::newRow("window under another program's") << false << OpenWindow::None;
    QTest::newRow("About window open, under another program's") << false << OpenWindow::About;
    QTest::newRow("category window open, under another program's") << false << OpenWindow::Categories;
    QTest::newRow("About window open, window in the tray") << true << OpenWindow::About;
}

// A second start puts the program's window above the windows of other programs, with the keyboard's
// focus; a catalogue window or the About window that blocks the main window stays above it, with the focus.
void TestTrayDisplay::secondStartPutsTheRightWindowInFront()
{
    QFETCH(bool, inTheTray);
    QFETCH(OpenWindow, open);
    QTemporaryDir programDirectory;
    const QString program = placeProgram(programDirectory);
    QProcess voruze;
    const qint64 pid = startProgram(voruze, program);
    QVERIFY(pid);
    auto mainWindow = [pid] { return shownWindowOfSize(pid, mainWindowSize); };
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().has_value(), 30000);

    // the About window opens from the tray menu, whose icon comes with the first hiding into the tray
    if (inTheTray || open == OpenWindow::About) {
        clickAt(QPoint(50 + 730 + 7, 50 + 9 + 7));
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().has_value(), timeout);
    }
    if (!inTheTray && open == OpenWindow::About) {
        std::optional<QRect> icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = shownTrayIcon(pid)).has_value(), timeout);
        clickAt(icon->center());
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow().has_value(), timeout);
    }
    if (open == OpenWindow::About)
        chooseFromTheTrayMenu(pid, 1);
    if (open == OpenWindow::Categories)
        clickAt(QPoint(50 + 580 + 20, 50 + 320 + 8)); // the link "硬件分类"
    std::optional<ShownWindow> opened;
    if (open != OpenWindow::None) {
        QTRY_VERIFY_WITH_TIMEOUT((opened = shownWindowOfSize(pid, categoryWindowSize)).has_value(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(hasFocus(opened->id), timeout);
    }

    // another program's window over all of them, with the focus
    QWidget other;
    other.setGeometry(0, 0, 1000, 800);
    other.show();
    other.raise();
    other.activateWindow();
    const auto otherId = quint32(other.winId());
    QTRY_VERIFY_WITH_TIMEOUT(hasFocus(otherId), timeout);
    QVERIFY(inTheTray || isStackedAbove(otherId, mainWindow()->id));
    QVERIFY(!opened || isStackedAbove(otherId, opened->id));

    QProcess second;
    QVERIFY(startProgram(second, program));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);

    // what is not as it should be, if anything
    auto notInFront = [&]() -> QString {
        const std::optional<ShownWindow> window = mainWindow();
        if (!window)
            return QStringLiteral("the main window is not shown");
        if (!isStackedAbove(window->id, otherId))
            return QStringLiteral("the main window is under the other program's");
        if (opened && !isStackedAbove(opened->id, window->id))
            return QStringLiteral("the open window is under the main window");
        if (!hasFocus(opened ? opened->id : window->id))
            return QStringLiteral("the focus is elsewhere");
        return {};
    };
    QTRY_COMPARE_WITH_TIMEOUT(notInFront(), QString(), timeout);
    // and it stays so once the program has handled what followed
    QTest::qWait(300);
    QCOMPARE(notInFront(), QString());

    voruze.kill();
    QVERIFY(voruze.waitForFinished(timeout));
}

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    TestTrayDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_display.moc"
