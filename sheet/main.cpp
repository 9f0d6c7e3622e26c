#include <QApplication>

#include "application_setup.h"
#include "font_substitutes.h"
#include "main_window.h"
#include "program_paths.h"
#include "qt_translations.h"
#include "single_instance.h"
#include "window_platform.h"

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

    ProgramPaths paths;
    MainWindow window(paths, GetProgramDirectory());
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::BringWindowForward);
    window.show();
    return app.exec();
}
