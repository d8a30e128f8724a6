// The tables of a .docx's main text as Word counts them, from the document's XML.

#include "wordserver/docx/WordTables.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "wordserver/docx/XmlParser.h"

using wordserver::docx::BodyTableReader;
using wordserver::docx::bodyTables;
using wordserver::docx::mainDocumentPart;

namespace {

// Feeds small WordprocessingML bodies to the table reader and compares what comes back as plain
// strings. A body goes between kOpen and kClose to make a complete document, which is read at once
// by bodyTables or piece by piece by a BodyTableReader, whose feed calls come before finish.
// layouts spells out the cells of each row, while outcome gives row counts or the error's message,
// so a refusal is compared just like a success. The later tests probe the limits on depth, memory
// and layout from both sides.
const std::string kOpen =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:v="urn:schemas-microsoft-com:vml">)"
    "<w:body>";
// Closes both elements kOpen leaves open, so a body put between them must close whatever it opens
// itself.
const std::string kClose = "<w:sectPr/></w:body></w:document>";

// The properties land inside w:tcPr, where a span or merge belongs; the empty paragraph is there
// because WordprocessingML wants one in a cell.
std::string cell(const std::string& properties = "") {
  return "<w:tc><w:tcPr>" + properties + "</w:tcPr><w:p/></w:tc>";
}

// Each row as "before/cells/after".
std::vector<std::string> layouts(const std::string& body) {
  // One string per table, in the order bodyTables returns them, with rows parted by a space. Two
  // skipped grid columns followed by two cells read "2/2/0"; a table without rows gives an empty
  // string.
  std::vector<std::string> tables;
  for (const auto& table : bodyTables(kOpen + body + kClose)) {
    std::string rows;
    for (const auto& row : table.rows) {
      if (!rows.empty()) rows += " ";
      rows += std::to_string(row.gridBefore) + "/" + std::to_string(row.cells) + "/" + std::to_string(row.gridAfter);
    }
    tables.push_back(rows);
  }
  return tables;
}

}  // namespace

TEST(WordTables, RowsOfUnevenWidthAndWhatCountsAsACell) {
  const std::string uneven = "<w:tbl><w:tr><w:trPr><w:gridBefore w:val=\"2\"/></w:trPr>" + cell() + cell() +
                             "</w:tr><w:tr>" + cell() + cell("<w:gridSpan w:val=\"2\"/>") + cell() +
                             "</w:tr><w:tr><w:trPr><w:gridAfter w:val=\"1\"/></w:trPr>" + cell() + "</w:tr></w:tbl>";
  // The first row skips two grid columns and has two cells. In the second the middle cell spans
  // two columns yet counts as one, hence 3 and not 4. The last has one cell and leaves one column
  // free after it.
  EXPECT_EQ(layouts(uneven), (std::vector<std::string>{"2/2/0 0/3/0 0/1/1"}));

  // A row and a cell inside content controls; the old form of a horizontal merge counts once.
  const std::string wrapped = "<w:tbl><w:sdt><w:sdtContent><w:tr><w:sdt><w:sdtContent>" + cell() +
                              "</w:sdtContent></w:sdt>" + cell("<w:hMerge w:val=\"restart\"/>") + cell("<w:hMerge/>") +
                              "</w:tr></w:sdtContent></w:sdt></w:tbl>";
  // Three w:tc elements give two cells: the one in the content control and the one that starts the
  // merge. The w:hMerge without a value continues that merge and adds nothing.
  EXPECT_EQ(layouts(wrapped), (std::vector<std::string>{"0/2/0"}));

  // A tracked change keeps the row's former properties beside its present ones.
  const std::string changed =
      "<w:tbl><w:tr><w:trPr><w:gridBefore w:val=\"1\"/><w:trPrChange><w:trPr>"
      "<w:gridBefore w:val=\"3\"/></w:trPr></w:trPrChange></w:trPr>" +
      cell() + "</w:tr></w:tbl>";
  // The former value 3 comes later in the text than the present 1, so a reader that simply kept
  // the last w:gridBefore it met would give "3/1/0".
  EXPECT_EQ(layouts(changed), (std::vector<std::string>{"1/1/0"}));
}

TEST(WordTables, OnlyTheMainTextsTopLevelTablesCount) {
  const std::string table = "<w:tbl><w:tr>" + cell() + "</w:tr></w:tbl>";
  const std::string outer = "<w:tbl><w:tr><w:tc><w:p/>" + table + "<w:p/></w:tc>" + cell() + "</w:tr></w:tbl>";
  const std::string textBox = "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent>" + table +
                              "<w:p/></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
  // Only the fallback holds a table, so entering it would show up as one more "0/1/0" in the
  // result.
  const std::string alternatives =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>x</w:t>"
      "</mc:Choice><mc:Fallback>" +
      table + "</mc:Fallback></mc:AlternateContent></w:r></w:p>";
  const std::string floating =
      "<w:tbl><w:tblPr><w:tblpPr w:tblpY=\"1\"/></w:tblPr><w:tr>" + cell() + cell() + "</w:tr></w:tbl>";
  // Five tables stand outside a cell of another, but two of them are in the text box and the
  // fallback and are left out. The floating one counts, with two cells; the outer one counts its
  // own two cells and not the table nested in the first; the plain one comes last.
  EXPECT_EQ(layouts(floating + "<w:p/>" + textBox + outer + alternatives + "<w:p/>" + table),
            (std::vector<std::string>{"0/2/0", "0/2/0", "0/1/0"}));
}

// kClose ends w:body while the row and the table are still open, so the end tags do not match.
TEST(WordTables, BrokenXmlIsAnError) { EXPECT_THROW(bodyTables(kOpen + "<w:tbl><w:tr>" + kClose), std::runtime_error); }

TEST(WordTables, MainDocumentPartFromThePackagesRelationships) {
  const std::string rels =
      R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/word/document2.xml"/>)"
      "</Relationships>";
  // The part is chosen by the relationship's type: the core properties come first in the list and
  // must be passed over. The target's leading slash is dropped.
  EXPECT_EQ(mainDocumentPart(rels), "word/document2.xml");
  // A package that names no main document gives an empty string, not an exception.
  EXPECT_EQ(
      mainDocumentPart(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"), "");
}

namespace {

// What reading the text gives: its tables as "before/cells/after" rows, or the error's message.
std::string outcome(const std::function<void(BodyTableReader&)>& feed, std::size_t pieceSize = std::size_t{1} << 20) {
  // Constructing, feeding and finishing are all inside the try, so it does not matter which of
  // them reports the error. An exception of another kind passes through and fails the test.
  try {
    BodyTableReader reader(pieceSize);
    feed(reader);
    std::string tables;
    for (const auto& table : reader.finish()) tables += "[" + std::to_string(table.rows.size()) + " rows]";
    return tables;
  } catch (const std::runtime_error& e) {
    return std::string("error: ") + e.what();
  }
}

std::string outcome(const std::string& xml) {
  return outcome([&](BodyTableReader& reader) { reader.feed(xml); });
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string all;
  all.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace

TEST(WordTables, PiecesOfAnySizeReadAsTheWhole) {
  // The escaped w:tbl is text and must not count as a table. Pieces of one byte also cut through
  // tags, entities and the character reference.
  const std::string xml = kOpen + "<w:p><w:r><w:t>&lt;w:tbl&gt; &#x4E2D;</w:t></w:r></w:p><w:tbl><w:tr>" + cell() +
                          cell() + "</w:tr></w:tbl>" + "<w:tbl><w:tr>" + cell() + "</w:tr><w:tr/></w:tbl>" + kClose;
  const std::string whole = outcome(xml);
  // Pins the whole reading first, so the comparisons below cannot agree on a wrong result. The
  // empty w:tr counts as a row, which makes two in the second table.
  ASSERT_EQ(whole, "[1 rows][2 rows]");
  // Fed in pieces of one size, parsed in pieces of another.
  for (const std::size_t fed : {1, 2, 3, 7, 64, 5000}) {
    for (const std::size_t parsed : {1, 5, 64, 1 << 20}) {
      EXPECT_EQ(outcome(
                    [&](BodyTableReader& reader) {
                      for (std::size_t at = 0; at < xml.size(); at += fed)
                        reader.feed(std::string_view(xml).substr(at, fed));
                    },
                    parsed),
                whole)
          << fed << " " << parsed;
    }
  }
  // An error shows at the latest when the part ends, and stays: every later call fails too.
  BodyTableReader reader;
  reader.feed("<a></b>");
  EXPECT_THROW(reader.finish(), std::runtime_error);
  // The text fed here is well formed, so only the remembered error can make this call fail.
  EXPECT_THROW(reader.feed(xml), std::runtime_error);
  EXPECT_THROW(reader.finish(), std::runtime_error);
}

// Word's parts never declare a document type, so no entity can be defined: the billion laughs
// and entities that read files are refused before anything is expanded or fetched.
TEST(WordTables, ADocumentTypeDeclarationIsRefused) {
  std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY lol0 "lol">)";
  for (int i = 1; i <= 9; ++i) {
    // Each entity refers ten times to the one before it, so lol9 would stand for 10^9 copies of
    // "lol", about 3 GB of text.
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + repeated("&lol" + std::to_string(i - 1) + ";", 10) + "\">";
  }
  laughs += "]>" + kOpen + "<w:p><w:r><w:t>&lol9;</w:t></w:r></w:p>" + kClose;
  // An expanding entity, one that names a file, an external subset, and a bare declaration with no
  // entity at all: the last shows that the declaration itself is what is refused.
  const std::string cases[] = {
      laughs,
      R"(<!DOCTYPE w:document [<!ENTITY secret SYSTEM "file:///etc/passwd">]>)" + kOpen + "<w:p>&secret;</w:p>" +
          kClose,
      R"(<!DOCTYPE w:document SYSTEM "http://127.0.0.1:9/document.dtd">)" + kOpen + kClose,
      "<!DOCTYPE w:document>" + kOpen + kClose,
  };
  for (const auto& xml : cases) {
    EXPECT_EQ(outcome(xml), "error: the XML declares a document type, which no Word part does") << xml;
  }
  EXPECT_THROW(mainDocumentPart(R"(<!DOCTYPE Relationships><Relationships/>)"), std::runtime_error);
  // Without a declaration an entity is merely undefined.
  EXPECT_EQ(outcome(kOpen + "<w:p>&lol9;</w:p>" + kClose),
            "error: the XML is not well formed: undefined entity at line 1");
}

TEST(WordTables, NestingIsBoundedAndAMillionLevelsAreRefused) {
  using wordserver::docx::kMaxXmlDepth;
  const auto nested = [](int levels) {
    // w:document and w:body are two levels of their own.
    return outcome([&](BodyTableReader& reader) {
      reader.feed(kOpen + "<w:tbl><w:tr>");
      const std::string open = "<w:sdt>", close = "</w:sdt>";
      // The table and its row are levels three and four, so counting from 4 adds levels - 4
      // controls and the innermost one sits exactly at the depth asked for.
      for (int i = 4; i < levels; ++i) reader.feed(open);
      for (int i = 4; i < levels; ++i) reader.feed(close);
      reader.feed("</w:tr></w:tbl>" + kClose);
    });
  };
  EXPECT_EQ(nested(kMaxXmlDepth), "[1 rows]");
  const std::string refused = "error: the XML nests elements deeper than " + std::to_string(kMaxXmlDepth) + " levels";
  EXPECT_EQ(nested(kMaxXmlDepth + 1), refused);
  EXPECT_EQ(nested(1'000'000), refused);
}

// A document.xml of hundreds of megabytes is read piece by piece: what the parser holds is
// bounded whatever the size (or the read is refused), and so is the layout kept.
TEST(WordTables, HundredsOfMegabytesAreReadInBoundedMemory) {
  constexpr std::size_t kSize = 300u << 20;
  const auto generated = [&](const std::string& head, const std::string& unit, const std::string& tail) {
    return outcome([&](BodyTableReader& reader) {
      reader.feed(head);
      // Whole units only, about 1 MiB together, so the test holds one piece and feeds it again and
      // again. A unit must not be longer than 1 MiB: the division would give 0, the piece would be
      // empty and the loop below would not end.
      const std::string piece = repeated(unit, (1u << 20) / unit.size());
      for (std::size_t fed = 0; fed < kSize; fed += piece.size()) reader.feed(piece);
      reader.feed(tail);
    });
  };
  const std::string table = "<w:tbl><w:tr>" + cell() + "</w:tr></w:tbl>";
  struct Case {
    const char* what;
    std::string head, unit, tail, outcome;
  };
  // Text may be of any length because it need not be kept, but an attribute value is handed over
  // whole and has to be held until its closing quote. The last three cases grow the layout itself
  // and run into its own limits.
  const Case cases[] = {
      {"paragraphs, then a table", kOpen, "<w:p><w:r><w:t>" + repeated("张三 李四 ", 100) + "</w:t></w:r></w:p>",
       table + kClose, "[1 rows]"},
      {"one text of 300 MB", kOpen + "<w:p><w:r><w:t>", "张三 李四 ", "</w:t></w:r></w:p>" + table + kClose,
       "[1 rows]"},
      {"one attribute value of 300 MB", kOpen + "<w:p w:rsidR=\"", "00A1B2C3", "\"/>" + kClose,
       "error: the XML needs more than 64 MB to read"},
      {"rows without end", kOpen + "<w:tbl>", "<w:tr><w:tc><w:p/></w:tc></w:tr>", "</w:tbl>" + kClose,
       "error: the document's tables hold too many rows"},
      {"tables without end", kOpen, "<w:tbl/>", kClose, "error: the document holds too many tables"},
      {"cells without end", kOpen + "<w:tbl><w:tr>", "<w:tc/>", "</w:tr></w:tbl>" + kClose,
       "error: a table row holds too many cells"},
  };
  for (const auto& c : cases) EXPECT_EQ(generated(c.head, c.unit, c.tail), c.outcome) << c.what;
}

TEST(WordTables, TheLayoutsLimitsThemselvesAreAccepted) {
  using namespace wordserver::docx;
  // Sums a body up as "tables/rows/cells", since comparing the full layout at these sizes would be
  // unwieldy.
  const auto count = [](const std::string& body) {
    const auto tables = bodyTables(kOpen + body + kClose);
    std::size_t rows = 0, cells = 0;
    for (const auto& table : tables) {
      rows += table.rows.size();
      for (const auto& row : table.rows) cells += static_cast<std::size_t>(row.cells);
    }
    return std::to_string(tables.size()) + "/" + std::to_string(rows) + "/" + std::to_string(cells);
  };
  // Exactly the limit must pass, while the test above shows that going beyond it is refused. Empty
  // elements count in full here: a w:tbl without rows is still a table.
  EXPECT_EQ(count(repeated("<w:tbl/>", kMaxTables)), std::to_string(kMaxTables) + "/0/0");
  EXPECT_EQ(count("<w:tbl>" + repeated("<w:tr/>", kMaxRows) + "</w:tbl>"), "1/" + std::to_string(kMaxRows) + "/0");
  EXPECT_EQ(count("<w:tbl><w:tr>" + repeated("<w:tc/>", kMaxCellsInRow) + "</w:tr></w:tbl>"),
            "1/1/" + std::to_string(kMaxCellsInRow));
}
