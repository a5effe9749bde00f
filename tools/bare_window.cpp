// The reference for the start-up benchmark: a bare Qt Widgets window of the main window's size
// with seven tabs, nothing read and nothing drawn beyond Qt's own.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    for (int i = 1; i <= 7; ++i)
        tabs->addTab(new QLabel(QString("Page %1").arg(i)), QString("Page %1").arg(i));
    window.setCentralWidget(tabs);
    window.setFixedSize(900, 700);
    window.setWindowTitle("bare");
    window.show();
    return app.exec();
}
