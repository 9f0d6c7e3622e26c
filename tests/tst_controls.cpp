/*
 * Widget tests for the link, transparent label and picture button controls, and for the font
 * substitutions, each run against a fresh 200 by 100 window that init creates and cleanup
 * destroys, so the controls parented to it are deleted with it. Appearance is judged by grabbing a
 * widget into an RGB32 image, then either counting coloured text pixels or comparing the image
 * with the picture file itself. Accessibility is judged through the interface that Qt's
 * accessibility layer returns for the widget. Hover is driven with QTest mouse moves and awaited
 * with QTRY_VERIFY, because underMouse changes only once the enter or leave event has been
 * processed.
 */
#include <QTest>

#include <memory>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPalette>
#include <QRawFont>
#include <QSignalSpy>
#include <QWidget>

#include "font_substitutes.h"
#include "picture_button.h"
#include "text_link.h"
#include "transparent_label.h"

namespace {

// The colour a link shows where no text is drawn; the first link test checks the link's top-left
// pixel against it.
const QRgb panelGrey = qRgb(0xEC, 0xEC, 0xEC);

// The text pixels of a link, by the colour they lean to: navy and red both blend into the grey at the
// edges of the characters, navy keeping blue above red, red keeping red above green.
struct TextPixels
{
    int navy = 0;
    int red = 0;
};

// A pixel counts as navy when its blue exceeds its red by more than 40, and as red when its red
// exceeds its green by more than 40. Plain grey has equal channels and counts as neither, while
// one pixel may count in both tallies.
TextPixels textPixels(const QImage &image)
{
    TextPixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            pixels.navy += qBlue(c) > qRed(c) + 40 ? 1 : 0;
            pixels.red += qRed(c) > qGreen(c) + 40 ? 1 : 0;
        }
    }
    return pixels;
}

QImage shown(QWidget *widget)
{
    // Converting to RGB32 lets a grabbed image compare equal, pixel for pixel, with a picture file
    // converted in the same way.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage pictureFile(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// the name an assistive tool reads, and its role
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    // Returns a marker text when there is no interface, so a comparison fails showing a readable
    // value instead of dereferencing null.
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

class tst_Controls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkTurnsRedOnlyWhileTheMouseIsOver();
    void linkRaisesMouseDownOnLeftPress_data();
    void linkRaisesMouseDownOnLeftPress();
    void linkReadsAsALinkNamedByItsText();
    void transparentLabelShowsWhatLiesBeneath();
    void transparentLabelNameFollowsItsText();
    void pictureButtonShowsPictureOfItsState();
    void pictureButtonForgetsHoverWhenHidden();
    void formFontsHaveChineseCharacters_data();
    void formFontsHaveChineseCharacters();

private:
    PictureButton *showPictureButton(const QString &normalPicture, const QString &hoverPicture);

    // Owns the test window; every control is created with it as parent, so resetting it deletes
    // them all between tests.
    std::unique_ptr<QWidget> m_window;
};

void tst_Controls::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 100);
}

void tst_Controls::cleanup()
{
    m_window.reset();
}

PictureButton *tst_Controls::showPictureButton(const QString &normalPicture, const QString &hoverPicture)
{
    auto *button = new PictureButton(m_window.get());
    // Placed at x 100 and y 9, so a local point of 7, 7 inside the button is 107, 16 in the
    // window, the figures the enter event in the hiding test uses.
    button->setGeometry(100, 9, 15, 15);
    button->setNormalPicture(normalPicture);
    button->setHoverPicture(hoverPicture);
    m_window->show();
    // Returns null when the window is never exposed, which each caller turns into a failed
    // QVERIFY.
    return QTest::qWaitForWindowExposed(m_window.get()) ? button : nullptr;
}

void tst_Controls::linkTurnsRedOnlyWhileTheMouseIsOver()
{
    auto *link = new TextLink(m_window.get());
    link->setGeometry(10, 10, 70, 16);
    link->setText(QStringLiteral("配置列表"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Checked before any hover, so the hand cursor is the link's own setting and not a hover
    // effect.
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    // The top-left corner lies above the text and must show the panel grey.
    QCOMPARE(shown(link).pixel(0, 0), panelGrey);
    TextPixels text = textPixels(shown(link));
    // More than 20 navy pixels and no red ones: the idle link is drawn in navy.
    QVERIFY(text.navy > 20);
    QCOMPARE(text.red, 0);

    QTest::mouseMove(link, QPoint(20, 8));
    // The move arrives as events, so this polls until the enter has been processed before the link
    // is grabbed.
    QTRY_VERIFY(link->underMouse());
    text = textPixels(shown(link));
    QVERIFY(text.red > 20);
    QCOMPARE(text.navy, 0);

    // used: pressed and released, then left; no visited colour
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 8));
    // The point 150, 80 in the window lies outside the link, which covers x 10 to 79 and y 10 to
    // 25.
    QTest::mouseMove(m_window.get(), QPoint(150, 80));
    QTRY_VERIFY(!link->underMouse());
    text = textPixels(shown(link));
    // Navy again after the click, so a used link gets no visited colour.
    QVERIFY(text.navy > 20);
    QCOMPARE(text.red, 0);
}

void tst_Controls::linkRaisesMouseDownOnLeftPress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("raised");

    QTest::newRow("left button") << Qt::LeftButton << true;
    QTest::newRow("right button") << Qt::RightButton << false;
    QTest::newRow("middle button") << Qt::MiddleButton << false;
}

void tst_Controls::linkRaisesMouseDownOnLeftPress()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, raised);

    auto *link = new TextLink(m_window.get());
    link->setGeometry(10, 10, 70, 16);
    link->setText(QStringLiteral("保存配置"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy mouseDown(link, &TextLink::mouseDown);

    QTest::mousePress(link, button, {}, QPoint(12, 5));
    QCOMPARE(mouseDown.count(), raised ? 1 : 0); // before the button comes up
    if (raised) {
        // The signal carries the press position in the link's own coordinates, 12 and 5, as its
        // first two arguments.
        QCOMPARE(mouseDown.at(0).at(0).toInt(), 12);
        QCOMPARE(mouseDown.at(0).at(1).toInt(), 5);
    }
    QTest::mouseRelease(link, button, {}, QPoint(12, 5));
    // The release must not raise the signal again, so the count stays where the press left it.
    QCOMPARE(mouseDown.count(), raised ? 1 : 0);
}

void tst_Controls::linkReadsAsALinkNamedByItsText()
{
    auto *link = new TextLink(m_window.get());
    link->setText(QStringLiteral("硬件分类"));
    // Queried right after setText, without showing the window: the name must follow the text at
    // once.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(link);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Link);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("硬件分类"));

    link->setText(QStringLiteral("硬件信息"));
    QCOMPARE(accessibleName(link), QStringLiteral("硬件信息"));
    // An explicit accessible name overrides the text from then on.
    link->setAccessibleName(QStringLiteral("打开硬件信息"));
    QCOMPARE(accessibleName(link), QStringLiteral("打开硬件信息"));
}

void tst_Controls::transparentLabelShowsWhatLiesBeneath()
{
    QPalette beneath = m_window->palette();
    beneath.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    m_window->setPalette(beneath);
    // Auto-fill makes the window paint its dark blue palette colour, which a transparent label
    // must let through.
    m_window->setAutoFillBackground(true);
    auto *label = new TransparentLabel(m_window.get());
    label->setGeometry(10, 10, 120, 16);
    label->setText(QStringLiteral("总金额："));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    const QImage image = shown(m_window.get());
    QCOMPARE(image.pixel(125, 12), qRgb(0x12, 0x34, 0x56)); // inside the label, beside its text
    QVERIFY(!label->wordWrap());
    // The defaults the label must have: a single line, left aligned and vertically centred.
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void tst_Controls::transparentLabelNameFollowsItsText()
{
    auto *label = new TransparentLabel(m_window.get());
    label->setText(QStringLiteral("0.00 元"));
    QCOMPARE(accessibleName(label), QStringLiteral("0.00 元"));
    label->setText(QStringLiteral("12.50 元"));
    QCOMPARE(accessibleName(label), QStringLiteral("12.50 元"));
}

void tst_Controls::pictureButtonShowsPictureOfItsState()
{
    PictureButton *button =
        showPictureButton(QStringLiteral(":/pictures/close.jpg"), QStringLiteral(":/pictures/close_hover.jpg"));
    QVERIFY(button);
    const QImage normal = pictureFile(QStringLiteral(":/pictures/close.jpg"));
    const QImage hover = pictureFile(QStringLiteral(":/pictures/close_hover.jpg"));
    // The two pictures must differ, or the comparisons below could not tell the states apart.
    QVERIFY(normal != hover);
    QSignalSpy clicked(button, &PictureButton::clicked);

    // QImage equality needs equal sizes, so the 15 by 15 grab matches only if the picture file has
    // the same size and is drawn unchanged.
    QCOMPARE(shown(button), normal);

    button->setDown(true); // pressed, the mouse elsewhere
    QCOMPARE(shown(button), hover);
    button->setDown(false);
    QCOMPARE(shown(button), normal);

    QTest::mouseMove(button, QPoint(7, 7));
    QTRY_VERIFY(button->underMouse());
    QCOMPARE(shown(button), hover);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(7, 7));
    // Pressing while hovered keeps the hover picture; no separate pressed picture is shown.
    QCOMPARE(shown(button), hover);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(7, 7));
    // One press and release inside the button emits clicked exactly once.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(shown(button), hover);

    // The point 10, 80 lies outside the button, which covers x 100 to 114 and y 9 to 23, so the
    // leave restores the normal picture.
    QTest::mouseMove(m_window.get(), QPoint(10, 80));
    QTRY_VERIFY(!button->underMouse());
    QCOMPARE(shown(button), normal);
}

void tst_Controls::pictureButtonForgetsHoverWhenHidden()
{
    PictureButton *button = showPictureButton(QStringLiteral(":/pictures/minimise.jpg"),
                                              QStringLiteral(":/pictures/minimise_hover.jpg"));
    QVERIFY(button);
    // A synthetic enter, sent straight to the button, sets hover without moving the real cursor.
    QEnterEvent enter(QPointF(7, 7), QPointF(107, 16), QPointF(107, 16));
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(shown(button), pictureFile(QStringLiteral(":/pictures/minimise_hover.jpg")));

    // the minimise button hides its window while the mouse is on it
    m_window->hide();
    // No leave event is delivered before showing again, so the normal picture appears only if the
    // button dropped hover while it was hidden.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(shown(button), pictureFile(QStringLiteral(":/pictures/minimise.jpg")));
}

void tst_Controls::formFontsHaveChineseCharacters_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("chineseFace"); // a Chinese face, not one that borrows the characters

    QTest::newRow("黑体") << QStringLiteral("黑体") << true;
    QTest::newRow("宋体") << QStringLiteral("宋体") << true;
    // Arial only has to resolve to an installed family able to draw the text; it need not list
    // Simplified Chinese itself.
    QTest::newRow("Arial") << QStringLiteral("Arial") << false;
}

void tst_Controls::formFontsHaveChineseCharacters()
{
    QFETCH(QString, family);
    QFETCH(bool, chineseFace);

    RegisterFontSubstitutions();
    RegisterFontSubstitutions(); // a second call changes nothing
    QFont font(family);
    font.setPixelSize(14);
    // QFontInfo gives the family actually matched after substitution, and that family must be an
    // installed one.
    const QString face = QFontInfo(font).family();
    QVERIFY2(QFontDatabase::hasFamily(face), qPrintable(face));
    if (chineseFace)
        QVERIFY2(QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese), qPrintable(face));
    // The raw font for the Simplified Chinese writing system may be a fallback face, and it must
    // support every character of the sample text.
    const QRawFont chinese = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    for (const QChar c : QStringLiteral("澄岭电脑装机单元"))
        QVERIFY2(chinese.supportsCharacter(c), qPrintable(chinese.familyName()));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
