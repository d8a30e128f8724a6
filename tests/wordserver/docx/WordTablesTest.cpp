// The tables of a .docx's main text as Word counts them, from the document's XML.

#include "docx/WordTables.h"

#include <stdexcept>

#include <gtest/gtest.h>

using wordserver::docx::bodyTables;
using wordserver::docx::mainDocumentPart;

namespace {

const std::string kOpen =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:v="urn:schemas-microsoft-com:vml">)"
    "<w:body>";
const std::string kClose = "<w:sectPr/></w:body></w:document>";

std::string cell(const std::string& properties = "") {
  return "<w:tc><w:tcPr>" + properties + "</w:tcPr><w:p/></w:tc>";
}

// Each row as "before/cells/after".
std::vector<std::string> layouts(const std::string& body) {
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
  EXPECT_EQ(layouts(uneven), (std::vector<std::string>{"2/2/0 0/3/0 0/1/1"}));

  // A row and a cell inside content controls; the old form of a horizontal merge counts once.
  const std::string wrapped = "<w:tbl><w:sdt><w:sdtContent><w:tr><w:sdt><w:sdtContent>" + cell() +
                              "</w:sdtContent></w:sdt>" + cell("<w:hMerge w:val=\"restart\"/>") + cell("<w:hMerge/>") +
                              "</w:tr></w:sdtContent></w:sdt></w:tbl>";
  EXPECT_EQ(layouts(wrapped), (std::vector<std::string>{"0/2/0"}));

  // A tracked change keeps the row's former properties beside its present ones.
  const std::string changed =
      "<w:tbl><w:tr><w:trPr><w:gridBefore w:val=\"1\"/><w:trPrChange><w:trPr>"
      "<w:gridBefore w:val=\"3\"/></w:trPr></w:trPrChange></w:trPr>" +
      cell() + "</w:tr></w:tbl>";
  EXPECT_EQ(layouts(changed), (std::vector<std::string>{"1/1/0"}));
}

TEST(WordTables, OnlyTheMainTextsTopLevelTablesCount) {
  const std::string table = "<w:tbl><w:tr>" + cell() + "</w:tr></w:tbl>";
  const std::string outer = "<w:tbl><w:tr><w:tc><w:p/>" + table + "<w:p/></w:tc>" + cell() + "</w:tr></w:tbl>";
  const std::string textBox = "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent>" + table +
                              "<w:p/></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
  const std::string alternatives =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>x</w:t>"
      "</mc:Choice><mc:Fallback>" +
      table + "</mc:Fallback></mc:AlternateContent></w:r></w:p>";
  const std::string floating =
      "<w:tbl><w:tblPr><w:tblpPr w:tblpY=\"1\"/></w:tblPr><w:tr>" + cell() + cell() + "</w:tr></w:tbl>";
  EXPECT_EQ(layouts(floating + "<w:p/>" + textBox + outer + alternatives + "<w:p/>" + table),
            (std::vector<std::string>{"0/2/0", "0/2/0", "0/1/0"}));
}

TEST(WordTables, BrokenXmlIsAnError) { EXPECT_THROW(bodyTables(kOpen + "<w:tbl><w:tr>" + kClose), std::runtime_error); }

TEST(WordTables, MainDocumentPartFromThePackagesRelationships) {
  const std::string rels =
      R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/word/document2.xml"/>)"
      "</Relationships>";
  EXPECT_EQ(mainDocumentPart(rels), "word/document2.xml");
  EXPECT_EQ(
      mainDocumentPart(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"), "");
}
