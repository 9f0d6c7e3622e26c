// Qt's own dialogs speak the program's language: with Qt's Chinese translations loaded a message box's
// button and the print preview's actions are Chinese; where they are missing the program still runs,
// with Qt's English texts.

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>

#include "message_box_catcher.h"
#include "modal_window.h"
#include "qt_translations.h"
#include "sheet_grid.h"

namespace {

// Runs the opener, and once the modal window it opens is up, reads it and closes it.
template<typename Dialog, typename Read>
void whileModalOpen(const std::function<void()> &open, Read read)
{
    MessageBoxCatcher modals;
    bool seen = false;
    modals.answer<Dialog>([&](Dialog *dialog) {
        seen = true;
        read(dialog);
        dialog->reject();
    });
    open();
    QVERIFY(seen);
}

QString messageBoxButton()
{
    QString text;
    whileModalOpen<QMessageBox>([] { ShowMessageBox(QStringLiteral("配置文件保存失败")); },
                                [&](QMessageBox *box) { text = box->buttons().value(0)->text(); });
    return text;
}

QStringList printPreviewActions()
{
    SheetGrid grid;
    QStringList texts;
    whileModalOpen<QPrintPreviewDialog>([&] { grid.PrintGrid(); }, [&](QPrintPreviewDialog *preview) {
        const QList<QAction *> actions = preview->findChildren<QAction *>();
        for (const QAction *action : actions)
            texts << action->text();
    });
    return texts;
}

} // namespace

class TestQtTranslations final : public QObject
{
    Q_OBJECT

private slots:
    // first: a translator once installed stays for the whole test program
    void withoutTranslationsQtStaysEnglish();
    void withTranslationsQtSpeaksChinese();
};

void TestQtTranslations::withoutTranslationsQtStaysEnglish()
{
    const QTemporaryDir empty;
    QVERIFY(!LoadQtTranslations(empty.path()));

    QCOMPARE(messageBoxButton(), QStringLiteral("OK"));
    QVERIFY(printPreviewActions().contains(QStringLiteral("Print")));
}

void TestQtTranslations::withTranslationsQtSpeaksChinese()
{
    QVERIFY2(LoadQtTranslations(), "Qt's Chinese translations are missing: scripts/setup installs them");

    QCOMPARE(messageBoxButton(), QStringLiteral("确定"));
    const QStringList actions = printPreviewActions();
    QVERIFY2(actions.contains(QStringLiteral("打印")), qPrintable(actions.join(u',')));
    QVERIFY(!actions.contains(QStringLiteral("Print")));
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
