// Runs every file of the checked-in corpus through its fuzz target, without libFuzzer: part of every
// test run. Usage: fuzz_replay <corpus directory>, which holds one folder per target.
#include <cstdio>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "fuzz_targets.h"

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const QDir corpus(QFile::decodeName(argv[1]));
    const std::pair<const char *, void (*)(const uint8_t *, size_t)> targets[] = {
        { "ini_reader", FuzzIniReader }, { "ini_writer", FuzzIniWriter }, { "sheet_reader", FuzzSheetReader }
    };
    for (const auto &[name, target] : targets) {
        const QString folder = corpus.filePath(QString::fromLatin1(name));
        if (!QDir(folder).exists()) {
            std::fprintf(stderr, "no corpus for %s in %s\n", name, qPrintable(folder));
            return 1;
        }
        int inputs = 0;
        QDirIterator it(folder, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray input = file.readAll();
            target(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
            ++inputs;
        }
        std::printf("%s: %d inputs\n", name, inputs);
    }
    return 0;
}
