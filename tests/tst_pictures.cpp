/*
 * Checks the program's bundled pictures straight from the Qt resources. It confirms that each one
 * loads with the expected format and size, and it reads the raw header bytes of the two
 * backgrounds and the icon to pin their stored layout. Pixel checks then confirm the colours of
 * chosen regions: exact values for the lossless bitmaps, and loose thresholds for the JPEG buttons
 * and the icon. The key-colour set encodes which corner pixels of the main background carry
 * #FF00FF, and the test requires that colour nowhere else.
 */
#include <QTest>

#include <algorithm>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QtEndian>

namespace {

QByteArray readResource(const QString &path)
{
    QFile file(path);
    // A path that cannot be opened gives an empty array, so the later size checks fail before any
    // header byte is read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// No bounds check here; callers verify the array's length first.
quint16 le16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QImage picture(const QString &path)
{
    // Converting to RGB32 makes pixel() return opaque 0xFFrrggbb whatever the stored format, so
    // equality with qRgb values holds.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

const QRgb keyColour = qRgb(0xFF, 0x00, 0xFF);

// the pixels of the main window's corners that its outline leaves out
QSet<QPoint> expectedKeyPixels()
{
    QSet<QPoint> pixels;
    // Inserts the pixels first..last of one row, inclusive.
    const auto run = [&pixels](int row, int first, int last) {
        for (int x = first; x <= last; ++x)
            pixels.insert(QPoint(x, row));
    };
    // Top-left corner: 5+3+2+1+1 = 12 pixels. The next line mirrors them at the right edge, where
    // x 757 is the last column of 758. The bottom corners add 1+1+2 = 4 each, giving 32 in all.
    run(0, 0, 4), run(1, 0, 2), run(2, 0, 1), run(3, 0, 0), run(4, 0, 0);
    run(0, 753, 757), run(1, 755, 757), run(2, 756, 757), run(3, 757, 757), run(4, 757, 757);
    run(547, 0, 0), run(548, 0, 0), run(549, 0, 1);
    run(547, 757, 757), run(548, 757, 757), run(549, 756, 757);
    return pixels;
}

QSet<QPoint> pixelsOfColour(const QImage &image, QRgb colour)
{
    QSet<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                pixels.insert(QPoint(x, y));
    return pixels;
}

bool isBluish(QRgb c)
{
    // Blue must beat red by more than 40 and also beat green. For example, 0x14,0x55,0x8D is
    // 20,85,141: 141 > 60 and 141 > 85, so it counts.
    return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c);
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 225 && qGreen(c) > 225 && qBlue(c) > 225;
}

} // namespace

class tst_Pictures : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureLoads_data();
    void everyPictureLoads();
    void backgroundsAre24BitBitmaps_data();
    void backgroundsAre24BitBitmaps();
    void iconHoldsOne48x48ImageOf256Colours();
    void mainBackgroundKeyColourOnlyAtTheCorners();
    void secondaryBackgroundHasNoKeyColour();
    void panelsAreWhite_data();
    void panelsAreWhite();
    void mainBackgroundBlueAroundThePanels();
    void secondaryTitleStripBands();
    void buttonSymbols_data();
    void buttonSymbols();
};

void tst_Pictures::everyPictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    QTest::newRow("main background") << ":/pictures/main_background.bmp" << QByteArray("bmp") << QSize(758, 550);
    QTest::newRow("secondary background")
        << ":/pictures/secondary_background.bmp" << QByteArray("bmp") << QSize(380, 250);
    QTest::newRow("window icon") << ":/pictures/window_icon.ico" << QByteArray("ico") << QSize(48, 48);
    QTest::newRow("logo") << ":/pictures/logo.jpg" << QByteArray("jpeg") << QSize(25, 20);
    QTest::newRow("minimise") << ":/pictures/minimise.jpg" << QByteArray("jpeg") << QSize(15, 15);
    QTest::newRow("minimise hover") << ":/pictures/minimise_hover.jpg" << QByteArray("jpeg") << QSize(15, 15);
    QTest::newRow("close") << ":/pictures/close.jpg" << QByteArray("jpeg") << QSize(15, 15);
    QTest::newRow("close hover") << ":/pictures/close_hover.jpg" << QByteArray("jpeg") << QSize(15, 15);
}

void tst_Pictures::everyPictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void tst_Pictures::backgroundsAre24BitBitmaps_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("main") << ":/pictures/main_background.bmp" << 758 << 550;
    QTest::newRow("secondary") << ":/pictures/secondary_background.bmp" << 380 << 250;
}

void tst_Pictures::backgroundsAre24BitBitmaps()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);

    const QByteArray bytes = readResource(path);
    // 54 bytes is the 14-byte file header plus the 40-byte info header read below.
    QVERIFY(bytes.size() > 54);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(le32(bytes, 14), 40u); // the plain Windows bitmap header
    // Width is at offset 18 and height at offset 22 of the info header.
    QCOMPARE(int(le32(bytes, 18)), width);
    QCOMPARE(int(le32(bytes, 22)), height); // positive: stored bottom-up, as every reader expects
    // Bits per pixel are at offset 28.
    QCOMPARE(le16(bytes, 28), quint16(24));
    QCOMPARE(le32(bytes, 30), 0u); // uncompressed
}

void tst_Pictures::iconHoldsOne48x48ImageOf256Colours()
{
    const QByteArray bytes = readResource(QStringLiteral(":/pictures/window_icon.ico"));
    // 6-byte directory header plus one 16-byte entry, then the 40-byte image header.
    QVERIFY(bytes.size() > 22 + 40);
    QCOMPARE(le16(bytes, 0), quint16(0));
    QCOMPARE(le16(bytes, 2), quint16(1)); // icon, not cursor
    QCOMPARE(le16(bytes, 4), quint16(1)); // one image
    // Bytes 6, 7 and 8 of the entry hold width, height and colour count; bit count is at offset
    // 12.
    QCOMPARE(quint8(bytes[6]), quint8(48));
    QCOMPARE(quint8(bytes[7]), quint8(48));
    QCOMPARE(quint8(bytes[8]), quint8(0)); // 256 colours
    QCOMPARE(le16(bytes, 12), quint16(8));
    const quint32 size = le32(bytes, 14);
    const quint32 offset = le32(bytes, 18);
    // The image data must end the file exactly.
    QCOMPARE(qsizetype(offset + size), bytes.size());

    const int dib = int(offset);
    QCOMPARE(le32(bytes, dib), 40u);
    QCOMPARE(le32(bytes, dib + 4), 48u);
    QCOMPARE(le32(bytes, dib + 8), 96u); // colour image and mask
    QCOMPARE(le16(bytes, dib + 14), quint16(8));
    // 40 header + 1024 palette + 2304 pixel bytes (48 per row, already 4-aligned) + 384 mask bytes
    // (48 one-bit pixels padded to 8 bytes per row) = 3752.
    QCOMPARE(size, 40u + 256 * 4 + 48 * 48 + 48 * 8);

    const QIcon icon(QStringLiteral(":/pictures/window_icon.ico"));
    QVERIFY(icon.availableSizes().contains(QSize(48, 48)));

    const QImage image = QImage(QStringLiteral(":/pictures/window_icon.ico")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(48, 48));
    QCOMPARE(qAlpha(image.pixel(0, 47)), 0); // the mask leaves the outside transparent
    QCOMPARE(qAlpha(image.pixel(24, 20)), 255);
    // a blue screen with red lettering on it
    int blue = 0;
    int red = 0;
    // Scans a central 36×24 block of 864 pixels; the thresholds leave room for the lettering and
    // edge pixels.
    for (int y = 8; y < 32; ++y) {
        for (int x = 6; x < 42; ++x) {
            blue += isBluish(image.pixel(x, y)) ? 1 : 0;
            red += isRed(image.pixel(x, y)) ? 1 : 0;
        }
    }
    QVERIFY2(blue > 300, qPrintable(QString::number(blue)));
    QVERIFY2(red > 80, qPrintable(QString::number(red)));
}

void tst_Pictures::mainBackgroundKeyColourOnlyAtTheCorners()
{
    const QImage image = picture(QStringLiteral(":/pictures/main_background.bmp"));
    const QSet<QPoint> expected = expectedKeyPixels();
    // Guards the helper itself before it is used.
    QCOMPARE(expected.size(), 32);
    // Set equality means no key pixel is missing and none appears anywhere else.
    QCOMPARE(pixelsOfColour(image, keyColour), expected);
}

void tst_Pictures::secondaryBackgroundHasNoKeyColour()
{
    const QImage image = picture(QStringLiteral(":/pictures/secondary_background.bmp"));
    QVERIFY(pixelsOfColour(image, keyColour).isEmpty());
}

void tst_Pictures::panelsAreWhite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("area"); // inside the rounded corners

    const QString main = QStringLiteral(":/pictures/main_background.bmp");
    // Corners given as points are inclusive. The first two rows cover the panel minus its rounded
    // corners: one wide and short, one narrow and tall.
    QTest::newRow("main working panel") << main << QRect(QPoint(7, 33), QPoint(750, 513));
    QTest::newRow("main working panel, top edge") << main << QRect(QPoint(13, 27), QPoint(744, 519));
    QTest::newRow("main banner strip") << main << QRect(QPoint(14, 526), QPoint(743, 544));
    QTest::newRow("secondary working panel")
        << ":/pictures/secondary_background.bmp" << QRect(QPoint(10, 27), QPoint(369, 242));
}

void tst_Pictures::panelsAreWhite()
{
    QFETCH(QString, path);
    QFETCH(QRect, area);

    const QImage image = picture(path);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
}

void tst_Pictures::mainBackgroundBlueAroundThePanels()
{
    const QImage image = picture(QStringLiteral(":/pictures/main_background.bmp"));
    const QList<QRect> blueAreas = {
        QRect(QPoint(5, 0), QPoint(752, 26)),    // title strip
        QRect(QPoint(0, 5), QPoint(6, 546)),     // left frame
        QRect(QPoint(751, 5), QPoint(757, 546)), // right frame
        QRect(QPoint(2, 545), QPoint(755, 549)), // bottom frame
        QRect(QPoint(7, 520), QPoint(750, 525)), // bar above the banner strip
    };
    for (const QRect &area : blueAreas)
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                QVERIFY2(isBluish(image.pixel(x, y)), qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
}

void tst_Pictures::secondaryTitleStripBands()
{
    const QImage image = picture(QStringLiteral(":/pictures/secondary_background.bmp"));
    // Skips the outermost columns; rows 4–15 and rows 16–26 must each be one exact colour across
    // the whole width.
    for (int x = 1; x < 379; ++x) {
        for (int y = 4; y <= 15; ++y)
            QCOMPARE(QColor(image.pixel(x, y)), QColor(0x72, 0x98, 0xBC));
        for (int y = 16; y <= 26; ++y)
            QCOMPARE(QColor(image.pixel(x, y)), QColor(0x14, 0x55, 0x8D));
    }
    // the frame's inner side
    QCOMPARE(QColor(image.pixel(6, 100)), QColor(0x14, 0x55, 0x8D));
    QCOMPARE(QColor(image.pixel(373, 100)), QColor(0x14, 0x55, 0x8D));
    QCOMPARE(QColor(image.pixel(190, 243)), QColor(0x14, 0x55, 0x8D));
}

void tst_Pictures::buttonSymbols_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("onSymbol");
    QTest::addColumn<bool>("red");

    QTest::newRow("minimise: white bar") << ":/pictures/minimise.jpg" << QPoint(7, 9) << false;
    QTest::newRow("minimise hover: red bar") << ":/pictures/minimise_hover.jpg" << QPoint(7, 9) << true;
    QTest::newRow("close: white cross") << ":/pictures/close.jpg" << QPoint(7, 7) << false;
    QTest::newRow("close hover: red cross") << ":/pictures/close_hover.jpg" << QPoint(7, 7) << true;
}

void tst_Pictures::buttonSymbols()
{
    QFETCH(QString, path);
    QFETCH(QPoint, onSymbol);
    QFETCH(bool, red);

    const QImage image = picture(path);
    const QRgb symbol = image.pixel(onSymbol);
    // JPEG noise rules out exact values, so threshold tests are used, and the colour's name is
    // printed on failure.
    QVERIFY2(red ? isRed(symbol) : isWhite(symbol), qPrintable(QColor(symbol).name()));
    // (3,3) must be blue in all four pictures, normal and hover alike.
    QVERIFY(isBluish(image.pixel(3, 3))); // the tile beside the symbol
}

// Creates the application and runs every slot, once per data row where a data function exists.
QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
