// The About window as the clerk meets it: opened modally through LoadWindowModal, looked at, closed.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "about_window.h"
#include "message_box_catcher.h"
#include "modal_window.h"
#include "picture_button.h"
#include "window_checks.h"
#include "window_platform.h"

// Checks the About window's labels one by one through a data table, and its look and opening
// through a real modal run.
class TestAboutWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsItsTextsInTheirPlaces_data();
    void showsItsTextsInTheirPlaces();
    void opensAsASecondaryWindowClosedOnlyByItsClosePicture();

private:
    // Runs the window modally; while it is open, does what the clerk does, then lets the window close.
    template<typename Action>
    void whileOpen(Action action)
    {
        // Stays false when no AboutWindow comes up, so the test fails rather than passing without
        // having looked.
        bool acted = false;
        // Made before the window opens: its timer must already run when the modal event loop
        // starts, since nothing else answers the window.
        MessageBoxCatcher modals;
        modals.answer<AboutWindow>([&](AboutWindow *window) {
            action(window);
            acted = true;
            // a failed check must not leave the test waiting on an open window
            if (window->isVisible())
                CloseWindow(window);
        });
        // Runs the window in its own event loop and comes back after the answer closes it.
        LoadWindowModal<AboutWindow>();
        QVERIFY(acted);
    }
};

void TestAboutWindow::showsItsTextsInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family"); // empty: the platform's default font
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("colour");
    // An int, compared with the label's alignment flags cast to int.
    QTest::addColumn<int>("alignment");

    const QString black = QStringLiteral("#000000");
    // The alignment most rows expect: left and vertically centred.
    const int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const QString heiti = QStringLiteral("黑体");
    QTest::newRow("title on the title strip, white")
        << "titleCaption" << QRect(40, 8, 96, 16) << QStringLiteral("关于我们") << heiti << 14 << true
        << QStringLiteral("#ffffff") << leftMiddle;
    QTest::newRow("heading in large bold")
        << "headingCaption" << QRect(72, 48, 224, 40) << QStringLiteral("澄岭电脑科技 - 装机单") << heiti << 19
        << true << black << leftMiddle;
    // Leading spaces and the CR LF are part of the label's text and are compared as they stand.
    QTest::newRow("note's first line: indented, ends in CR LF, top-aligned")
        << "noteLine1Caption" << QRect(32, 96, 312, 16)
        << QStringLiteral("     制作该软件原本是为自己使用，现分享给大家，希望\r\n") << QStringLiteral("宋体") << 12
        << false << black << int(Qt::AlignLeft | Qt::AlignTop);
    // With an empty family the pixels column is not used: the look is checked against the
    // application's own font family and pixel size.
    QTest::newRow("note's second line")
        << "noteLine2Caption" << QRect(33, 121, 312, 16) << QStringLiteral("大家提一些建议，我们会加以改进。")
        << QString() << 0 << false << black << leftMiddle;
    QTest::newRow("contact line")
        << "contactCaption" << QRect(32, 176, 312, 24) << QStringLiteral("联系我们：QQ：10000 邮箱：shop@example.com")
        << QString() << 0 << false << black << leftMiddle;
    QTest::newRow("offer of services")
        << "servicesCaption" << QRect(72, 208, 248, 32) << QStringLiteral("同时我们也接受软件订制，网站建设等服务。")
        << QString() << 0 << false << black << leftMiddle;
}

void TestAboutWindow::showsItsTextsInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, colour);
    QFETCH(int, alignment);

    // Built directly, not opened modally: checking a label's geometry, text and font needs no
    // event loop.
    AboutWindow window;
    verifyControl(&window, name, place, text);
    if (!family.isEmpty())
        verifyLook(&window, name, family, pixels, bold, colour);
    else
        verifyLook(&window, name, QApplication::font().family(), QApplication::font().pixelSize(), bold, colour);
    // Alignment is checked separately because verifyControl and verifyLook take no alignment.
    QCOMPARE(int(window.findChild<QLabel *>(name)->alignment()), alignment);
}

void TestAboutWindow::opensAsASecondaryWindowClosedOnlyByItsClosePicture()
{
    // twice: every opening makes the window anew, in the same place with the same texts
    for (int opening = 0; opening < 2; ++opening) {
        // Each opening goes through whileOpen, so every pass makes, checks and closes a new
        // window.
        whileOpen([](AboutWindow *window) {
            // An empty mask means the window is not cut to a shape.
            QVERIFY(window->mask().isEmpty()); // a plain rectangle
            // The background is held as encoded picture bytes; decoding them gives its pixel size.
            QCOMPARE(QImage::fromData(GetWindowBackgroundPicture(window)).size(), QSize(380, 250));
            const auto *logo = window->findChild<QLabel *>(QStringLiteral("logoPicture"));
            QCOMPARE(logo->geometry(), QRect(10, 5, 25, 20));
            QCOMPARE(logo->frameShape(), QFrame::NoFrame);
            QCOMPARE(logo->pixmap().size(), QSize(25, 20));
            const auto *closeButton = window->findChild<PictureButton *>(QStringLiteral("closeButton"));
            QCOMPARE(closeButton->geometry(), QRect(355, 9, 15, 15));
            QCOMPARE(closeButton->normalPicture(), QStringLiteral(":/pictures/close.jpg"));
            QCOMPARE(closeButton->hoverPicture(), QStringLiteral(":/pictures/close_hover.jpg"));

            // its title is the empty text, and the mouse keeps the default cursor over its close picture
            verifySecondaryWindow(window, QString(), Qt::ArrowCursor);
        });
    }
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
