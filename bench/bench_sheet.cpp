// The sheet's hot paths at catalogue and sheet sizes far beyond a shop's: rebuilding the body (every
// category read from the category file as it is on disk), filling the model drop-down from a large item
// file, a full recalculation of the line totals and the grand total, picking a model, and loading a large
// sheet file full of merges.

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>
#include <memory>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "category_file.h"
#include "main_window.h"
#include "program_paths.h"
#include "sheet_file.h"
#include "sheet_grid.h"

namespace {

void writeGb18030(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QStringEncoder encoder("GB18030");
    file.write(encoder(text));
}

// A program directory with `categories` categories, half of them basic, and one item file of `items`
// models for the first category, written a while before the clerk works with it. Models with long names
// are named as a shop names graphics cards, of many lengths.
class Catalogue final
{
public:
    static const Catalogue &of(int categories, int items, bool longNames = false)
    {
        static std::map<std::tuple<int, int, bool>, std::unique_ptr<Catalogue>> made;
        auto &catalogue = made[{ categories, items, longNames }];
        if (!catalogue)
            catalogue.reset(new Catalogue(categories, items, longNames));
        return *catalogue;
    }

    QString path() const { return m_dir.path(); }

private:
    Catalogue(int categories, int items, bool longNames)
    {
        QString categoryText;
        for (int i = 0; i < categories; ++i)
            categoryText += QStringLiteral("[配件分类%1]\r\n必选=%2\r\n").arg(i).arg(i % 2 ? u"假" : u"真");
        writeGb18030(QDir(m_dir.path()).filePath(QStringLiteral("fenlei.ini")), categoryText);

        QString itemText;
        for (int i = 0; i < items; ++i) {
            const QString name = longNames
                ? QStringLiteral("华硕 DUAL RTX %1 SUPER 12G%2").arg(i).arg(QStringLiteral(" 超频版").repeated(i % 7))
                : QStringLiteral("型号 %1 规格说明").arg(i);
            itemText += QStringLiteral("[%1]\r\n价格=%2.%3\r\n").arg(name).arg(100 + i).arg(i % 100);
        }
        writeGb18030(QDir(m_dir.path()).filePath(QStringLiteral("配件分类0.ini")), itemText);

        // a file changed within the file system's time tick is compared byte for byte at every read
        QThread::msleep(2100);
    }

    QTemporaryDir m_dir;
};

struct Fixture
{
    Fixture(int categories, int items, bool longNames = false)
    {
        window = std::make_unique<MainWindow>(paths, Catalogue::of(categories, items, longNames).path());
        grid = window->findChild<SheetGrid *>(QStringLiteral("sheetGrid"));
    }

    ProgramPaths paths;
    std::unique_ptr<MainWindow> window;
    SheetGrid *grid = nullptr;
};

void BM_RebuildSheetBody(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)), 0);
    for (auto _ : state)
        fixture.window->RebuildSheetBody();
    state.counters["rows"] = fixture.grid->GetRowCount();
}
BENCHMARK(BM_RebuildSheetBody)->Arg(12)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The part of a rebuild that reads the category file: every category with its kind.
void BM_ReadCategoriesForRebuild(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)), 0);
    const CategoryFile categories(fixture.paths);
    for (auto _ : state)
        benchmark::DoNotOptimize(categories.ListCategoriesWithKinds());
}
BENCHMARK(BM_ReadCategoriesForRebuild)->Arg(1000)->Unit(benchmark::kMillisecond);

// The before-edit event alone: the drop-down list read from the item file.
void BM_FillModelDropDown(benchmark::State &state)
{
    Fixture fixture(1, int(state.range(0)));
    fixture.grid->setCurrentCell(5, 1); // the one category row
    for (auto _ : state)
        fixture.window->OnSheetGridBeginEdit();
    state.counters["entries"] = double(fixture.grid->dropDownList().size());
}
BENCHMARK(BM_FillModelDropDown)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the clerk waits for: the edit of a model cell starts, its list is filled, made as wide as its
// widest names need and pops up; then it ends.
void BM_OpenModelList(benchmark::State &state)
{
    Fixture fixture(1, int(state.range(0)), state.range(1) != 0);
    fixture.window->show();
    fixture.grid->SetCellText(5, 1, 1, QString()); // an item to hand to editItem
    int entries = 0;
    for (auto _ : state) {
        fixture.grid->setCurrentCell(5, 1);
        fixture.grid->editItem(fixture.grid->item(5, 1));
        auto *combo = fixture.grid->viewport()->findChild<QComboBox *>();
        for (int round = 0; combo && !combo->view()->isVisible() && round < 100; ++round)
            QCoreApplication::processEvents();
        entries = combo && combo->view()->isVisible() ? combo->count() : -1;
        state.PauseTiming();
        if (combo)
            combo->hidePopup();
        fixture.grid->setCurrentCell(5, 3); // leaves the edit
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}
BENCHMARK(BM_OpenModelList)
    ->ArgNames({ "entries", "long names" })
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Unit(benchmark::kMillisecond);

// Every line total and the grand total computed anew: the prices change between iterations.
void BM_RecalculateFormulas(benchmark::State &state)
{
    const int categories = int(state.range(0));
    Fixture fixture(categories, 0);
    SheetGrid *grid = fixture.grid;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int row = 5; row < grid->GetRowCount() - 1; ++row) {
            if (!grid->GetCellText(row, 0).isEmpty())
                grid->SetCellText(row, 2, 1, QStringLiteral("%1.%2").arg(1000 + round).arg(row % 100));
        }
        state.ResumeTiming();
        grid->RecalculateFormulas();
    }
    state.counters["rows"] = grid->GetRowCount();
}
BENCHMARK(BM_RecalculateFormulas)->Arg(1000)->Unit(benchmark::kMillisecond);

// A sheet file of `rows` rows of 20 columns, `fixedRows` of them fixed, with five merged ranges and two
// formatted cells in every row: at 1000 rows about 1.1 MB, and at 6000 rows near the reader's size limit.
QString writeSheetWithMerges(const QTemporaryDir &dir, int rows, int fixedRows)
{
    constexpr int columns = 20;
    SheetContent content;
    content.columns = QList<SheetColumnSetting>(columns, { ColumnKind::Text, -1 });
    content.columns[2] = { ColumnKind::Number, 2 };
    content.fixedRowCount = fixedRows;
    content.fixedColumnCount = 1;
    for (int row = 0; row < rows; ++row) {
        QStringList texts(columns);
        texts[0] = QStringLiteral("配件%1").arg(row);
        texts[1] = QStringLiteral("型号 %1 规格说明").arg(row);
        texts[2] = QStringLiteral("%1.50").arg(row);
        content.rows.append(texts);
        for (int column = 1; column + 1 < columns; column += 4)
            content.merges.append({ row, column, column + 1 });
        content.cellFormats.append({ row, 1, true, 0xFFFFFF });
        content.cellFormats.append({ row, 3, false, 0xC0C0C0 });
    }
    const QString fileName = QDir(dir.path()).filePath(QStringLiteral("merges.pz"));
    QString error;
    if (!SheetFile::write(fileName, content, error))
        qFatal("cannot write %s: %s", qPrintable(fileName), qPrintable(error));
    return fileName;
}

// What the clerk waits for after "读入配置": the file read, and the whole grid, frozen views included,
// replaced by its content.
void BM_LoadSheetWithManyMerges(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString fileName = writeSheetWithMerges(dir, int(state.range(0)), int(state.range(1)));
    SheetGrid grid;
    grid.resize(700, 400);
    grid.show();
    for (auto _ : state) {
        QString error;
        if (!grid.LoadFromFile(fileName, &error))
            qFatal("cannot load %s: %s", qPrintable(fileName), qPrintable(error));
        QCoreApplication::processEvents();
    }
    state.counters["bytes"] = double(QFileInfo(fileName).size());
    state.counters["merges"] = double(grid.sheetContent().merges.size());
}
BENCHMARK(BM_LoadSheetWithManyMerges)
    ->Args({ 1000, 4 })
    ->Args({ 1000, 1000 }) // every row fixed
    ->Args({ 6000, 4 })
    ->Unit(benchmark::kMillisecond);

// The clerk's most frequent action on a large sheet: a model picked, its price looked up in the item
// file, every line total and the grand total computed anew and shown.
void BM_PickModel(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)), 20);
    SheetGrid *grid = fixture.grid;
    grid->setCurrentCell(5, 1); // the first category's model cell
    int pick = 0;
    for (auto _ : state) {
        grid->SetCellText(5, 1, 1, QStringLiteral("型号 %1 规格说明").arg(++pick % 20));
        fixture.window->OnSheetGridEndEdit();
    }
    state.counters["rows"] = grid->GetRowCount();
}
BENCHMARK(BM_PickModel)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
