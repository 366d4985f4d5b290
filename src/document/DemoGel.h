#pragma once

#include <cstdint>

#include "core/Arrays.h"

namespace gelmira {

// A synthetic gel for trying the program without a scanner: a light background (grey
// about 235, slightly darker towards the lower right), about 120 dark Gaussian spots of
// varied size and depth and a little noise. The picture depends only on the size, so the
// same call always gives the same bytes on every machine.
TByteArray MakeDemoGel(int32_t width = 600, int32_t height = 500);

}  // namespace gelmira
