#pragma once

// Helpers shared by the window tests: gels built in memory or written to a temporary
// directory, and a main window wired to a scripted user interface.

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <memory>
#include <string>

#include "app/Language.h"
#include "app/MainWin.h"
#include "core/Arrays.h"
#include "core/StringHashtable.h"
#include "document/BmpFile.h"
#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira::testing {

// A never-analysed gel of width x height pixels with a grey ramp, as Open leaves it.
inline std::unique_ptr<GelDocument> MakeGel(int width, int height,
                                            const std::string& caption = "/tmp/gel.bmp") {
    auto document = std::make_unique<GelDocument>();
    document->Caption = caption;
    document->ImageData.Init(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            document->ImageData.Pixel0(x, y) = static_cast<uint8_t>((x + 3 * y) % 256);
        }
    }
    document->Labels.Init(width, height);
    document->UndoLabels.Reset(width, height);
    return document;
}

// Writes a width x height gel bitmap at `path`.
inline void WriteGelBmp(const std::string& path, int width, int height) {
    const std::unique_ptr<GelDocument> gel = MakeGel(width, height);
    SaveBmp(path, gel->ImageData);
}

// A language file as the program reads it: Windows-1252, CR LF.
inline void WriteLanguageFile(const std::string& path, const std::string& utf8Lines) {
    std::string bytes;
    std::string line;
    for (const char c : utf8Lines + "\n") {
        if (c == '\n') {
            bytes += Utf8ToCp1252(line) + "\r\n";
            line.clear();
        } else {
            line += c;
        }
    }
    WriteFileBytes(path, bytes);
}

// Frees the windows that have accepted to close.
inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The component below `root` whose key is `path`, nullptr when there is none.
inline QObject* FindByPath(QObject* root, const QString& path) {
    for (QObject* component : ComponentsOf(root)) {
        if (IsRelabelled(component) && ComponentPath(component) == path) {
            return component;
        }
    }
    return nullptr;
}

// A main window over `dataDir`, started in English with the given language lines, whose
// questions `ui` answers; what it asked while starting is forgotten.
inline std::unique_ptr<TMainWin> StartedMainWindow(const TempDir& dataDir,
                                                   ScriptedUserInterface& ui,
                                                   const std::string& englishLines) {
    WriteLanguageFile(dataDir.File("Gelmira-EN.txt"), englishLines);
    auto win = std::make_unique<TMainWin>(QString::fromStdString(dataDir.Path().string()));
    win->SetUserInterface(&ui);
    win->LoadStartLanguage();
    ui.Asked.clear();
    return win;
}

}  // namespace gelmira::testing
