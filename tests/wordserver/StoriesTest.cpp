// Word's stories on LibreOffice: every place a template shows text (body, tables, text boxes,
// headers and footers of each kind, notes) reached through StoryRanges and NextStoryRange,
// searched with Find, and filled per copy as the print run fills its placeholders.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/FailureText.h"
#include "tests/support/Files.h"
#include "tests/wordserver/StoryWalk.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;
using automation::AutomationError;
using automation::Variant;
using base::fromUtf8;
using base::toUtf8;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using namespace wordservertest;

struct Stories : wordservertest::WordServer {
  Variant app;
  Variant document;

  void SetUp() override {
    app = automation::createObject(u"Word.Application");
    document = app.get(u"Documents").call(u"Open", {{Variant(fromUtf8(copy("placeholders.docx").string()))}});
  }
  void TearDown() override { app.callDropping(u"Quit", {{Variant(0)}}); }

  std::vector<Variant> chain(std::int32_t type) const { return wordservertest::storyChain(document, type); }

  static std::vector<std::u16string> textsOf(const std::vector<Variant>& ranges) {
    std::vector<std::u16string> texts;
    for (const Variant& range : ranges) texts.push_back(range.get(u"Text").asString());
    return texts;
  }
};

std::uint32_t statusOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const AutomationError& error) {
    return error.code();
  }
  return 0;
}

TEST_F(Stories, ReachesEveryStoryOfTheTemplateInWordsOrder) {
  struct Case {
    std::int32_t type;
    std::vector<std::u16string> texts;  // empty: the document has none
  };
  const Case cases[] = {
      {kFootnotes, {u" 脚注 {{2}}\r"}},
      {kEndnotes, {}},
      // The body's boxes in the order of their anchors, not the header's.
      {kTextFrame, {u"{{姓名}}\r\r", u"盒 {{2}}\r"}},
      {kEvenPagesHeader, {}},
      {kPrimaryHeader, {u"页眉 {{1}}\r", u"第二节页眉 {{1}}\r"}},
      {kEvenPagesFooter, {}},
      // The second section's footer is linked to the first's: the office keeps a copy.
      {kPrimaryFooter, {u"页脚 {{2}}\r", u"页脚 {{2}}\r"}},
      {kFirstPageHeader, {u"首页页眉 {{首页}}\r"}},
      {kFirstPageFooter, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    if (c.texts.empty()) {
      EXPECT_EQ(statusOf([&] { document.get(u"StoryRanges").call(u"Item", {{Variant(c.type)}}); }),
                automation::status::word::kNoSuchMember);
      continue;
    }
    const std::vector<Variant> stories = chain(c.type);
    EXPECT_THAT(textsOf(stories), ElementsAreArray(c.texts));
    for (const Variant& story : stories) EXPECT_EQ(story.get(u"StoryType").asInt32(), c.type);
  }

  const std::vector<Variant> main = chain(kMainText);
  ASSERT_EQ(main.size(), 1u);
  const std::string body = toUtf8(main[0].get(u"Text").asString());
  EXPECT_THAT(body, testing::StartsWith("致 {{1}}：兹证明 {{1}} 成绩优异。\r科目\r\a成绩\r\a\r\a"));
  EXPECT_THAT(body, testing::EndsWith("第二页正文。\r第二节正文。\r"));
  EXPECT_EQ(document.get(u"StoryRanges").get(u"Count").asInt32(), 6);

  // The way into the headers Word needs first; a header the pages do not show is an empty one.
  EXPECT_EQ(document.get(u"Sections").get(u"Count").asInt32(), 2);
  const Variant first = document.get(u"Sections").call(u"Item", {{Variant(1)}});
  EXPECT_EQ(first.get(u"Headers").call(u"Item", {{Variant(1)}}).get(u"Range").get(u"StoryType").asInt32(),
            kPrimaryHeader);
  EXPECT_EQ(first.get(u"Headers").call(u"Item", {{Variant(2)}}).get(u"Range").get(u"Text").asString(),
            u"首页页眉 {{首页}}\r");
  const Variant secondFooters = document.get(u"Sections").call(u"Item", {{Variant(2)}}).get(u"Footers");
  EXPECT_EQ(secondFooters.call(u"Item", {{Variant(1)}}).get(u"Range").get(u"Text").asString(), u"页脚 {{2}}\r");
  const Variant noFirstPage = secondFooters.call(u"Item", {{Variant(2)}});
  EXPECT_FALSE(noFirstPage.get(u"Exists").asBool());
  EXPECT_EQ(noFirstPage.get(u"Range").get(u"StoryType").asInt32(), kFirstPageFooter);
  EXPECT_EQ(noFirstPage.get(u"Range").get(u"Text").asString(), u"\r");
}

TEST_F(Stories, HeaderTextBoxesAreTheHeadersShapes) {
  const std::vector<Variant> headers = chain(kPrimaryHeader);
  ASSERT_EQ(headers.size(), 2u);
  const Variant shapes = headers[0].get(u"ShapeRange");
  ASSERT_EQ(shapes.get(u"Count").asInt32(), 1);
  const Variant frame = shapes.call(u"Item", {{Variant(1)}}).get(u"TextFrame");
  EXPECT_EQ(frame.get(u"HasText").asInt32(), -1);
  const Variant box = frame.get(u"TextRange");
  EXPECT_EQ(box.get(u"Text").asString(), u"{{页眉框}}\r");
  EXPECT_EQ(sitesOf(box, u"{{页眉框}}").size(), 1u);
  EXPECT_EQ(sitesOf(headers[0], u"{{页眉框}}").size(), 0u);  // not in the header's own text
  EXPECT_EQ(headers[1].get(u"ShapeRange").get(u"Count").asInt32(), 0);
  EXPECT_EQ(chain(kFirstPageHeader)[0].get(u"ShapeRange").get(u"Count").asInt32(), 0);
}

// The search loop finds each occurrence of its story once, in order, and nothing of the others;
// values put in order read back in that order.
TEST_F(Stories, FindsEveryOccurrenceInItsStoryInOrder) {
  struct Case {
    std::int32_t type;
    std::size_t index;  // along NextStoryRange
    std::u16string placeholder;
    std::vector<std::u16string> values;  // one per occurrence
    std::u16string textAfter;
  };
  const Case cases[] = {
      {kTextFrame, 0, u"{{姓名}}", {u"王五"}, u"王五\r\r"},
      {kTextFrame, 1, u"{{2}}", {u"B"}, u"盒 B\r"},
      {kTextFrame, 1, u"{{姓名}}", {}, u"盒 B\r"},
      {kPrimaryHeader, 0, u"{{1}}", {u"一"}, u"页眉 一\r"},
      {kPrimaryHeader, 1, u"{{1}}", {u"二"}, u"第二节页眉 二\r"},
      {kPrimaryFooter, 0, u"{{2}}", {u"三"}, u"页脚 三\r"},
      {kPrimaryFooter, 1, u"{{2}}", {u"四"}, u"页脚 四\r"},
      {kFirstPageHeader, 0, u"{{首页}}", {u"五"}, u"首页页眉 五\r"},
      {kFootnotes, 0, u"{{2}}", {u"六"}, u" 脚注 六\r"},
      {kFootnotes, 0, u"{{1}}", {}, u" 脚注 六\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.placeholder) + " in story " + std::to_string(c.type) + "/" + std::to_string(c.index));
    const std::vector<Variant> stories = chain(c.type);
    ASSERT_LT(c.index, stories.size());
    const std::vector<Variant> sites = sitesOf(stories[c.index], c.placeholder);
    ASSERT_EQ(sites.size(), c.values.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
      EXPECT_EQ(sites[i].get(u"Text").asString(), c.placeholder);
      sites[i].put(u"Text", Variant(c.values[i]));
    }
    EXPECT_EQ(stories[c.index].get(u"Text").asString(), c.textAfter);
  }

  // The main text: the body and its tables, not the text boxes, the headers or the notes.
  const Variant main = chain(kMainText)[0];
  const std::vector<Variant> ones = sitesOf(main, u"{{1}}");
  ASSERT_EQ(ones.size(), 2u);
  ones[0].put(u"Text", Variant(u"甲"));
  ones[1].put(u"Text", Variant(u"乙"));
  const std::vector<Variant> twos = sitesOf(main, u"{{2}}");
  ASSERT_EQ(twos.size(), 1u);
  twos[0].put(u"Text", Variant(u"丙"));
  EXPECT_EQ(sitesOf(main, u"{{姓名}}").size(), 0u);
  EXPECT_EQ(sitesOf(main, u"{{首页}}").size(), 0u);
  const std::string body = toUtf8(main.get(u"Text").asString());
  EXPECT_THAT(body, testing::StartsWith("致 甲：兹证明 乙 成绩优异。\r"));
  EXPECT_THAT(body, HasSubstr("姓名\r\a丙\r\a"));
  EXPECT_EQ(sitesOf(main, u"丙").size(), 1u);  // a site that starts its cell

  // A range that is not collapsed is searched within itself, and stays as it was without a match.
  const Variant within = ones[0].get(u"Duplicate");
  EXPECT_FALSE(execute(within.get(u"Find"), u"乙"));
  EXPECT_EQ(within.get(u"Text").asString(), u"甲");
  EXPECT_TRUE(execute(within.get(u"Find"), u"甲"));
}

// Per copy each site gets its value and reads it back; the next copy's value replaces it
// whatever the last one held, and the stories read back with it.
TEST_F(Stories, EachCopysValuesReplaceTheLastCopysInEveryStory) {
  struct Site {
    std::int32_t type;
    std::u16string placeholder;
    Variant range;
    Variant story;
  };
  std::vector<Site> sites;
  for (const auto& [type, placeholder] :
       std::vector<std::pair<std::int32_t, std::u16string>>{{kMainText, u"{{1}}"},
                                                            {kMainText, u"{{2}}"},
                                                            {kTextFrame, u"{{姓名}}"},
                                                            {kTextFrame, u"{{2}}"},
                                                            {kPrimaryHeader, u"{{1}}"},
                                                            {kFirstPageHeader, u"{{首页}}"},
                                                            {kPrimaryFooter, u"{{2}}"},
                                                            {kFootnotes, u"{{2}}"}}) {
    for (const Variant& story : chain(type)) {
      for (Variant& range : sitesOf(story, placeholder)) sites.push_back({type, placeholder, std::move(range), story});
    }
  }
  ASSERT_EQ(sites.size(), 11u);  // body 2 + 1, boxes 1 + 1, headers 2, first page 1, footers 2, footnote 1
  const Variant headerBox =
      chain(kPrimaryHeader)[0].get(u"ShapeRange").call(u"Item", {{Variant(1)}}).get(u"TextFrame").get(u"TextRange");
  for (Variant& range : sitesOf(headerBox, u"{{页眉框}}"))
    sites.push_back({kTextFrame, u"{{页眉框}}", range, headerBox});
  ASSERT_EQ(sites.size(), 12u);
  // Each site's value apart from the others', on the page too.
  // (Chinese, so that the page's text keeps it beside the value.)
  const auto suffix = [](std::size_t i) { return std::u16string(1, u"甲乙丙丁戊己庚辛壬癸子丑"[i]); };

  const std::u16string longValue = std::u16string(150, u'长') + std::u16string(150, u'x');
  const std::vector<std::u16string> copies = {u"张三", longValue, u"A^B\vC", u"李四"};
  for (const std::u16string& value : copies) {
    SCOPED_TRACE(toUtf8(value));
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const std::u16string mine = value + suffix(i);
      sites[i].range.put(u"Text", Variant(mine));
      EXPECT_EQ(sites[i].range.get(u"Text").asString(), mine) << i;
    }
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const std::string story = toUtf8(sites[i].story.get(u"Text").asString());
      EXPECT_THAT(story, HasSubstr(toUtf8(value + suffix(i)))) << i;
      EXPECT_THAT(story, Not(HasSubstr("{{"))) << i;
    }
  }
  // A caret in the document is found as the print run asks for one.
  EXPECT_EQ(sitesOf(chain(kMainText)[0], u"A^^B").size(), 0u);
  sites[0].range.put(u"Text", Variant(u"A^B"));
  EXPECT_EQ(sitesOf(chain(kMainText)[0], u"A^^B").size(), 1u);

  const fs::path pdf = folder.path() / "copy.pdf";
  document.callDropping(u"ExportAsFixedFormat", {{Variant(fromUtf8(pdf.string())), Variant(17)}});
  const std::string printed = wordservertest::pdfText(pdf);
  EXPECT_THAT(printed, HasSubstr("A^B：兹证明 李四乙")) << printed;
  for (std::size_t i = 1; i < sites.size(); ++i)
    EXPECT_THAT(printed, HasSubstr(toUtf8(u"李四" + suffix(i)))) << printed;
  EXPECT_THAT(printed, Not(HasSubstr("{{"))) << printed;
}

// The XML of the run that holds text, up to the text, in the saved package's parts: its
// properties. The first such run at or after from.
std::string runPropertiesOf(const std::string& xml, const std::string& text, std::size_t from = 0) {
  const auto at = xml.find(text, from);
  if (at == std::string::npos) return "(no run with " + text + ")";
  std::size_t run = 0;
  for (const char* start : {"<w:r>", "<w:r "}) {
    const auto found = xml.rfind(start, at);
    if (found != std::string::npos) run = std::max(run, found);
  }
  return xml.substr(run, at - run);
}

// The new text takes the format of the placeholder's first character, in every story, also
// across a line break.
TEST_F(Stories, ValuesTakeTheFormatOfTheirPlaceholders) {
  const auto fill = [&](std::int32_t type, const std::u16string& placeholder, const std::u16string& value) {
    for (const Variant& story : chain(type)) {
      for (const Variant& site : sitesOf(story, placeholder)) {
        site.put(u"Text", Variant(u"旧值"));  // a copy before: the value replaces the last one
        site.put(u"Text", Variant(value));
      }
    }
  };
  fill(kMainText, u"{{1}}", u"正文值\v第二行");
  fill(kMainText, u"{{2}}", u"表格值");
  fill(kTextFrame, u"{{姓名}}", u"文本框值");
  fill(kFirstPageHeader, u"{{首页}}", u"首页值");
  const fs::path saved = folder.path() / "filled.docx";
  app.get(u"Documents").callDropping(u"Save", {{Variant(fromUtf8(saved.string()))}});

  const fs::path unpacked = folder.path() / "filled";
  fs::create_directories(unpacked);
  const auto result = testsupport::runProgram(
      {BATCHPRINT_CMAKE, "-E", "chdir", unpacked.string(), BATCHPRINT_CMAKE, "-E", "tar", "xf", saved.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::string xml;
  for (const auto& part : fs::directory_iterator(unpacked / "word")) {
    if (part.path().extension() == ".xml") xml += testsupport::readFile(part.path());
  }

  struct Case {
    const char* value;
    std::vector<std::string> has, hasNot;
  };
  const std::string boldRed20[] = {"<w:b/>", "<w:color w:val=\"FF0000\"/>", "<w:sz w:val=\"40\"/>"};
  const Case cases[] = {
      // The first {{1}} is formatted, the second is not: both pieces of each value follow it.
      {"正文值", {boldRed20[0], boldRed20[1], boldRed20[2]}, {}},
      {"第二行", {boldRed20[0], boldRed20[1], boldRed20[2]}, {}},
      {"表格值", {"<w:i/>", "<w:u w:val=\"single\"/>"}, {"<w:b/>"}},
      {"文本框值", {"w:eastAsia=\"WenQuanYi Micro Hei Mono\"", "<w:color w:val=\"0000FF\"/>"}, {"<w:b/>"}},
      {"首页值", {boldRed20[0], boldRed20[1], boldRed20[2]}, {}},
  };
  for (const Case& c : cases) {
    const std::string properties = runPropertiesOf(xml, c.value);
    for (const std::string& part : c.has) EXPECT_THAT(properties, HasSubstr(part)) << c.value;
    for (const std::string& part : c.hasNot) EXPECT_THAT(properties, Not(HasSubstr(part))) << c.value;
  }
  // The second occurrence of {{1}} was plain and stays so.
  const std::string plain = runPropertiesOf(xml, "正文值", xml.find("正文值") + 1);
  EXPECT_THAT(plain, testing::StartsWith("<w:r"));
  EXPECT_THAT(plain, Not(HasSubstr("<w:b/>")));
  EXPECT_THAT(xml, Not(HasSubstr("旧值")));
}

}  // namespace
