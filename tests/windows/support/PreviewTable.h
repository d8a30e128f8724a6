#pragma once
// What the recording Word answers for a look at the first copy's page, as Word would for a
// template whose first table is one row of two cells on page 1 of a 100 x 50 mm page:
// (1, 1) "姓名" and (1, 2) empty, their font 10.5 pt, and the page's picture, an EMF of that size
// (PagePictures.h).

#include <cstdint>
#include <vector>

#include "tests/windows/support/RecordingServer.h"

namespace wintest {

// The page in points, as Word answers PageWidth and PageHeight.
constexpr float kPreviewPageWidth = 283.5f, kPreviewPageHeight = 141.7f;
constexpr int kPreviewPageWidthMm = 100, kPreviewPageHeightMm = 50;

void answerPreviewTable(RecordingServer& server);

}  // namespace wintest
