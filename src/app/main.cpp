#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtPrompter prompter;
    platform::setPrompter(&prompter);
    try {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Palquin"));
        window.showMaximized();
        return app.exec();
    } catch (const platform::ProgramEnded& ended) {
        return ended.exitCode;
    }
}
