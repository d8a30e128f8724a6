#pragma once
// The pictures a PDF holds, as pdfimages lists them, and where a colour shows on one of its
// pages, as pdftoppm draws the page: in points from the page's top-left corner.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ChildProgram.h"

namespace wordservertest {

struct PdfImage {
  int page = 0;
  int width = 0, height = 0;  // pixels
  double xPpi = 0, yPpi = 0;
  double widthPoints() const { return width * 72.0 / xPpi; }
  double heightPoints() const { return height * 72.0 / yPpi; }
};

inline std::vector<PdfImage> imagesOf(const std::filesystem::path& pdf) {
  const auto listed = testsupport::runProgram({"/usr/bin/pdfimages", "-list", pdf.string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  std::vector<PdfImage> images;
  std::istringstream lines(listed.out);
  std::string line;
  std::getline(lines, line);  // the heading and its rule
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PdfImage image;
    std::string number, type, colour, components, bits, encoding, interpolated, object, id;
    fields >> image.page >> number >> type >> image.width >> image.height >> colour >> components >> bits >> encoding >>
        interpolated >> object >> id >> image.xPpi >> image.yPpi;
    if (fields && type == "image") images.push_back(image);
  }
  return images;
}

struct PageArea {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// The smallest box holding every pixel near the colour ("#2040C0"), or none.
inline std::optional<PageArea> colourOnPage(const std::filesystem::path& pdf, int page, const std::string& colour,
                                            const std::filesystem::path& scratch) {
  constexpr int kDpi = 144;
  const std::filesystem::path drawn = scratch / ("page" + std::to_string(page));
  const auto rendered =
      testsupport::runProgram({"/usr/bin/pdftoppm", "-r", std::to_string(kDpi), "-f", std::to_string(page), "-l",
                               std::to_string(page), "-singlefile", "-png", pdf.string(), drawn.string()});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  const auto found = testsupport::runProgram({"/usr/bin/convert", drawn.string() + ".png", "-fuzz", "15%", "-fill",
                                              "white", "+opaque", colour, "-format", "%@", "info:"});
  std::filesystem::remove(drawn.string() + ".png");
  EXPECT_EQ(found.exitCode, 0) << found.err;
  int width = 0, height = 0, x = 0, y = 0;
  if (std::sscanf(found.out.c_str(), "%dx%d+%d+%d", &width, &height, &x, &y) != 4 || width == 0) return std::nullopt;
  constexpr double kPoints = 72.0 / kDpi;
  return PageArea{x * kPoints, y * kPoints, width * kPoints, height * kPoints};
}

}  // namespace wordservertest
