#include "document/GelDocument.h"

namespace gelmira {

bool GelDocument::Open(const std::string&, UserInterface&, Progress&) { return false; }
bool GelDocument::Save(UserInterface&, Progress&) { return false; }
void GelDocument::OpenSeg(UserInterface&) {}
void GelDocument::CalcChanges(Progress&) {}
bool GelDocument::CloseQuery(UserInterface&, Progress&, bool) { return true; }
int GelDocument::ExistingSpots() const { return 0; }
void GelDocument::ComputeGreyRangeAndSpotCount() {}

}  // namespace gelmira
