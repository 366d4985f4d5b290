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
    // In a gel of a set: the index of the sample's spot this one is, -1 for a spot of this
    // gel only.
    int32_t SampleSpot = -1;
};

struct DemoGel {
    TByteArray Image;
    std::vector<DemoGelSpot> Spots;
};

DemoGel MakeDemoGel(const DemoGelOptions& options);
TByteArray MakeDemoGel(int32_t width = 600, int32_t height = 500);

// One run of the sample in a set of gels: where its spots land and which are missing. The
// spots move by a turn and a stretch about the image centre, a bend (rows sag by
// Bend * (x - centre)² / width pixels) and a shift.
struct DemoGelRun {
    double Dx = 0, Dy = 0;  // pixels
    double Angle = 0;       // radians
    double Scale = 1;
    double Bend = 0;
    double Missing = 0;     // share of the sample's spots that this gel lacks
    int Added = 0;          // spots of this gel only
    uint32_t Seed = 1;      // decides the missing and added spots and the noise
};

// The gels of one sample: the sample's spots (options.Spots of them, drawn from
// options.Seed) in each run, every spot telling which of the sample's it is. A run that
// moves nothing and lacks nothing draws the sample's gel itself, noise aside.
std::vector<DemoGel> MakeDemoGelSet(const DemoGelOptions& sample,
                                    const std::vector<DemoGelRun>& runs);

}  // namespace gelmira
