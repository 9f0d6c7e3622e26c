#include "sheet_printer.h"

#include <algorithm>
#include <cerrno>

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

#include "grid_host.h"
#include "reason_texts.h"

namespace {

constexpr int MaxMarginTenths = 500;
constexpr int MinScalePercent = 10;
constexpr int MaxScalePercent = 1000;
constexpr qreal MillimetresPerInch = 25.4;

// The space between a cell's text and its left and right edges, and the width of the cell borders,
// in pixels of the sheet on screen.
constexpr qreal CellPadding = 3;
constexpr qreal BorderWidth = 0.6;
const QColor borderColour(0x80, 0x80, 0x80);

// Chinese text needs a font with CJK glyphs; where the named font is missing, WenQuanYi stands in.
QFont withChineseFallback(QFont font)
{
    font.setFamilies({ font.family(), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei") });
    return font;
}

Qt::Alignment titleAlignment(TitleAlignment alignment)
{
    switch (alignment) {
    case TitleAlignment::Right:
        return Qt::AlignRight;
    case TitleAlignment::Centred:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

qreal devicePixels(int tenthsOfMillimetre, const QPrinter &printer)
{
    return tenthsOfMillimetre / 10.0 / MillimetresPerInch * printer.resolution();
}

// The whole text in the cell: in the painter's font where it fits, else in the largest smaller font in
// which it fits, on one line or, for text that is no number, wrapped where one line would be smaller.
void paintWholeText(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment, bool mayWrap)
{
    const int oneLine = int(alignment | Qt::AlignVCenter);
    const int wrapped = oneLine | Qt::TextWrapAnywhere;
    const QFont original = painter.font();
    QFont font = original;
    int flags = oneLine;
    for (int size = original.pixelSize(); size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font, painter.device());
        if (metrics.horizontalAdvance(text) <= cell.width())
            break;
        const QRectF lines = metrics.boundingRect(cell, wrapped, text);
        if (mayWrap && lines.width() <= cell.width() && lines.height() <= cell.height()) {
            flags = wrapped;
            break;
        }
    }
    painter.setFont(font);
    painter.drawText(cell, flags, text);
    painter.setFont(original);
}

// One row of the sheet in pixels of the sheet on screen, its top at y: merged cells as one, the
// background colours and texts as the grid shows them.
void paintRow(QPainter &painter, const QTableView &view, const GridHost &cells, int row, const QList<qreal> &columnLeft,
              qreal y)
{
    const QAbstractItemModel &model = *view.model();
    const int columns = model.columnCount();
    for (int column = 0; column < columns;) {
        // every merged range lies in one row, so a scan from the left meets it first at its first cell
        const int end = std::min(column + std::max(view.columnSpan(row, column), 1), columns);
        const QRectF cell(columnLeft.at(column), y, columnLeft.at(end) - columnLeft.at(column), view.rowHeight(row));
        const QVariant background = model.index(row, column).data(Qt::BackgroundRole);
        painter.fillRect(cell, background.isValid() ? background.value<QBrush>() : QBrush(Qt::white));
        painter.setPen(QPen(borderColour, BorderWidth));
        painter.drawRect(cell);

        // numbers stand on the right, as on screen
        const bool isNumber = cells.columnKind(column) == ColumnKind::Number && cells.shownNumber(row, column);
        // nothing is printed cut: on paper no tooltip can show the rest
        const QRectF textRect = cell.adjusted(CellPadding, 0, -CellPadding, 0);
        painter.setPen(Qt::black);
        paintWholeText(painter, textRect, cells.displayText(row, column), isNumber ? Qt::AlignRight : Qt::AlignLeft,
                       !isNumber);
        column = end;
    }
}

// Whether the file holds a whole PDF: a write cut short by a full disk leaves it without its end mark.
bool isWholePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5)
        return false;
    file.seek(std::max<qint64>(file.size() - 32, 0));
    return file.read(32).trimmed().endsWith("%%EOF");
}

} // namespace

SheetPrinter::SheetPrinter(const QTableView &view, const GridHost &cells) : m_view(view), m_cells(cells) { }

void SheetPrinter::setTitle(const QString &text, const QString &fontName, int size, bool bold, TitleAlignment alignment)
{
    m_title = { text, fontName, size, bold, alignment };
}

void SheetPrinter::setSetting(PrintSetting setting, int value)
{
    switch (setting) {
    case PrintSetting::Orientation:
        m_settings.orientation = value;
        break;
    case PrintSetting::Scale:
        m_settings.scale = value;
        break;
    case PrintSetting::Margins:
        m_settings.margin = value;
        break;
    case PrintSetting::TitleSpace:
        m_settings.titleSpace = value;
        break;
    }
}

bool SheetPrinter::preview(QWidget *parent, std::optional<Failure> *failure) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, parent);
    // the preview paints on its own pages; the last painting before the dialog is accepted is the print
    std::optional<Failure> last;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &last](QPrinter *p) {
        Failure failed;
        last = print(p, &failed) ? std::nullopt : std::optional(failed);
    });
    const bool printed = preview.exec() == QDialog::Accepted;
    if (failure)
        *failure = printed ? last : std::nullopt;
    return printed;
}

void SheetPrinter::setUpPrinter(QPrinter &printer) const
{
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(m_settings.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setUnits(QPageLayout::Millimeter);
    const qreal margin = std::clamp(m_settings.margin, 0, MaxMarginTenths) / 10.0;
    layout.setMargins(QMarginsF(margin, margin, margin, margin));
    printer.setPageLayout(layout);
}

bool SheetPrinter::print(QPrinter *printer, Failure *failure) const
{
    // the preview paints into pictures of its own and writes no file, whatever file the printer names
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && printer->paintEngine()->type() == QPaintEngine::Pdf;
    const QString fileName = toFile ? printer->outputFileName() : QString();
    const auto fail = [&](int errorNumber) {
        if (failure) {
            failure->target = fileName.isEmpty() ? printer->printerName() : QDir::toNativeSeparators(fileName);
            failure->reason = ReasonText::TellableSystemErrors().contains(errorNumber) ? ReasonText::SystemError(errorNumber)
                : fileName.isEmpty()                           ? ReasonText::PrinterRefusedPrint()
                                                               : ReasonText::WriteNotCompleted();
        }
        return false;
    };

    // the printer's engines keep the system's error to themselves: its number is taken as it stands
    // after the failed call, where it is one that a file's open or write gives
    errno = 0;
    QPainter painter;
    if (!painter.begin(printer))
        return fail(errno);
    paint(painter, *printer);
    const bool ended = painter.end();
    const int errorNumber = errno;
    const bool refused = printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted;
    if (ended && !refused && (fileName.isEmpty() || isWholePdf(fileName)))
        return true;
    // what a full disk or a cancelled job left is no printout: it must not pass for one
    if (!fileName.isEmpty())
        QFile::remove(fileName);
    return fail(errorNumber);
}

void SheetPrinter::paint(QPainter &painter, QPrinter &printer) const
{
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const int rowCount = m_view.model()->rowCount();
    const int columnCount = m_view.model()->columnCount();

    // the sheet keeps its proportions on screen: columns, rows and font scale alike
    QList<qreal> columnLeft{ 0 };
    for (int column = 0; column < columnCount; ++column)
        columnLeft.append(columnLeft.last() + m_view.columnWidth(column));
    const qreal sheetWidth = columnLeft.last();
    const qreal scale = m_settings.scale <= 0
        ? (sheetWidth > 0 ? page.width() / sheetWidth : 1)
        : std::clamp(m_settings.scale, MinScalePercent, MaxScalePercent) / 100.0 * printer.resolution()
            / m_view.logicalDpiX();
    // a sheet narrower than the page stands in its middle, a wider one is cut at the right edge
    const qreal left = std::max((page.width() - sheetWidth * scale) / 2, 0.0);
    const qreal width = sheetWidth > 0 ? std::min(sheetWidth * scale, page.width()) : page.width();

    // the title, in points of the printed page, above the first page's rows and aligned over them
    qreal top = 0;
    if (!m_title.text.isEmpty()) {
        QFont titleFont = withChineseFallback(QFont(m_title.fontName));
        titleFont.setPointSizeF(std::max(m_title.size, 1));
        titleFont.setBold(m_title.bold);
        painter.setFont(titleFont);
        const int flags = int(titleAlignment(m_title.alignment) | Qt::AlignTop | Qt::TextWordWrap);
        const QRectF titleRect = painter.boundingRect(QRectF(left, 0, width, page.height()), flags, m_title.text);
        painter.drawText(QRectF(left, 0, width, titleRect.height()), flags, m_title.text);
        top = titleRect.height() + devicePixels(std::clamp(m_settings.titleSpace, 0, MaxMarginTenths), printer);
    }
    if (sheetWidth <= 0)
        return;

    QFont cellFont = withChineseFallback(m_view.font());
    cellFont.setPixelSize(QFontInfo(m_view.font()).pixelSize());

    for (int firstRow = 0; firstRow < rowCount;) {
        // as many rows as the page holds below the title, one at least
        int endRow = firstRow;
        qreal height = 0;
        while (endRow < rowCount
               && (endRow == firstRow || top + (height + m_view.rowHeight(endRow)) * scale <= page.height()))
            height += m_view.rowHeight(endRow++);

        painter.save();
        painter.translate(left, top);
        painter.scale(scale, scale);
        painter.setFont(cellFont);
        qreal y = 0;
        for (int row = firstRow; row < endRow; ++row) {
            paintRow(painter, m_view, m_cells, row, columnLeft, y);
            y += m_view.rowHeight(row);
        }
        painter.restore();

        firstRow = endRow;
        top = 0;
        if (firstRow < rowCount)
            printer.newPage();
    }
}
