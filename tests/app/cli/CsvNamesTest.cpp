// Names files saved as CSV by Excel and WPS, read as the list the run reads: a line per record,
// its fields between tabs.

#include "app/cli/CsvNames.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/cli/NamesText.h"
#include "app/cli/Program.h"
#include "base/Utf.h"
#include "files/TempFolder.h"
#include "tests/support/Files.h"

using cli::namesFromCsv;
using cli::namesFromCsvFile;
using cli::NotCsv;

namespace {

std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace

TEST(CsvNames, RecordsBecomeLinesOfTabSeparatedFields) {
  struct Case {
    std::u16string csv;
    std::u16string list;
    bool skipHeader = false;
  };
  const Case cases[] = {
      {u"张三,一等奖\r\n李四,二等奖\r\n", u"张三\t一等奖\n李四\t二等奖\n"},
      {u"\"张三,李四\",\"一等奖\"\n", u"张三,李四\t一等奖\n"},
      {u"\"他说\"\"好\"\"\",\"\"\"\"", u"他说\"好\"\t\"\n"},
      // line breaks inside quotes stay in the cell, CR LF as one
      {u"\"第一行\r\n第二行\",x\r\n\"a\nb\rc\"\n", u"第一行\v第二行\tx\na\vb\vc\n"},
      {u"\"\r\n\"", u"\v\n"},
      {u"a,,b\n,,\n\"\",c", u"a\t\tb\n\t\t\n\tc\n"},
      {u"a,\nb,", u"a\t\nb\t\n"},  // a trailing comma's empty field
      {u"a\r\nb\nc\rd", u"a\nb\nc\nd\n"},
      {u"a,b", u"a\tb\n"},
      {u"a\n\nb\r\n\r\n", u"a\n\nb\n\n"},  // empty records, which the run skips as blank
      {u"", u""},
      {u"张三，李四,ＡＢＣ１２３,“王五”\n", u"张三，李四\tＡＢＣ１２３\t“王五”\n"},  // full-width is no separator
      {u"a,   ,b\n   \n", u"a\t   \tb\n   \n"},
      {u"a\tb,\"c\td\"", u"a b\tc d\n"},            // a tab would split the field
      {u"\"a\u2029b\",c\u2029d", u"a\vb\tc\vd\n"},  // the list's line would end at U+2029
      {u"a;b,c", u"a;b\tc\n"},
      {u"5\"屏,ab\"\"c, \"d\"", u"5\"屏\tab\"\"c\t \"d\"\n"},  // a quote not first in the field is a character
      {u"\"ab\"c,\"x\"\"y\"z\"", u"abc\tx\"yz\"\n"},           // and one after the closing quote too
      {u"姓名,奖项\r\n张三,一等奖\r\n", u"张三\t一等奖\n", true},
      {u"\"姓\n名\",\"奖,项\"\n张三\n", u"张三\n", true},
      {u"\n张三", u"张三\n", true},
      {u"姓名,奖项", u"", true},
      {u"", u"", true},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(namesFromCsv(c.csv, c.skipHeader), c.list) << base::toUtf8(c.csv);
    } catch (const NotCsv& e) {
      ADD_FAILURE() << base::toUtf8(c.csv) << ": " << e.what();
    }
  }
}

TEST(CsvNames, AQuoteLeftOpenIsRefusedWithItsRecord) {
  struct Case {
    std::u16string csv;
    std::u16string message;
    bool skipHeader = false;
  };
  const Case cases[] = {
      {u"\"张三", u"CSV 文件第 1 行的引号没有结束"},
      {u"a\nb\r\n\"c,d\ne", u"CSV 文件第 3 行的引号没有结束"},
      {u"\"x\ny\",1\n\n\"open\n", u"CSV 文件第 3 行的引号没有结束"},  // the record, not the text's line
      {u"a,\"b\"\"", u"CSV 文件第 1 行的引号没有结束"},               // "" is a quote, no end
      {u"姓名\n\"张三", u"CSV 文件第 2 行的引号没有结束", true},
  };
  for (const auto& c : cases) {
    try {
      const std::u16string list = namesFromCsv(c.csv, c.skipHeader);
      ADD_FAILURE() << base::toUtf8(c.csv) << ": accepted as " << base::toUtf8(list);
    } catch (const NotCsv& e) {
      EXPECT_EQ(e.text(), c.message) << base::toUtf8(c.csv);
    }
  }
}

// The first field quoted: a byte-order mark left in the text would make its quote a character.
TEST(CsvNames, FilesInEveryEncodingOfANamesFile) {
  const std::u16string text = u"\"张三\",一等奖\r\n李四,\"二等奖\n（补）\"\r\n";
  const std::u16string list = u"张三\t一等奖\n李四\t二等奖\v（补）\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8", base::toUtf8(text)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + base::toUtf8(text)},
      {"UTF-16 LE with its mark", utf16(text, false)},
      {"UTF-16 BE with its mark", utf16(text, true)},
      {"GBK",
       "\"\xD5\xC5\xC8\xFD\",\xD2\xBB\xB5\xC8\xBD\xB1\r\n\xC0\xEE\xCB\xC4,\"\xB6\xFE\xB5\xC8\xBD\xB1\n\xA3\xA8"
       "\xB2\xB9\xA3\xA9\"\r\n"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(namesFromCsvFile(c.bytes, false), list) << c.what;
      EXPECT_EQ(namesFromCsvFile(c.bytes, true), u"李四\t二等奖\v（补）\n") << c.what;
    } catch (const base::Failure& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
  EXPECT_THROW(namesFromCsvFile("a,\x0C", false), cli::NotText);
}

TEST(CsvNames, OnlyAFileNamedCsvIsReadAsCsv) {
  const files::TempFolder folder("batchprint-csv-test");
  const std::string csv = "\"张三\",\"一等奖,金牌\"\n";
  struct Case {
    std::string name;  // "-": standard input
    std::string bytes;
    std::u16string names;
  };
  const Case cases[] = {
      {"名单.csv", csv, u"张三\t一等奖,金牌\n"},
      {"名单.CSV", csv, u"张三\t一等奖,金牌\n"},
      // A header record stays: the run takes the columns' names from it.
      {"名单.Csv", "姓名,奖项\n" + csv, u"姓名\t奖项\n张三\t一等奖,金牌\n"},
      {"名单.csv.txt", csv, base::fromUtf8(csv)},
      {"名单csv", csv, base::fromUtf8(csv)},
      {"-", csv, base::fromUtf8(csv)},
  };
  for (const auto& c : cases) {
    const auto path = folder.path() / std::filesystem::path(std::u8string(c.name.begin(), c.name.end()));
    if (c.name != "-") testsupport::writeFile(path, c.bytes);
    const std::string file = c.name == "-" ? "-" : utf8Of(path);
    EXPECT_EQ(cli::readNames(file, [&] { return c.bytes; }), c.names) << c.name;
  }

  // Workbooks are refused with what to do instead, whatever their names end in.
  for (const auto& [name, start] : {std::pair{"名单.xlsx", std::string("PK\x03\x04\x14\x00\x06\x00", 8)},
                                    std::pair{"名单.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9)},
                                    std::pair{"名单.csv", std::string("PK\x03\x04\x14\x00\x06\x00", 8)}}) {
    const auto path = folder.path() / std::filesystem::path(std::u8string(name, name + std::strlen(name)));
    testsupport::writeFile(path, start + std::string(200, '\x01'));
    try {
      cli::readNames(utf8Of(path), [] { return std::string(); });
      ADD_FAILURE() << name << " read as names";
    } catch (const base::Failure& e) {
      EXPECT_EQ(e.text(), u"姓名名单“" + base::fromUtf8(utf8Of(path)) +
                              u"”是 Excel 或 WPS 表格文件，不能直接读取：请在表格中“另存为”CSV（逗号分隔）的 .csv "
                              u"文件后再用它，或把几列复制粘贴为名单")
          << name;
    }
  }

  const auto broken = folder.path() / "broken.csv";
  testsupport::writeFile(broken, "a\n\"b");
  try {
    cli::readNames(utf8Of(broken), [] { return std::string(); });
    ADD_FAILURE() << "an open quote accepted";
  } catch (const base::Failure& e) {
    EXPECT_EQ(e.text(), u"无法读取姓名名单“" + base::fromUtf8(utf8Of(broken)) + u"”：CSV 文件第 2 行的引号没有结束");
  }
}
