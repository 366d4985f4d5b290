#pragma once

// The pictures of the tool buttons and the program, drawn at start-up.

#include <QIcon>
#include <QString>

namespace gelmira {

// The picture of the tool button named `buttonName` ("SpeedOeffnen", ...).
QIcon ToolButtonIcon(const QString& buttonName);
// The program's picture: a gel with a few dark spots.
QIcon ProgramIcon();

}  // namespace gelmira
