#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "app/LanguageWriter.h"
#include "app/MainWin.h"

int main(int argc, char** argv) {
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
