#include <QApplication>

#include "application_setup.h"
#include "font_substitutes.h"
#include "main_window.h"
#include "program_paths.h"
#include "window_platform.h"

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    RegisterFontSubstitutions();

    ProgramPaths paths;
    MainWindow window(paths, GetProgramDirectory());
    window.show();
    return app.exec();
}
