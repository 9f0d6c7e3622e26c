#include <functional>
#include <memory>

#include <QApplication>
#include <QThread>
#include <QWindow>

#include "application_setup.h"
#include "category_file.h"
#include "font_substitutes.h"
#include "ini_access.h"
#include "main_window.h"
#include "modal_window.h"
#include "program_paths.h"
#include "qt_translations.h"
#include "single_instance.h"
#include "window_platform.h"

namespace {

// Runs the work once the window has first been painted on the screen: the clerk sees the window at once,
// and what the work shows comes above it.
class AfterFirstPaint final : public QObject
{
public:
    // Call after the window's show().
    AfterFirstPaint(QWidget *window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        QWindow *handle = window->windowHandle();
        if (handle->isExposed())
            runSoon();
        else
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // the window paints itself while it handles its expose, before the queued work runs
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            runSoon();
        }
        return false;
    }

private:
    void runSoon()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_work;
};

} // namespace

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    LoadQtTranslations();
    // the program ends only through the tray menu's "退出": closing a window, even the last one shown,
    // never ends it behind the clerk's back
    QApplication::setQuitOnLastWindowClosed(false);

    // a second start of the same program directory brings the running program forward and ends
    SingleInstance instance(GetProgramDirectory());
    if (!instance.claim())
        return 0;

    // temporary files of catalogue writes that were killed before they could clean up
    RemoveLeftoverIniFiles(GetProgramDirectory());

    ProgramPaths paths;
    MainWindow window(paths, GetProgramDirectory());
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::BringWindowForward);
    window.show();

    // files that cannot be read are taken as empty; the clerk must know why categories or models are
    // missing. A catalogue may hold thousands of item files: the file system is asked apart from the
    // window, which answers meanwhile, and only once the window is on the screen.
    QStringList unreadable;
    const std::unique_ptr<QThread> fileCheck(
        QThread::create([&paths, &unreadable] { unreadable = CategoryFile(paths).UnreadableFiles(); }));
    QObject::connect(fileCheck.get(), &QThread::finished, &window, [&unreadable] {
        if (!unreadable.isEmpty())
            ShowMessageBox(QStringLiteral("以下目录文件无法读取，已按空文件处理：\n") + unreadable.join(u'\n'));
    });
    new AfterFirstPaint(&window, [&fileCheck] { fileCheck->start(); });

    const int exitCode = app.exec();
    fileCheck->wait();
    return exitCode;
}
