#include <QApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

#include "app/LanguageWriter.h"
#include "app/MainWin.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write that reaches it (EFBIG), which a save reports
    // and clears up after, instead of ending the program with the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Kerbwald");
    QApplication::setApplicationName("Gelmira");
    const QStringList arguments = QApplication::arguments().mid(1);

    gelmira::TMainWin mainWin;
    if (!arguments.isEmpty() && arguments.first() == "--write-language") {
        if (arguments.size() != 2) {
            std::fputs("usage: gelmira --write-language FILE\n", stderr);
            return 2;
        }
        return gelmira::WriteLanguageFile(arguments[1], mainWin.LanguageForms()) ? 0 : 1;
    }

    mainWin.showMaximized();
    mainWin.LoadStartLanguage(gelmira::Language::English);
    for (const QString& image : arguments) {
        mainWin.OpenImage(image);
    }
    return QApplication::exec();
}
