// Draws the pictures of all windows into the folder named on the command line. The build runs it and
// packs what it writes into the program's resources, so the pictures are drawn from this one source.
//
// The main window and the three smaller windows share one frame and title strip, and the logo and the
// picture buttons carry the strip's colours in their corners, so they sit on any of the four windows
// without a seam.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <jpeglib.h>

namespace {

// The frame from its outer line inwards: grey-blue, bright cyan, down to the dark blue of its inner side.
constexpr std::array<QRgb, 7> frameShades = {0x5E7FA3, 0xB8EEFF, 0x82D9F7, 0x52B5E5, 0x3391CC, 0x1F70AB, 0x14558D};
constexpr QRgb innerBlue = 0x14558D;
constexpr QRgb lightBand = 0x7298BC;
constexpr QRgb darkBandMiddle = 0x2E7CC0;
constexpr QRgb white = 0xFFFFFF;
// The main window's outline leaves this colour out; nothing but the corner pixels may have it.
constexpr QRgb outlineKey = 0xFF00FF;

constexpr int titleStripHeight = 27;
constexpr int frameTopEdge = 4;      // rows 0-3
constexpr int lightBandEnd = 16;     // rows 4-15 light, rows 16-26 dark
constexpr int frameWidth = 7;

// The cut-away corners of the main window: per corner, the run of key pixels along each row from the
// window's edge inwards (top corners: from row 0 down, bottom corners: from the last row up).
constexpr std::array<int, 5> topCornerRuns = {5, 3, 2, 1, 1};
constexpr std::array<int, 3> bottomCornerRuns = {2, 1, 1};

QColor shade(int distanceFromEdge, int frameThickness)
{
    // a thinner frame keeps the outer line and the inner colour and leaves out steps in between
    const int last = int(frameShades.size()) - 1;
    const int index = frameThickness <= 1 ? last : distanceFromEdge * last / (frameThickness - 1);
    return QColor(frameShades[std::size_t(index)]);
}

void fillRow(QImage &image, int row, int firstColumn, int lastColumn, const QColor &colour)
{
    for (int x = firstColumn; x <= lastColumn; ++x)
        image.setPixelColor(x, row, colour);
}

// The frame and the title strip common to every window; the inside is left in the frame's inner blue.
// darkBandGlow: whether the dark band brightens towards the middle of the strip (the main window).
QImage drawFrameAndTitleStrip(const QSize &size, int bottomFrame, bool darkBandGlow)
{
    const int width = size.width();
    const int height = size.height();
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(innerBlue));

    for (int d = 0; d < frameWidth; ++d) {
        for (int y = 0; y < height; ++y) {
            image.setPixelColor(d, y, shade(d, frameWidth));
            image.setPixelColor(width - 1 - d, y, shade(d, frameWidth));
        }
    }
    for (int d = 0; d < bottomFrame; ++d) {
        const int inset = d * (frameWidth - 1) / (bottomFrame - 1);
        fillRow(image, height - 1 - d, inset, width - 1 - inset, shade(d, bottomFrame));
    }

    QPainter painter(&image);
    const int bandWidth = width - 2;
    painter.fillRect(1, frameTopEdge, bandWidth, lightBandEnd - frameTopEdge, QColor(lightBand));
    const QRect darkBand(1, lightBandEnd, bandWidth, titleStripHeight - lightBandEnd);
    if (darkBandGlow) {
        // flat near both ends, where the logo and the picture buttons sit, so that their corners match
        QLinearGradient glow(darkBand.left(), 0, darkBand.right() + 1, 0);
        glow.setColorAt(0.0, QColor(innerBlue));
        glow.setColorAt(0.1, QColor(innerBlue));
        glow.setColorAt(0.5, QColor(darkBandMiddle));
        glow.setColorAt(0.9, QColor(innerBlue));
        glow.setColorAt(1.0, QColor(innerBlue));
        painter.fillRect(darkBand, glow);
    } else {
        painter.fillRect(darkBand, QColor(innerBlue));
    }
    painter.end();

    // the frame's top edge: the outer line, then bright cyan fading towards the bands
    for (int row = 0; row < frameTopEdge; ++row)
        fillRow(image, row, row == 0 ? 0 : 1, row == 0 ? width - 1 : width - 2, shade(row, frameWidth));
    return image;
}

void drawWhitePanel(QImage &image, const QRect &panel, qreal radius)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panel), radius, radius);
    painter.fillPath(path, QColor(white));
}

// Marks the corner pixels that the outline leaves out, and draws the frame's outer line along the
// rounded edge that they leave, so that the corner keeps its border.
void cutCorners(QImage &image)
{
    const int lastColumn = image.width() - 1;
    const int lastRow = image.height() - 1;
    const QColor key{outlineKey};
    QList<QPoint> cut;
    for (std::size_t i = 0; i < topCornerRuns.size(); ++i) {
        const int row = int(i);
        for (int x = 0; x < topCornerRuns[i]; ++x)
            cut << QPoint(x, row) << QPoint(lastColumn - x, row);
    }
    for (std::size_t i = 0; i < bottomCornerRuns.size(); ++i) {
        const int row = lastRow - int(i);
        for (int x = 0; x < bottomCornerRuns[i]; ++x)
            cut << QPoint(x, row) << QPoint(lastColumn - x, row);
    }
    for (const QPoint &p : cut)
        image.setPixelColor(p, key);

    const QColor outerLine(frameShades.front());
    const QRect bounds = image.rect();
    for (const QPoint &p : cut) {
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = p + step;
            if (bounds.contains(next) && image.pixelColor(next) != key)
                image.setPixelColor(next, outerLine);
        }
    }
}

QImage drawMainBackground()
{
    constexpr int bottomFrame = 5;
    QImage image = drawFrameAndTitleStrip(QSize(758, 550), bottomFrame, true);
    drawWhitePanel(image, QRect(QPoint(7, 27), QPoint(750, 519)), 5);
    // rows 520-525 keep the inner blue: the bar between the panel and the banner strip
    drawWhitePanel(image, QRect(QPoint(7, 526), QPoint(750, 544)), 6);
    cutCorners(image);
    return image;
}

QImage drawSecondaryBackground()
{
    QImage image = drawFrameAndTitleStrip(QSize(380, 250), frameWidth, false);
    drawWhitePanel(image, QRect(QPoint(7, 27), QPoint(372, 242)), 3);
    return image;
}

// The piece of the title strip under a picture at its place on the smaller windows; the main window's strip
// has the same colours where its logo and buttons lie.
QImage titleStripUnder(const QRect &place)
{
    static const QImage strip = drawFrameAndTitleStrip(QSize(380, 250), frameWidth, false);
    return strip.copy(place).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QColor letteringRed(0xE8, 0x10, 0x10);

// The program's lettering, red with a thin white rim so that it reads on blue.
void drawLettering(QPainter &painter, const QRectF &box, qreal pixelHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixelHeight));
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 96); // the two letters close up like a mark
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("PC"));
    const QRectF bounds = text.boundingRect();
    text.translate(box.center() - bounds.center());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(text, QPen(QColor(white), pixelHeight / 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, letteringRed);
    painter.restore();
}

QImage drawLogo()
{
    QImage image = titleStripUnder(QRect(10, 5, 25, 20));
    QPainter painter(&image);
    drawLettering(painter, QRectF(0, 0, 25, 20), 14);
    painter.end();
    return image;
}

QLinearGradient verticalShade(qreal top, qreal bottom, const QColor &topColour, const QColor &bottomColour)
{
    QLinearGradient shade(0, top, 0, bottom);
    shade.setColorAt(0, topColour);
    shade.setColorAt(1, bottomColour);
    return shade;
}

// A monitor with a blue screen, on a stand, with the lettering on the screen; transparent around it.
QImage drawIconImage()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(verticalShade(36, 46, QColor(0x8A, 0x9B, 0xB0), QColor(0x4E, 0x5E, 0x74)));
    painter.drawRect(QRectF(20, 36, 8, 6));
    painter.drawRoundedRect(QRectF(11, 41, 26, 5), 2, 2);

    painter.setPen(QPen(QColor(0x0B, 0x2C, 0x52), 1));
    painter.setBrush(verticalShade(3, 38, QColor(0x5A, 0x8E, 0xC8), QColor(0x12, 0x3F, 0x72)));
    painter.drawRoundedRect(QRectF(1.5, 3.5, 45, 34), 4, 4);

    const QRectF screen(5, 7, 38, 26);
    painter.setPen(QPen(QColor(0x0A, 0x30, 0x5C), 1));
    painter.setBrush(verticalShade(screen.top(), screen.bottom(), QColor(0x3F, 0x9B, 0xF0), QColor(0x0C, 0x4F, 0xA8)));
    painter.drawRect(screen.adjusted(-0.5, -0.5, 0.5, 0.5));

    // a soft reflection across the upper part of the screen
    QPainterPath gloss;
    gloss.moveTo(screen.topLeft());
    gloss.lineTo(screen.topRight());
    gloss.lineTo(screen.right(), screen.top() + 8);
    gloss.cubicTo(screen.center().x() + 6, screen.top() + 12, screen.center().x() - 6, screen.top() + 9,
                  screen.left(), screen.top() + 13);
    gloss.closeSubpath();
    painter.fillPath(gloss, QColor(255, 255, 255, 48));

    drawLettering(painter, screen.adjusted(0, 1, 0, 1), 20);
    painter.end();
    return image;
}

enum class Symbol { Bar, Cross };

// A 15x15 picture button: a blue tile with a light rim on the title strip, and its symbol.
QImage drawButton(Symbol symbol, const QColor &symbolColour)
{
    QImage image = titleStripUnder(QRect(355, 9, 15, 15));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(QColor(0xC4, 0xE4, 0xF8), 1));
    painter.setBrush(verticalShade(0, 15, QColor(0x4C, 0x94, 0xD6), QColor(0x13, 0x4E, 0x88)));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 2.5, 2.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(symbolColour);
    if (symbol == Symbol::Bar) {
        painter.drawRect(QRectF(4, 9, 7, 2));
    } else {
        painter.setPen(QPen(symbolColour, 2, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QPointF(4.5, 4.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 4.5), QPointF(4.5, 10.5));
    }
    painter.end();
    return image;
}

int channel(QRgb colour, int which)
{
    return which == 0 ? qRed(colour) : which == 1 ? qGreen(colour) : qBlue(colour);
}

// Median cut: splits the colours, one pixel one entry, until there are `count` groups or every group holds
// one colour, always splitting the group with the widest spread in one channel at its median; each group
// gives its mean colour. Smooth shading keeps its steps, where a fixed palette would band it.
QList<QRgb> medianCutPalette(const QList<QRgb> &pixels, int count)
{
    QList<QList<QRgb>> groups{pixels};
    while (groups.size() < count) {
        qsizetype widestGroup = -1;
        int widestChannel = 0;
        int widestSpread = 0;
        for (qsizetype g = 0; g < groups.size(); ++g) {
            for (int c = 0; c < 3; ++c) {
                const auto [low, high] = std::minmax_element(
                    groups[g].cbegin(), groups[g].cend(),
                    [c](QRgb a, QRgb b) { return channel(a, c) < channel(b, c); });
                const int spread = channel(*high, c) - channel(*low, c);
                if (spread > widestSpread) {
                    widestGroup = g;
                    widestChannel = c;
                    widestSpread = spread;
                }
            }
        }
        if (widestGroup < 0)
            break;
        QList<QRgb> &group = groups[widestGroup];
        const auto median = group.begin() + group.size() / 2;
        std::nth_element(group.begin(), median, group.end(), [widestChannel](QRgb a, QRgb b) {
            return channel(a, widestChannel) < channel(b, widestChannel);
        });
        QList<QRgb> upper(median, group.end());
        group.erase(median, group.end());
        groups.append(std::move(upper));
    }

    QList<QRgb> palette;
    for (const QList<QRgb> &group : std::as_const(groups)) {
        std::array<qint64, 3> sums{};
        for (const QRgb colour : group)
            for (int c = 0; c < 3; ++c)
                sums[std::size_t(c)] += channel(colour, c);
        const qint64 n = group.size();
        palette << qRgb(int((sums[0] + n / 2) / n), int((sums[1] + n / 2) / n), int((sums[2] + n / 2) / n));
    }
    return palette;
}

int nearestEntry(const QList<QRgb> &palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = channel(palette[i], c) - channel(colour, c);
            distance += d * d;
        }
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void put16(QDataStream &out, int value)
{
    out << quint16(value);
}

void put32(QDataStream &out, int value)
{
    out << quint32(value);
}

// An icon file holding the one image with 256 colours. Qt writes icons only in full colour, so the file
// is laid out here: the directory, then a bottom-up bitmap of twice the height (colour image, then the
// transparency mask). Entry 0 of the palette is the black under transparent pixels.
QByteArray iconFile8Bit(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const auto transparent = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };

    QList<QRgb> opaquePixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!transparent(x, y))
                opaquePixels << (image.pixel(x, y) | 0xFF000000);
    constexpr int paletteSize = 256;
    QList<QRgb> palette = medianCutPalette(opaquePixels, paletteSize - 1);
    palette.prepend(qRgb(0, 0, 0));
    palette.resize(paletteSize, qRgb(0, 0, 0));

    const int colourRowBytes = (width + 3) / 4 * 4;
    const int maskRowBytes = (width + 31) / 32 * 4;
    constexpr int infoHeaderSize = 40;
    const int bitsSize = (colourRowBytes + maskRowBytes) * height;
    const int bitmapSize = infoHeaderSize + paletteSize * 4 + bitsSize;
    constexpr int directorySize = 6 + 16;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, 1); // one image
    out << quint8(width) << quint8(height) << quint8(0) /* 256 colours */ << quint8(0);
    put16(out, 1); // planes
    put16(out, 8); // bits per pixel
    put32(out, bitmapSize);
    put32(out, directorySize);

    put32(out, infoHeaderSize);
    put32(out, width);
    put32(out, height * 2);
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // uncompressed
    put32(out, bitsSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, paletteSize);
    put32(out, 0);

    // palette entries are blue, green, red, unused
    const QList<QRgb> opaquePalette(palette.cbegin() + 1, palette.cend());
    for (const QRgb colour : std::as_const(palette))
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < colourRowBytes; ++x) {
            const bool pixel = x < width && !transparent(x, y);
            out << quint8(pixel ? 1 + nearestEntry(opaquePalette, image.pixel(x, y)) : 0);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray maskRow(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (transparent(x, y))
                maskRow[x / 8] = char(maskRow[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(maskRow.constData(), int(maskRow.size()));
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Qt's JPEG writer keeps the colour at half resolution, which smears a red symbol over its blue
// neighbours on a 15-pixel button; these pictures keep full colour resolution.
QByteArray jpegFile(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors); // a failure ends this build tool with libjpeg's message
    jpeg_create_compress(&compressor);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);

    compressor.image_width = JDIMENSION(rgb.width());
    compressor.image_height = JDIMENSION(rgb.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    for (int c = 0; c < compressor.num_components; ++c) {
        compressor.comp_info[c].h_samp_factor = 1;
        compressor.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(compressor.next_scanline)));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}

QByteArray bmpFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&device, "BMP");
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: picture_generator <output folder>\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "picture_generator: cannot create the output folder\n");
        return 1;
    }

    const QColor symbolWhite(white);
    const QColor symbolRed(0xFF, 0x1E, 0x1E);
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("main_background.bmp"), bmpFile(drawMainBackground())},
        {QStringLiteral("secondary_background.bmp"), bmpFile(drawSecondaryBackground())},
        {QStringLiteral("window_icon.ico"), iconFile8Bit(drawIconImage())},
        {QStringLiteral("logo.jpg"), jpegFile(drawLogo())},
        {QStringLiteral("minimise.jpg"), jpegFile(drawButton(Symbol::Bar, symbolWhite))},
        {QStringLiteral("minimise_hover.jpg"), jpegFile(drawButton(Symbol::Bar, symbolRed))},
        {QStringLiteral("close.jpg"), jpegFile(drawButton(Symbol::Cross, symbolWhite))},
        {QStringLiteral("close_hover.jpg"), jpegFile(drawButton(Symbol::Cross, symbolRed))},
    };
    bool written = true;
    for (const auto &[name, bytes] : files)
        written = !bytes.isEmpty() && writeFile(folder.filePath(name), bytes) && written;
    if (!written) {
        std::fprintf(stderr, "picture_generator: cannot write every picture\n");
        return 1;
    }
    return 0;
}
