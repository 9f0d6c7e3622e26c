// What the program's start is measured against: a bare Qt window with a table of the sheet's size and
// one web view showing a local page, made the plain way.
//
//     startup_baseline <page file> <table rows>

#include <QApplication>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableWidget(QString::fromLocal8Bit(argv[2]).toInt(), 5);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem(QString::number(row * 10 + column)));
    }
    layout->addWidget(table);
    auto *view = new QWebEngineView;
    view->setFixedHeight(250);
    view->load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    layout->addWidget(view);
    window.resize(800, 700);
    window.show();
    return app.exec();
}
