// Where a placeholder's value stands on the page, as the preview of the first copy asks for each
// site: Information's page, start and end, the first character's font size, whether it lies in a
// table; measured against the PDF's words (pdftotext -bbox) and the page's picture, on the real
// office and placeholders.docx.

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/FailureText.h"
#include "tests/support/Files.h"
#include "tests/wordserver/PdfWords.h"
#include "tests/wordserver/StoryWalk.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/Stories.h"
#include "wordauto/automation/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;
using automation::Variant;
using base::fromUtf8;
using base::toUtf8;
using namespace wordservertest;

constexpr double kPixelsPerPoint = 96.0 / 72.0;  // the server draws pages at 96 pixels per inch
constexpr double kSlack = 2;                      // points

// What the preview asks of a site, in points.
struct SiteBox {
  std::int32_t page, left, top, right, size;
  bool inTable;
};

Variant information(const Variant& range, std::int32_t type) {
  return range.call(u"Information", {{Variant(type)}});
}

SiteBox boxOf(const Variant& site) {
  const Variant end = site.get(u"Duplicate");
  end.callDropping(u"Collapse", {{Variant(0)}});
  return {information(site, 3).asInt32(),           information(site, 5).asInt32(),
          information(site, 6).asInt32(),           information(end, 5).asInt32(),
          site.get(u"Font").get(u"Size").asInt32(), information(site, 12).asBool()};
}

std::string describe(const SiteBox& box) {
  return "page " + std::to_string(box.page) + " x " + std::to_string(box.left) + ".." + std::to_string(box.right) +
         " y " + std::to_string(box.top) + " size " + std::to_string(box.size);
}

struct Sites : WordServer {
  Variant app;
  Variant document;
  std::map<std::int32_t, fs::path> pictures;

  void SetUp() override {
    app = automation::createObject(u"Word.Application");
    document = app.get(u"Documents").call(u"Open", {{Variant(fromUtf8(copy("placeholders.docx").string()))}});
  }
  void TearDown() override { app.callDropping(u"Quit", {{Variant(0)}}); }

  Variant story(std::int32_t type, std::size_t index) const {
    const auto stories = storyChain(document, type);
    EXPECT_LT(index, stories.size()) << type;
    return index < stories.size() ? stories[index] : Variant();
  }
  Variant headerBox() const {
    return story(kPrimaryHeader, 0).get(u"ShapeRange").call(u"Item", {{Variant(1)}}).get(u"TextFrame").get(u"TextRange");
  }

  std::multimap<std::string, PrintedWord> printedWords() const {
    const fs::path pdf = folder.path() / "copy.pdf";
    document.callDropping(u"ExportAsFixedFormat", {{Variant(fromUtf8(pdf.string())), Variant(17)}});
    return wordsOf(pdf);
  }

  // Whether the page's picture has dark pixels inside the box.
  bool darkInside(const SiteBox& box) {
    auto& picture = pictures[box.page];
    if (picture.empty()) {
      const Variant bits = document.get(u"ActiveWindow")
                               .get(u"Panes")
                               .call(u"Item", {{Variant(1)}})
                               .get(u"Pages")
                               .call(u"Item", {{Variant(box.page)}})
                               .get(u"EnhMetaFileBits");
      picture = folder.path() / ("page" + std::to_string(box.page) + ".png");
      testsupport::writeFile(picture, std::string(bits.asBytes().begin(), bits.asBytes().end()));
    }
    const auto px = [](double points) { return std::to_string(std::lround(points * kPixelsPerPoint)); };
    const std::string crop = px(box.right - box.left) + "x" + px(box.size) + "+" + px(box.left) + "+" + px(box.top);
    const auto result = testsupport::runProgram(
        {"/usr/bin/convert", picture.string(), "-crop", crop, "+repage", "-format", "%[fx:minima]", "info:"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return std::stod(result.out.empty() ? "1" : result.out) < 0.5;
  }
};

// Each site's box is where the printed page shows its value: from the value's first glyph to its
// last, its line's top no lower than the glyphs and reaching into them, on the page that first
// shows it; only the table's site lies in a table.
TEST_F(Sites, EachValueStandsInItsSitesBox) {
  struct Case {
    std::string what;
    std::function<Variant()> story;
    std::u16string placeholder;
    std::size_t occurrence;
    std::u16string value;
    std::int32_t page, size;
    bool inTable;
  };
  const Case cases[] = {
      {"body, bold 20", [&] { return story(kMainText, 0); }, u"{{1}}", 0, u"值甲", 1, 20, false},
      {"body", [&] { return story(kMainText, 0); }, u"{{1}}", 1, u"值乙", 1, 12, false},
      {"table cell", [&] { return story(kMainText, 0); }, u"{{2}}", 0, u"值丙", 1, 12, true},
      {"text frame", [&] { return story(kTextFrame, 0); }, u"{{姓名}}", 0, u"值丁", 1, 12, false},
      {"drawing shape's text box", [&] { return story(kTextFrame, 1); }, u"{{2}}", 0, u"值戊", 1, 12, false},
      {"primary header", [&] { return story(kPrimaryHeader, 0); }, u"{{1}}", 0, u"值己", 2, 12, false},
      {"the primary header's text box", [&] { return headerBox(); }, u"{{页眉框}}", 0, u"值庚", 2, 12, false},
      {"first-page header, bold 20", [&] { return story(kFirstPageHeader, 0); }, u"{{首页}}", 0, u"值辛", 1, 20,
       false},
      {"footer", [&] { return story(kPrimaryFooter, 0); }, u"{{2}}", 0, u"值壬", 2, 12, false},
      {"second section's header", [&] { return story(kPrimaryHeader, 1); }, u"{{1}}", 0, u"值癸", 3, 12, false},
      {"second section's footer", [&] { return story(kPrimaryFooter, 1); }, u"{{2}}", 0, u"值子", 3, 12, false},
      {"footnote", [&] { return story(kFootnotes, 0); }, u"{{2}}", 0, u"值丑", 1, 12, false},
  };
  // Every site found and given its value first, as a copy is filled, then each measured: a value
  // changes its line.
  std::vector<Variant> sites;
  for (const Case& c : cases) {
    const std::vector<Variant> found = sitesOf(c.story(), c.placeholder);
    ASSERT_LT(c.occurrence, found.size()) << c.what;
    sites.push_back(found[c.occurrence]);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) sites[i].put(u"Text", Variant(cases[i].value));
  const auto printed = printedWords();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const SiteBox box = boxOf(sites[i]);
    const auto word = firstPrinted(printed, toUtf8(c.value));
    ASSERT_TRUE(word) << c.what << ": not printed";
    const std::string where = c.what + ": " + describe(box) + ", printed on page " + std::to_string(word->page) +
                              " x " + std::to_string(word->xMin) + ".." + std::to_string(word->xMax) + " y " +
                              std::to_string(word->yMin) + ".." + std::to_string(word->yMax);
    EXPECT_EQ(box.page, c.page) << where;
    EXPECT_EQ(word->page, c.page) << where;
    EXPECT_EQ(box.size, c.size) << where;
    EXPECT_EQ(box.inTable, c.inTable) << where;
    EXPECT_NEAR(box.left, word->xMin, kSlack) << where;
    EXPECT_NEAR(box.right, word->xMax, kSlack) << where;
    EXPECT_LE(box.top, word->yMin + kSlack) << where;
    EXPECT_GT(box.top + box.size, word->yMin) << where;
    EXPECT_TRUE(darkInside(box)) << where;
  }
}

// The example certificate's double-spaced sentence: a value after an opening quote, carried to
// the next line with it, and one inside the first line; the name in its text box over the
// picture (1.15 lines). The box the preview draws stands where each value's glyphs do: Word's
// line tops, the room the spacing adds above each line, the text below it.
TEST_F(Sites, TheExampleCertificatesValuesStandInTheBoxesThePreviewDraws) {
  const fs::path example = templates / "certificate-placeholders.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate-placeholders.docx", example);
  for (const std::u16string award : {u"优秀员工", u"最佳团队贡献奖"}) {
    document.callDropping(u"Close", {{Variant(0)}});
    document = app.get(u"Documents").call(u"Open", {{Variant(fromUtf8(example.string()))}});
    const Variant awardSite = sitesOf(story(kMainText, 0), u"{{奖项}}").at(0);
    const Variant yearSite = sitesOf(story(kMainText, 0), u"{{年度}}").at(0);
    const Variant nameSite = sitesOf(story(kTextFrame, 0), u"{{姓名}}").at(0);
    awardSite.put(u"Text", Variant(award));
    yearSite.put(u"Text", Variant(u"2025"));
    nameSite.put(u"Text", Variant(u"欧阳晓雯"));
    const auto printed = printedWords();
    for (const auto& [site, value, rule, spacing] :
         {std::tuple{awardSite, award, 2, 24}, std::tuple{yearSite, std::u16string(u"2025"), 2, 24},
          std::tuple{nameSite, std::u16string(u"欧阳晓雯"), 5, 14}}) {
      const Variant format = site.get(u"ParagraphFormat");
      EXPECT_EQ(format.get(u"LineSpacingRule").asInt32(), rule) << toUtf8(value);
      EXPECT_EQ(format.get(u"LineSpacing").asInt32(), spacing) << toUtf8(value);
      const word::SiteOnPage drawn = word::TextSite(site.asObject()).onPage();
      const SiteBox box{drawn.page, drawn.box.left, drawn.box.top, drawn.box.left + drawn.box.width,
                        drawn.box.height, drawn.inTable};
      // pdftotext keeps the quotes and the words beside a value in its word
      std::optional<PrintedWord> word;
      for (const auto& [text, at] : printed) {
        if (text.find(toUtf8(value)) != std::string::npos) word = at;
      }
      ASSERT_TRUE(word) << toUtf8(value) << ": not printed";
      const std::string where = toUtf8(value) + ": " + describe(box) + ", printed y " + std::to_string(word->yMin) +
                                ".." + std::to_string(word->yMax);
      EXPECT_EQ(box.page, 1) << where;
      EXPECT_NEAR(box.top, word->yMin, kSlack) << where;
      EXPECT_NEAR(box.left, word->xMin + (value == award ? 16 : 0), kSlack) << where;  // after the quote
      EXPECT_TRUE(darkInside(box)) << where;
    }
    pictures.clear();
  }
}

// A header, its text box and a footer that repeat on later pages answer for the first page that
// shows them, wherever the selection stands, and at the place where each of their pages shows them.
TEST_F(Sites, ARepeatedHeaderAnswersForTheFirstPageThatShowsIt) {
  const Variant header = sitesOf(story(kPrimaryHeader, 0), u"{{1}}").at(0);
  const Variant footer = sitesOf(story(kPrimaryFooter, 0), u"{{2}}").at(0);
  const Variant inBox = sitesOf(headerBox(), u"{{页眉框}}").at(0);
  header.put(u"Text", Variant(u"值己"));
  footer.put(u"Text", Variant(u"值壬"));
  inBox.put(u"Text", Variant(u"值庚"));
  const SiteBox headerAlone = boxOf(header), footerAlone = boxOf(footer);

  // Lines enough to carry the first page's text over to the next (its 20-point lines), not over
  // two: the second page now shows the header as the third does.
  std::u16string lines = u"长";
  for (int i = 0; i < 30; ++i) lines += u"\v行";
  sitesOf(story(kMainText, 0), u"{{1}}").at(0).put(u"Text", Variant(lines));
  app.get(u"Selection").callDropping(u"EndKey", {{Variant(6)}});  // to the document's last page

  const auto printed = printedWords();
  // The office places the header's box anew once the pages change (from its paragraph's left to
  // the offset it has), and the box is measured where the pages show it now.
  for (const auto& [what, site, alone, value] :
       {std::tuple{"header", header, std::optional(headerAlone), "值己"},
        std::tuple{"footer", footer, std::optional(footerAlone), "值壬"},
        std::tuple{"the header's text box", inBox, std::optional<SiteBox>(), "值庚"}}) {
    const SiteBox box = boxOf(site);
    if (alone) {
      EXPECT_EQ(describe(box), describe(*alone)) << what;
    }
    std::vector<std::int32_t> pages;
    const auto [from, to] = printed.equal_range(value);
    for (auto it = from; it != to; ++it) {
      pages.push_back(it->second.page);
      EXPECT_NEAR(box.left, it->second.xMin, kSlack) << what << " on page " << it->second.page;
      EXPECT_LE(box.top, it->second.yMin + kSlack) << what << " on page " << it->second.page;
      EXPECT_GT(box.top + box.size, it->second.yMin) << what << " on page " << it->second.page;
    }
    EXPECT_EQ(pages, (std::vector<std::int32_t>{2, 3})) << what;
  }
}

// The whole of a story answers for its start and its end; a header the section does not show
// lies in no table and has no place; a table's whole range and its cells lie in a table.
TEST_F(Sites, InformationOfWholeStoriesAndTables) {
  const Variant content = document.get(u"Content");
  EXPECT_EQ(information(content, 3).asInt32(), 3);
  EXPECT_FALSE(information(content, 12).asBool());
  const Variant start = content.get(u"Duplicate");
  start.callDropping(u"Collapse", {{Variant(1)}});
  EXPECT_EQ(information(content, 5).asInt32(), information(start, 5).asInt32());
  EXPECT_EQ(information(content, 6).asInt32(), information(start, 6).asInt32());

  const Variant noFirstPage =
      document.get(u"Sections").call(u"Item", {{Variant(2)}}).get(u"Footers").call(u"Item", {{Variant(2)}}).get(u"Range");
  EXPECT_FALSE(information(noFirstPage, 12).asBool());
  EXPECT_EQ(testsupport::failureText([&] { information(noFirstPage, 5); }),
            u"这一节的页面上没有这个页眉或页脚，无法编辑或查找");

  const Variant table = document.get(u"Tables").call(u"Item", {{Variant(2)}});
  EXPECT_TRUE(information(table.get(u"Range"), 12).asBool());
  const Variant cell = table.call(u"Cell", {{Variant(1), Variant(2)}}).get(u"Range");
  EXPECT_TRUE(information(cell, 12).asBool());
  EXPECT_EQ(cell.get(u"Font").get(u"Size").asInt32(), 12);
  // The cell's own range keeps its box's place: its border, left of its text.
  const SiteBox text = boxOf(sitesOf(story(kMainText, 0), u"{{2}}").at(0));
  EXPECT_LT(information(cell, 5).asInt32(), text.left);
  EXPECT_LT(information(cell, 6).asInt32(), text.top + 1);
}

}  // namespace
