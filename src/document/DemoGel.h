#pragma once

#include <cstdint>
#include <vector>

#include "core/Arrays.h"

namespace gelmira {

// A synthetic gel for trying the program without a scanner and for the tests: a light
// background (grey about 235, slightly darker towards the lower right), dark Gaussian spots
// of varied size and depth, a little noise and, when asked for, a vertical and a
// horizontal streak. The picture depends only on the options, so the same options always
// give the same bytes on every machine.
struct DemoGelOptions {
    int32_t Width = 600;
    int32_t Height = 500;
    int Spots = 120;
    bool Streaks = false;
    uint32_t Seed = 19991231u;
};

// One drawn spot: its ground truth.
struct DemoGelSpot {
    double X = 0, Y = 0;            // centre, 0-based pixels, y downwards
    double SigmaX = 0, SigmaY = 0;  // in pixels
    double Depth = 0;               // peak optical density above the background
    double PeakGrey() const;        // how many grey levels the centre lies below the background
};

struct DemoGel {
    TByteArray Image;
    std::vector<DemoGelSpot> Spots;
};

DemoGel MakeDemoGel(const DemoGelOptions& options);
TByteArray MakeDemoGel(int32_t width = 600, int32_t height = 500);

}  // namespace gelmira
