#pragma once
// The photo table the picture tests fill, as a .docx made at run time: "照片表格", then a table
// with borders of two columns (100 pt, 85 pt) on Word's default cell margins (5.4 pt left and
// right, none above and below, from the "Normal Table" style), then "表格之后". Its rows:
//   1  "照片" | "{{照片}}"   exactly 113 pt
//   2  "至少" | "x"          at least 30 pt; the cell's own margins: left 0, top 7.2 pt
//   3  "自动" | "y"          as tall as its text, centred vertically
// Zipped by CMake's archive writer, so no fixture file is needed.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProgram.h"
#include "tests/support/Files.h"

namespace wordservertest {

namespace photo {

inline const std::string kWord = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
inline const std::string kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

inline std::string cell(int twips, const std::string& text, const std::string& properties = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/>" + properties +
         "</w:tcPr><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

inline std::string row(const std::string& height, const std::string& cells) {
  return "<w:tr>" + (height.empty() ? "" : "<w:trPr>" + height + "</w:trPr>") + cells + "</w:tr>";
}

inline std::string borders() {
  std::string xml = "<w:tblBorders>";
  for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    xml += std::string("<w:") + side + R"( w:val="single" w:sz="4" w:space="0" w:color="000000"/>)";
  }
  return xml + "</w:tblBorders>";
}

inline std::string paragraph(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

}  // namespace photo

inline void writePhotoTable(const std::filesystem::path& docx, const std::filesystem::path& scratch) {
  using namespace photo;
  namespace fs = std::filesystem;
  fs::create_directories(scratch / "_rels");
  fs::create_directories(scratch / "word" / "_rels");
  const std::string package = "http://schemas.openxmlformats.org/package/2006/";
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string main = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  // Every .xml is typed as the main document: the office finds the styles by their relationship.
  testsupport::writeFile(
      scratch / "[Content_Types].xml",
      kHead + "<Types xmlns=\"" + package + "content-types\">" +
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          "<Default Extension=\"xml\" ContentType=\"" +
          main + "document.main+xml\"/></Types>");
  testsupport::writeFile(scratch / "_rels" / ".rels",
                         kHead + "<Relationships xmlns=\"" + package +
                             "relationships\"><Relationship Id=\"rId1\" Type=\"" + office +
                             "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  testsupport::writeFile(scratch / "word" / "_rels" / "document.xml.rels",
                         kHead + "<Relationships xmlns=\"" + package +
                             "relationships\"><Relationship Id=\"rId1\" Type=\"" + office +
                             "styles\" Target=\"styles.xml\"/></Relationships>");
  testsupport::writeFile(
      scratch / "word" / "styles.xml",
      kHead + "<w:styles " + kWord +
          R"(><w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:tblPr>)"
          R"(<w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>)"
          R"(<w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style></w:styles>)");
  const std::string table =
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>" + borders() +
      R"(<w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="1700"/></w:tblGrid>)" +
      row(R"(<w:trHeight w:val="2260" w:hRule="exact"/>)", cell(2000, "照片") + cell(1700, "{{照片}}")) +
      row(R"(<w:trHeight w:val="600" w:hRule="atLeast"/>)",
          cell(2000, "至少") +
              cell(1700, "x", R"(<w:tcMar><w:left w:w="0" w:type="dxa"/><w:top w:w="144" w:type="dxa"/></w:tcMar>)")) +
      row("", cell(2000, "自动") + cell(1700, "y", R"(<w:vAlign w:val="center"/>)")) + "</w:tbl>";
  testsupport::writeFile(
      scratch / "word" / "document.xml",
      kHead + "<w:document " + kWord + "><w:body>" + paragraph("照片表格") + table + paragraph("表格之后") +
          R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" )"
          R"(w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>)");
  const auto zipped =
      testsupport::runProgram({BATCHPRINT_CMAKE, "-E", "chdir", scratch.string(), BATCHPRINT_CMAKE, "-E", "tar", "cf",
                               docx.string(), "--format=zip", "[Content_Types].xml", "_rels", "word"});
  ASSERT_EQ(zipped.exitCode, 0) << zipped.err;
}

}  // namespace wordservertest
