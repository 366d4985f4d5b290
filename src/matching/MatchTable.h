#pragma once

// The exported intensity table beside the matchset file: tab-separated text for
// spreadsheets, lines ended by CR LF.
//
//   title line    per gel: its full path, a tab and its KalFactor with two decimals and the
//                 decimal separator of the user's locale; two tabs before every gel but
//                 the first
//   heading line  "Nr.", a tab, "Int." and a tab, once per gel
//   one line per match row 1..RowCount: per gel the spot number, a tab and its KalInten
//                 with two decimals and a decimal comma, a tab before every gel but the
//                 first; a gel without a spot in the row gives "0" and "0,00"

#include <string>

#include "core/BinaryFile.h"
#include "matching/Calibration.h"
#include "matching/Matchset.h"

namespace gelmira {

// The table's file name: the matchset file's with "TXT" for its three-character
// extension ("set.mat" gives "set.TXT"); a name without one gets ".TXT" appended.
std::string MatchTableFileName(const std::string& matchFile);

// A number of the table: FixedText(value, 2, 7, separator), computed exactly from the
// float's own bits for the magnitudes an intensity has (below 100000), which is many times
// faster; any other value is left to FixedText itself.
std::string MatchTableNumber(float value, char separator);

// The table of the open matchset; the factors come from `calibration`, the factor's
// decimal separator is `separator`.
std::string MatchTableText(const MatchType& matchset, Calibration& calibration, char separator);
bool WriteMatchTable(BinaryFile& file, const MatchType& matchset, Calibration& calibration,
                     char separator);

}  // namespace gelmira
