// The document editing operations of the in-house connection, done by "Word.application" on
// LibreOffice; results are read back from the saved file, the printed page or the office.

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/FailureText.h"
#include "tests/support/Files.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

using base::fromUtf8;
using base::toUtf8;
using automation::Variant;
using testing::HasSubstr;
using testing::Not;
using testsupport::failureText;
using testsupport::readFile;
namespace fs = std::filesystem;

namespace {

// The fixture for each test here: a connection with one new, empty document. The base class is
// built first, so the server is registered and the printer set before word exists, and it is torn
// down last.
struct WordEditing : wordservertest::WordServer {
  // A new document in a connection of its own.
  TqozWord word{true};
  // The check only reports and lets the test body run on, with the connection's own failure text
  // in the output.
  WordEditing() {
    word.createnewfile();
    EXPECT_TRUE(word.isDocumentOpen()) << toUtf8(word.lastFailure());
  }
  // The office has to be let go here, because the base class's destructor runs next and expects no
  // office process to be left.
  ~WordEditing() override { word.free(); }

  // In UTF-16, as the connection takes names. documentXml takes the bare UTF-8 name instead and
  // adds the folder itself.
  std::u16string path(const std::string& name) const { return fromUtf8((folder.path() / name).string()); }

  // The main part of a saved .docx, unpacked with CMake's own archive reader.
  std::string documentXml(const std::string& docx) {
    // Each archive gets a directory named after itself, so the parts of two saved files never mix.
    const fs::path unpacked = folder.path() / (docx + ".unpacked");
    fs::create_directories(unpacked);
    // tar unpacks into the working directory, hence the chdir. The archive's own path must
    // therefore be absolute, or it would be looked up inside the new directory.
    const auto result = testsupport::runProgram({BATCHPRINT_CMAKE, "-E", "chdir", unpacked.string(), BATCHPRINT_CMAKE,
                                                 "-E", "tar", "xf", (folder.path() / docx).string()});
    // An ASSERT cannot stand in a function that returns a value, so a failed unpacking is reported
    // here and the read is still tried.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return readFile(unpacked / "word" / "document.xml");
  }
};

// Colour is in Word's order, blue in the high byte and red in the low one: 0x0000FF is red and is
// saved as FF0000. Size is in points.
TFont font(unsigned style, std::uint32_t colour, std::u16string face, std::int32_t size) {
  TFont f;
  f.Style = style;
  f.Color = colour;
  f.Name = std::move(face);
  f.Size = size;
  return f;
}

// Counts occurrences that do not overlap, since each search starts behind the last match. part
// must not be empty: the position would then never advance and the loop would not end.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Plain unsigned values, so that a test can join several with | into one Style.
constexpr unsigned kBold = static_cast<unsigned>(TFontStyle::fsBold);
constexpr unsigned kItalic = static_cast<unsigned>(TFontStyle::fsItalic);
constexpr unsigned kUnderline = static_cast<unsigned>(TFontStyle::fsUnderline);

// The XML of the paragraph that holds text, its properties and runs.
std::string paragraphWith(const std::string& xml, const std::string& text) {
  // Matches only where text is the whole content of an element. "粗体" out of "粗体Bold" is thus found
  // only if the saved file keeps the two scripts in separate runs.
  const auto at = xml.find(">" + text + "<");
  if (at == std::string::npos) return "(no paragraph with " + text + ")";
  std::size_t begin = 0;
  // The tag comes with or without attributes, and a search for "<w:p" alone would also stop at
  // "<w:pPr>". The later of the two hits before the text is the start of its own paragraph.
  for (const char* start : {"<w:p>", "<w:p "}) {
    const auto found = xml.rfind(start, at);
    if (found != std::string::npos) begin = std::max(begin, found);
  }
  return xml.substr(begin, xml.find("</w:p>", at) - begin);
}

}  // namespace

// Each call gives text, font, alignment and whether a new paragraph follows. The three lines
// differ in style, colour, face and size, so that a setting carried over from the line before
// shows up in the saved XML.
TEST_F(WordEditing, FormattedTextIsTypedAtTheSelectionInEveryScript) {
  // Red in Word's order; the class's default system colour is refused and skipped.
  word.addtext(u"粗体Bold", font(kBold, 0x0000FF, u"WenQuanYi Micro Hei", 14), 1, true);
  word.addtext(u"斜体Italic", font(kItalic | kUnderline, 0xFF000008, u"DejaVu Serif", 9), 2, true);
  word.addtext(u"普通Plain", font(0, 0x00FF00, u"DejaVu Sans", 12), 3, false);
  // The last call asks for no new paragraph; the closing \r is the mark that ends the document's
  // last one.
  EXPECT_EQ(word.gettext(), u"粗体Bold\r斜体Italic\r普通Plain\r");
  word.saveto(path("formatted.docx"));

  const std::string xml = documentXml("formatted.docx");
  const std::string first = paragraphWith(xml, "粗体");
  EXPECT_THAT(first, HasSubstr("<w:jc w:val=\"center\"/>"));
  EXPECT_THAT(first, HasSubstr("<w:b/>"));
  EXPECT_THAT(first, HasSubstr("<w:bCs/>"));
  EXPECT_THAT(first, Not(HasSubstr("<w:i/>")));
  EXPECT_THAT(first, Not(HasSubstr("<w:u w:val=\"single\"/>")));
  EXPECT_THAT(first, HasSubstr("<w:color w:val=\"FF0000\"/>"));
  EXPECT_THAT(first, HasSubstr("w:eastAsia=\"WenQuanYi Micro Hei\""));
  EXPECT_THAT(first, HasSubstr("w:ascii=\"WenQuanYi Micro Hei\""));
  // The file counts in half points: 14 points become 28, and the 9 points of the second line
  // become 18.
  EXPECT_THAT(first, HasSubstr("<w:sz w:val=\"28\"/>"));
  EXPECT_THAT(first, HasSubstr("<w:szCs w:val=\"28\"/>"));

  const std::string second = paragraphWith(xml, "斜体");
  EXPECT_THAT(second, HasSubstr("<w:jc w:val=\"right\"/>"));
  EXPECT_THAT(second, HasSubstr("<w:i/>"));
  EXPECT_THAT(second, HasSubstr("<w:u w:val=\"single\"/>"));
  // Bold was on for the line before and has to be switched off again, as does the underline for
  // the third line.
  EXPECT_THAT(second, Not(HasSubstr("<w:b/>")));
  EXPECT_THAT(second, HasSubstr("<w:color w:val=\"FF0000\"/>"));  // the refused colour left red on
  EXPECT_THAT(second, HasSubstr("w:eastAsia=\"DejaVu Serif\""));
  EXPECT_THAT(second, HasSubstr("<w:sz w:val=\"18\"/>"));

  const std::string third = paragraphWith(xml, "普通");
  EXPECT_THAT(third, HasSubstr("<w:jc w:val=\"both\"/>"));
  EXPECT_THAT(third, HasSubstr("<w:color w:val=\"00FF00\"/>"));
  EXPECT_THAT(third, Not(HasSubstr("<w:u w:val=\"single\"/>")));
}

// Every move is checked by the letter typed after it: the final text shows where each one landed.
TEST_F(WordEditing, CursorMovesPlaceTheTextTypedNext) {
  const TFont plain = font(0, 0, u"DejaVu Sans", 12);
  word.addtext(u"一", plain, 0, true);
  word.addtext(u"二", plain, 0, true);
  word.addtext(u"三", plain, 0, false);
  word.MoveToHome();
  word.addtext(u"A", plain, 0, false);
  word.MoveToEnd();
  word.addtext(u"Z", plain, 0, false);
  word.MoveUp();  // to the start of the line above
  word.addtext(u"U", plain, 0, false);
  // The insertion point stands behind U, yet D is expected before 三: the move leads to the start
  // of the next line, not to the same column.
  word.MoveDown();
  word.addtext(u"D", plain, 0, false);
  EXPECT_EQ(word.gettext(), u"A一\rU二\rD三Z\r");
  // The insertion point is in one paragraph, the last one written to.
  EXPECT_EQ(word.getParagraphstext(1), u"D三Z\r");
  // An index past the selection's paragraphs gives an empty text, not a failure.
  EXPECT_EQ(word.getParagraphstext(2), u"");
}

// Speaks to the automation object directly, with an application of its own beside the fixture's
// connection. That application must be quit at the end, as freeing word does not cover it.
TEST_F(WordEditing, SelectionAnswersAsWordDoes) {
  const Variant app = automation::createObject(u"Word.application");
  app.get(u"Documents").call(u"Add");
  const auto selection = [&] { return app.get(u"Selection"); };
  selection().callDropping(u"TypeText", {{Variant(u"第一段")}});
  selection().callDropping(u"TypeParagraph");
  selection().callDropping(u"TypeText", {{Variant(u"第二段")}});
  // Unit 5 is the line, and the answer is how many lines were really moved. The odd spellings
  // passed in show that member names are matched without regard to case.
  const auto move = [&](const char16_t* member, std::int32_t count) {
    return selection().call(member, {{}, {{u"Unit", Variant(5)}, {u"Count", Variant(count)}}}).asInt32();
  };
  EXPECT_EQ(move(u"MoveUP", 5), 1);  // only one line above
  EXPECT_EQ(move(u"Movedown", 1), 1);
  EXPECT_EQ(move(u"MoveDown", 1), 0);

  // The whole story selected and typed over.
  selection().callDropping(u"HomeKey", {{}, {{u"Unit", Variant(6)}}});
  // Extend 1 keeps the start where HomeKey put it, so the selection covers both paragraphs and the
  // next TypeText replaces them together.
  selection().callDropping(u"EndKey", {{}, {{u"Unit", Variant(6)}, {u"Extend", Variant(1)}}});
  EXPECT_EQ(selection().get(u"Paragraphs").get(u"Count").asInt32(), 2);
  // Paragraphs called with an index has to give the same kind of object as Item in the next line.
  EXPECT_EQ(selection().call(u"Paragraphs", {{Variant(1)}}).get(u"text").asString(), u"第一段\r");
  EXPECT_EQ(selection().get(u"Paragraphs").call(u"Item", {{Variant(2)}}).get(u"Text").asString(), u"第二段\r");
  selection().callDropping(u"TypeText", {{Variant(u"新")}});
  EXPECT_EQ(app.get(u"ActiveDocument").get(u"Content").get(u"Text").asString(), u"新\r");

  // Font puts read back; Word's automatic colour is the office's automatic one.
  const Variant font = selection().get(u"Font");
  font.put(u"Color", Variant(-16777216));
  EXPECT_EQ(font.get(u"Color").asInt32(), -16777216);
  font.put(u"Color", Variant(0x123456));
  EXPECT_EQ(font.get(u"Color").asInt32(), 0x123456);
  font.put(u"Bold", Variant::boolean(true));
  // Word's true is -1, not 1.
  EXPECT_EQ(font.get(u"bold").asInt32(), -1);
  selection().get(u"ParagraphFormat").put(u"Alignment", Variant(2));
  EXPECT_EQ(selection().get(u"ParagraphFormat").get(u"Alignment").asInt32(), 2);

  // Replacing all searches on after each replacement, never inside it. (The connection's own
  // loop replaces one match per pass, and would grow such a text up to its bound of passes;
  // that bound is checked against the recording Word, since each pass costs the office a new
  // layout of the growing paragraph: minutes for the bound.)
  selection().callDropping(u"TypeText", {{Variant(u"，新")}});
  // A fresh Range for each search, so that it covers the whole document whatever an earlier search
  // found.
  const auto find = [&] { return app.get(u"ActiveDocument").get(u"Range").get(u"Find"); };
  const auto replaceAll = [&](const char16_t* what, const char16_t* with, bool wildcards) {
    return find()
        .call(u"Execute", {{Variant(what)},
                           {{u"MatchWildcards", Variant::boolean(wildcards)},
                            {u"ReplaceWith", Variant(with)},
                            {u"Replace", Variant(2)}}})
        .asBool();
  };
  // The text is 新，新 here. The replacement contains the searched text, so a search that went back
  // into it would find matches without end.
  EXPECT_TRUE(replaceAll(u"新", u"新新", false));
  EXPECT_EQ(app.get(u"ActiveDocument").get(u"Content").get(u"Text").asString(), u"新新，新新\r");
  // ^& stands for the text that was matched, so the run 新新 becomes [新新].
  EXPECT_TRUE(replaceAll(u"新@", u"[^&]", true));  // one or more: each run of 新 once
  EXPECT_EQ(app.get(u"ActiveDocument").get(u"Content").get(u"Text").asString(), u"[新新]，[新新]\r");
  // {3} asks for three in a row and the runs are two long: nothing is found, and the answer is
  // false.
  EXPECT_FALSE(replaceAll(u"新{3}", u"x", true));
  // 0 closes without saving the changes, so no question about them can hold up the test.
  app.callDropping(u"Quit", {{Variant(0)}});
}

TEST_F(WordEditing, RefusalsSayWhatWordWouldNotTake) {
  const Variant app = automation::createObject(u"Word.application");
  app.get(u"Documents").call(u"Add");
  const std::string missing = (folder.path() / "无此图片.png").string();
  // Each case is a call that has to fail and the exact message expected from it; the calls run
  // only in the loop below.
  const struct {
    const char* what;
    std::function<void()> call;
    // The colour is passed as a signed number, -16777208, but the message names it unsigned:
    // 4278190088.
    std::u16string message;
  } cases[] = {
      {"a system colour", [&] { app.get(u"Selection").get(u"font").put(u"Color", Variant(std::int32_t(0xFF000008))); },
       u"颜色值无效：4278190088"},
      {"alignment 9", [&] { app.get(u"Selection").get(u"ParagraphFormat").put(u"Alignment", Variant(9)); },
       u"不支持的对齐方式 9：只能是 0（左）、1（居中）、2（右）或 3（两端）"},
      {"break type 5", [&] { app.get(u"Selection").callDropping(u"InsertBreak", {{Variant(5)}}); },
       u"不支持的分隔符类型 5：只能插入分页符（7）或下一页分节符（2）"},
      {"a missing picture",
       [&] { app.get(u"Selection").get(u"InlineShapes").callDropping(u"AddPicture", {{Variant(fromUtf8(missing))}}); },
       u"找不到图片文件“" + fromUtf8(missing) + u"”"},
      {"a text that is no picture",
       [&] {
         // The file exists and is named as a picture, so only its content can be the reason for
         // the refusal.
         testsupport::writeFile(folder.path() / "文本.png", "not a picture");
         app.get(u"Selection")
             .get(u"InlineShapes")
             .callDropping(u"AddPicture", {{Variant(fromUtf8((folder.path() / "文本.png").string()))}});
       },
       u"“" + fromUtf8((folder.path() / "文本.png").string()) + u"”不是可以插入的图片"},
      {"a wildcard Word has no counterpart for",
       [&] {
         app.get(u"ActiveDocument")
             .get(u"Content")
             .get(u"Find")
             .call(u"Execute", {{Variant(u"a^pb")}, {{u"MatchWildcards", Variant::boolean(true)}}});
       },
       u"通配符查找不支持特殊字符“^”"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureText(c.call), c.message) << c.what;
  // Nothing of the refused calls reached the document.
  EXPECT_EQ(app.get(u"ActiveDocument").get(u"Content").get(u"Text").asString(), u"\r");
  app.callDropping(u"Quit", {{Variant(0)}});
}

TEST_F(WordEditing, NewPageStartsASecondPage) {
  const TFont plain = font(0, 0, u"DejaVu Sans", 12);
  word.addtext(u"第一页", plain, 0, true);
  word.NewPage();
  word.addtext(u"第二页", plain, 0, false);
  word.Print();
  // The fixture's printer is a PDF folder. The document was never saved, so the file carries its
  // provisional name and a number.
  const fs::path pdf = output / "文档1-0001.pdf";
  const auto info = testsupport::runProgram({"/usr/bin/pdfinfo", pdf.string()});
  EXPECT_THAT(info.out, testing::ContainsRegex("Pages: +2\n"));
  // Only page 2 is extracted, so finding the second text without the first proves that the break
  // lies between them.
  const auto second = testsupport::runProgram({"/usr/bin/pdftotext", "-f", "2", "-l", "2", pdf.string(), "-"});
  EXPECT_THAT(second.out, HasSubstr("第二页"));
  EXPECT_THAT(second.out, Not(HasSubstr("第一页")));
}

TEST_F(WordEditing, TableIsAddedAtTheEnd) {
  word.addtext(u"表格之前", font(0, 0, u"DejaVu Sans", 12), 0, true);
  word.addtable(3, 2);  // rows, columns
  word.cellvalue(1, 3, 2, u"末格");
  // The table has 3 rows and 2 columns, so row 4 and then column 3 are each one too far. The
  // message has to name the cell.
  EXPECT_THAT(toUtf8(failureText([&] { word.cellvalue(1, 4, 1, u"x"); })), HasSubstr("第 4 行第 1 列"));
  EXPECT_THAT(toUtf8(failureText([&] { word.cellvalue(1, 1, 3, u"x"); })), HasSubstr("第 1 行第 3 列"));
  word.saveto(path("table.docx"));
  const std::string xml = documentXml("table.docx");
  const auto table = xml.find("<w:tbl>");
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(xml.find("表格之前"), table);
  const std::string tableXml = xml.substr(table, xml.find("</w:tbl>") - table);
  // A row's tag may carry attributes, so both forms are counted; 3 rows of 2 columns make the 6
  // cells below.
  EXPECT_EQ(count(tableXml, "<w:tr>") + count(tableXml, "<w:tr "), 3u);
  EXPECT_EQ(count(tableXml, "<w:tc>"), 6u);
  EXPECT_LT(tableXml.rfind("<w:tc>"), tableXml.find("末格"));
}

TEST_F(WordEditing, PictureGoesInlineAtItsOwnSize) {
  const TFont plain = font(0, 0, u"DejaVu Sans", 12);
  word.addtext(u"图前", plain, 0, false);
  word.addpicture(fromUtf8(BATCHPRINT_SOURCE_DIR "/app/resources/icon.png"));  // 128 × 128 px
  word.addtext(u"图后", plain, 0, false);
  word.saveto(path("picture.docx"));
  const std::string xml = documentXml("picture.docx");
  const auto inline_ = xml.find("<wp:inline");
  ASSERT_NE(inline_, std::string::npos) << xml;
  EXPECT_LT(xml.find("图前"), inline_);
  EXPECT_GT(xml.find("图后"), inline_);
  // 128 px at 96 per inch: 1219200 EMU, to the office's hundredth of a millimetre.
  const auto extent = xml.find("<wp:extent cx=\"", inline_);
  ASSERT_NE(extent, std::string::npos);
  // 15 is the length of the searched text up to and including the quote; stol stops at the closing
  // quote.
  const long cx = std::stol(xml.substr(extent + 15));
  // A hundredth of a millimetre is 360 EMU, so the tolerance of 400 allows for one such step of
  // rounding.
  EXPECT_NEAR(cx, 1219200, 400);
}

TEST_F(WordEditing, ReplaceTextReplacesEveryMatch) {
  const TFont plain = font(0, 0, u"DejaVu Sans", 12);
  word.addtext(u"甲乙甲，甲", plain, 0, true);
  word.addtext(u"再一段甲", plain, 0, false);
  // Three matches lie in the first paragraph and one in the second, so the replacing must go on
  // both within and across paragraphs.
  word.replacetext(u"甲", u"丙");
  EXPECT_EQ(word.gettext(), u"丙乙丙，丙\r再一段丙\r");
  // A text that does not occur is no failure and leaves the document as it was.
  word.replacetext(u"丁", u"戊");
  EXPECT_EQ(word.gettext(), u"丙乙丙，丙\r再一段丙\r");
}

TEST_F(WordEditing, SavedCopyOpensAgainWithItsText) {
  word.addtext(u"保存的文字", font(0, 0, u"DejaVu Sans", 12), 0, false);
  for (const char* name : {"副本.docx", "副本.odt"}) {
    word.saveto(path(name));
    // A second connection reads the copy while the first still has the document open, so the text
    // must come from the saved file.
    TqozWord again(true);
    again.openfile(path(name));
    ASSERT_TRUE(again.isDocumentOpen()) << name << ": " << toUtf8(again.lastFailure());
    EXPECT_EQ(again.gettext(), u"保存的文字\r") << name;
    again.free();
  }
  word.saveto(path("副本.pdf"));
  EXPECT_THAT(wordservertest::pdfText(folder.path() / "副本.pdf"), HasSubstr("保存的文字"));
  EXPECT_THAT(toUtf8(failureText([&] { word.saveto(path("副本.xyz")); })), HasSubstr("文件类型只能是"));
}

TEST_F(WordEditing, SaveNeverWritesTheTemplate) {
  const fs::path template_ = copy("table.docx", "模板.docx");
  // The bytes are kept for comparison, so even a rewrite with the same text would be noticed if it
  // changed the file.
  const std::string before = readFile(template_);
  TqozWord printing(true);
  printing.openfile(fromUtf8(template_.string()));
  ASSERT_TRUE(printing.isDocumentOpen());
  printing.cellvalue(1, 1, 1, u"改动");
  // An empty name asks to save in place, which a document opened read-only refuses; the template's
  // own path is refused next, for being open.
  EXPECT_EQ(failureText([&] { printing.saveto(u""); }), u"“模板.docx”是以只读方式打开的，不能保存");
  EXPECT_EQ(failureText([&] { printing.saveto(fromUtf8(template_.string())); }),
            u"无法保存为“" + fromUtf8(template_.string()) + u"”：这个文件正在打开");
  // Freed before the file is read again, so that a write made on closing would show as well.
  printing.free();
  EXPECT_EQ(readFile(template_), before);
}
