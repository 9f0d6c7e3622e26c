/*
 * Times the INI reader against a generated category file. A fixture writes 1,000 sections, each
 * holding one key, into a temporary directory once per process, in GB18030 with CRLF line ends.
 * The benchmarks then time three things: listing the sections, reading one key from a section at
 * the start, middle and end of the file, and the list plus 2,000 reads of one rebuild.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "ini_access.h"

namespace {

constexpr int sectionCount = 1000;

// A category file of 1,000 categories as a shop would name them, in GB18030 with CRLF line ends.
class CategoryFileFixture
{
public:
    CategoryFileFixture()
    {
        static const char16_t *const kinds[] = { u"CPU",    u"主板",   u"内存",     u"硬盘",     u"显卡",
                                                 u"显示器", u"机箱",   u"电源",     u"键盘鼠标", u"音箱",
                                                 u"摄像头", u"无线网卡", u"固态硬盘", u"散热器",   u"光驱",
                                                 u"声卡",   u"路由器", u"打印机",   u"耳机",     u"手写板" };
        QString text;
        for (int i = 0; i < sectionCount; ++i) {
            // Names cycle through the 20 kinds with a running number: i=0 gives "CPU1", i=20 gives
            // "CPU2", i=21 gives "主板2".
            const QString name = QString::fromUtf16(kinds[i % 20]) + QString::number(i / 20 + 1);
            m_names.append(name);
            // Every third section (i = 0, 3, 6, …) is "真", so 334 of the 1,000 are marked basic.
            text += QStringLiteral("[%1]\r\n必选=%2\r\n").arg(name, i % 3 == 0 ? u"真" : u"假");
        }
        QStringEncoder encoder("GB18030");
        const QByteArray bytes = encoder(text);
        m_path = m_dir.filePath(QStringLiteral("fenlei.ini"));
        QFile file(m_path);
        // A failed open or short write aborts, so nothing is ever timed against a partial file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }

    const QString &path() const { return m_path; }
    const QStringList &names() const { return m_names; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QStringList m_names;
};

const CategoryFileFixture &fixture()
{
    // Built on first use, before any timed loop, so the file is written once and outside the
    // measurements.
    static const CategoryFileFixture instance;
    return instance;
}

const QString basicKey = QStringLiteral("必选");

void BM_ListIniSections(benchmark::State &state)
{
    const QString &path = fixture().path();
    for (auto _ : state)
        benchmark::DoNotOptimize(ListIniSections(path));
}
BENCHMARK(BM_ListIniSections)->Unit(benchmark::kMicrosecond);

// The argument is the section's place in the file: first, middle, last.
void BM_ReadIniKey(benchmark::State &state)
{
    const QString &path = fixture().path();
    // Arguments 0, 500 and 999 index the names list in file order.
    const QString section = fixture().names().at(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIniKey(path, section, basicKey));
}
BENCHMARK(BM_ReadIniKey)->Arg(0)->Arg(sectionCount / 2)->Arg(sectionCount - 1)->Unit(benchmark::kMicrosecond);

// What the sheet reads at one rebuild: the list once, then every category's kind in each of two passes.
void BM_RebuildReads(benchmark::State &state)
{
    const QString &path = fixture().path();
    for (auto _ : state) {
        const QStringList names = ListIniSections(path);
        int basic = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString &name : names)
                basic += ReadIniKey(path, name, basicKey) == u"真";
        }
        // Keeps the comparisons, and thus the reads, from being dropped as unused.
        benchmark::DoNotOptimize(basic);
    }
    state.SetLabel("1 list + 2,000 reads");
}
BENCHMARK(BM_RebuildReads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
