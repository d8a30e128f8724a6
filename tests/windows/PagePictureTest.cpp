// Word's picture of a page made a PNG file on Windows: an EMF played at 150 pixels per inch on
// white and encoded by WIC, a PNG passed as it is, anything else refused with the user's text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/cli/PagePicture.h"
#include "base/Failure.h"
#include "base/Utf.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/PagePictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::u16string kCannotSave = u"Word 给出的页面图片无法保存为 PNG 图片";

struct PagePicture : testing::Test {
  wintest::ComApartment apartment;  // the program's, as batchprint-cli has it
};

// 100 x 50 mm at 150 pixels per inch.
constexpr std::uint32_t kWidth = 591, kHeight = 295;

}  // namespace

TEST_F(PagePicture, AnEmfIsPlayedOnWhiteAtItsFramesSizeAndEncodedAsPng) {
  const Bytes emf = wintest::halfBlackEmf(100, 50);
  const Bytes png = cli::pngOfPagePicture(emf);
  ASSERT_TRUE(cli::isPng(png));
  const auto page = wintest::decodePng(png);
  ASSERT_TRUE(page);
  EXPECT_NEAR(page->width, kWidth, 2);
  EXPECT_NEAR(page->height, kHeight, 2);
  EXPECT_NEAR(page->dpiX, 150, 1);
  EXPECT_NEAR(page->dpiY, 150, 1);
  const std::uint32_t middle = page->height / 2;
  EXPECT_LT(page->lightest(page->width / 4, middle), 64) << "the left half is the black rectangle";
  EXPECT_GT(page->darkest(page->width * 3 / 4, middle), 240) << "the right half is the paper";
  EXPECT_GT(page->darkest(page->width - 1, page->height - 1), 240);
}

TEST_F(PagePicture, APngPassesByteForByte) {
  const Bytes png = cli::pngOfPagePicture(wintest::halfBlackEmf(20, 10));
  EXPECT_EQ(cli::pngOfPagePicture(png), png);
  const Bytes signatureOnly = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
  EXPECT_EQ(cli::pngOfPagePicture(signatureOnly), signatureOnly);
}

TEST_F(PagePicture, AnythingElseFailsWithTheUsersText) {
  const Bytes emf = wintest::halfBlackEmf(100, 50);
  Bytes wrongSignature = emf;
  wrongSignature[40] ^= 0xFF;
  Bytes emptyFrame = emf;
  std::memcpy(&emptyFrame[32], &emptyFrame[24], 8);  // rclFrame's right and bottom on its left and top
  const std::string text = "not a picture at all, and long enough to be mistaken for a header of some kind";
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"text", Bytes(text.begin(), text.end())},
      {"an EMF's signature broken", wrongSignature},
      {"an EMF's header alone", Bytes(emf.begin(), emf.begin() + 88)},
      {"an EMF whose frame is empty", emptyFrame},
  };
  for (const auto& c : cases) {
    try {
      const Bytes png = cli::pngOfPagePicture(c.bytes);
      ADD_FAILURE() << c.what << ": made " << png.size() << " bytes";
    } catch (const base::Failure& failure) {
      EXPECT_EQ(base::toUtf8(failure.text()), base::toUtf8(kCannotSave)) << c.what;
    }
  }
}
