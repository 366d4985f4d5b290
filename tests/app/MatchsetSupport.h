#pragma once

// Matchsets in the window tests: file dialogs answered from a list, small gels whose
// spots lie where a test wants them, and landmarks confirmed as the landmark tool does.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <vector>

#include "SpotToolsSupport.h"
#include "app/FileDialog.h"
#include "app/MainWin.h"
#include "matching/Landmarks.h"

namespace gelmira::testing {

// Answers the window's file dialogs in order, and remembers which dialogs were shown; a
// dialog with no answer left is cancelled.
class FileAnswers {
public:
    explicit FileAnswers(TMainWin& win) {
        win.SetFileChooser([this](const TFileDialog& dialog) {
            Shown.append(dialog.objectName());
            if (Files.empty()) {
                return QString();
            }
            const QString file = Files.front();
            Files.pop_front();
            return file;
        });
    }

    void Add(const std::string& file) { Files.push_back(QString::fromStdString(file)); }

    std::deque<QString> Files;
    QStringList Shown;  // the dialogs' names: "OpenDialog", "OpenMatch", "SaveMatch"
};

// Where the test spots lie: spot n (1-based) covers the 8 x 8 pixels from these corners,
// far enough apart that no spot lies within 10 pixels of another.
inline constexpr int TestSpotCorners[][2] = {{10, 10}, {40, 10}, {70, 10}, {10, 40},
                                             {40, 40}, {70, 40}, {10, 70}, {40, 70}};

// Gives a gel the first `count` test spots with the intensity `intensity` each.
inline void AddTestSpots(GelDocument& document, int count, float intensity = 10.0f) {
    for (int spot = 1; spot <= count; ++spot) {
        const int left = TestSpotCorners[spot - 1][0];
        const int top = TestSpotCorners[spot - 1][1];
        AddRectSpot(document, spot, left, top, left + 7, top + 7);
        document.Spots.SpotInten[static_cast<std::size_t>(spot)] = intensity;
    }
}

// Confirms spots first..last of every gel as the next landmarks, one landmark per number.
inline bool ConfirmTestLandmarks(MatchType& matchset, int last, UserInterface& ui,
                                 int first = 1) {
    for (int spot = first; spot <= last; ++spot) {
        const std::vector<int32_t> picks(static_cast<std::size_t>(matchset.ImageCount), spot);
        if (!ConfirmLandmark(matchset, picks, ui)) {
            return false;
        }
    }
    return true;
}

}  // namespace gelmira::testing
