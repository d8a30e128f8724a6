#include "files/CopyFileNames.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Utf.h"

namespace {

using base::toUtf8;
using files::copyFileName;
using files::copyStem;

std::u16string times(int count, std::u16string_view text) {
  std::u16string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

TEST(CopyFileNames, NumbersArePaddedToTheLastNumbersDigitsAndAtLeastFour) {
  const std::pair<std::int64_t, int> cases[] = {{1, 4}, {9999, 4}, {10000, 5}, {123456, 6}};
  for (const auto& [last, width] : cases) EXPECT_EQ(files::copyNumberWidth(last), width) << last;
}

TEST(CopyFileNames, EachNameGivesAFileNameThatStandsEverywhere) {
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string expected;
    int attempt = 1;
    std::int64_t number = 1;
    int width = 4;
  };
  const std::u16string longChinese = times(300, u"张");
  const std::u16string longLatin = times(300, u"a");
  const Case cases[] = {
      {"Chinese", u"张三", u"0001-张三.pdf"},
      {"Latin", u"Zoë Müller-Lüdenscheidt", u"0001-Zoë Müller-Lüdenscheidt.pdf"},
      {"a slash", u"a/b", u"0001-a_b.pdf"},
      {"all that Windows forbids", u"a\\b:c*d?e\"f<g>h|i", u"0001-a_b_c_d_e_f_g_h_i.pdf"},
      {"control characters", u"张\t三\x01\x7f\x85", u"0001-张_三___.pdf"},
      {"a zero character", std::u16string(u"a\0b", 3), u"0001-a_b.pdf"},
      {"a lone surrogate", std::u16string{u'a', 0xD800, u'b'}, u"0001-a_b.pdf"},
      {"an ellipsis is no dot", u"张三…", u"0001-张三….pdf"},
      {"trailing dots and spaces", u"张三. . ", u"0001-张三.pdf"},
      {"trailing dots after a forbidden character", u"张三?..", u"0001-张三_.pdf"},
      {"leading spaces", u"  张三", u"0001-张三.pdf"},
      {"nothing", u"", u"0001.pdf"},
      {"only spaces", u"   ", u"0001.pdf"},
      {"only dots", u"...", u"0001.pdf"},
      {"a device name", u"CON", u"0001-CON_.pdf"},
      {"a device name with an extension", u"con.txt", u"0001-con_.txt.pdf"},
      {"a device name with a number", u"Com1", u"0001-Com1_.pdf"},
      {"a printer port with an extension", u"LPT9.pdf", u"0001-LPT9_.pdf.pdf"},
      {"a device name once trimmed", u" aux. ", u"0001-aux_.pdf"},
      {"a device name before spaces and an extension", u"nul .txt", u"0001-nul_ .txt.pdf"},
      {"COM0 is no device", u"COM0", u"0001-COM0.pdf"},
      {"CONSOLE is no device", u"CONSOLE", u"0001-CONSOLE.pdf"},
      {"LPT10 is no device", u"LPT10", u"0001-LPT10.pdf"},
      {"the astral plane", u"𠀋𠀌", u"0001-𠀋𠀌.pdf"},
      {"a right-to-left override", u"张三\u202Egpj", u"0001-张三gpj.pdf"},
      {"a zero width space", u"张\u200B三", u"0001-张三.pdf"},
      {"a byte order mark", u"\uFEFF张三", u"0001-张三.pdf"},
      {"a soft hyphen", u"Mül\u00ADler", u"0001-Müller.pdf"},
      {"tag characters", u"张三\U000E0061\U000E0062\U000E007F", u"0001-张三.pdf"},
      {"a format character beyond the BMP", u"张\U0001D173三", u"0001-张三.pdf"},
      {"separators hiding spaces", u"\u2028 张三 \u2029", u"0001-张三.pdf"},
      {"invisible characters hiding a device name", u"C\u200BO\u3164N", u"0001-CON_.pdf"},
      {"joiners and variation selectors stay", u"👨\u200D👩\u200D👧 ☺\uFE0F 葛\U000E0100 نامه\u200Cها",
       u"0001-👨\u200D👩\u200D👧 ☺\uFE0F 葛\U000E0100 نامه\u200Cها.pdf"},
      {"only invisible characters", u"\u200B\uFEFF\u034F\u115F\u17B4\u2060\U000E0001", u"0001.pdf"},
      {"a wider number", u"张三", u"12345-张三.pdf", 1, 12345, 5},
      {"a number padded wider", u"张三", u"000007-张三.pdf", 1, 7, 6},
      {"a second attempt", u"张三", u"0001-张三 (2).pdf", 2},
      {"a third attempt of nothing", u"...", u"0001 (3).pdf", 3},
      {"long Chinese: 255 bytes", longChinese, u"0001-" + times(82, u"张") + u".pdf"},
      {"long Latin: 255 bytes and units", longLatin, u"0001-" + times(246, u"a") + u".pdf"},
      {"long astral: whole pairs", times(300, u"𠀋"), u"0001-" + times(61, u"𠀋") + u".pdf"},
      {"long astral after one Latin", u"a" + times(300, u"𠀋"), u"0001-a" + times(61, u"𠀋") + u".pdf"},
      {"long with a second attempt", longChinese, u"0001-" + times(80, u"张") + u" (2).pdf", 2},
      {"long with a third attempt", longChinese, u"0001-" + times(80, u"张") + u" (3).pdf", 3},
      {"long with a tenth attempt", longLatin, u"0001-" + times(241, u"a") + u" (10).pdf", 10},
      {"a cut before spaces and dots", times(244, u"a") + u" .b" + times(50, u"c"),
       u"0001-" + times(244, u"a") + u".pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = copyFileName(copyStem(c.number, c.width, c.name), c.attempt, u".pdf");
    EXPECT_EQ(toUtf8(name), toUtf8(c.expected));
    EXPECT_EQ(base::fromUtf8(toUtf8(name)), name) << "not whole characters";
    EXPECT_LE(toUtf8(name).size(), 255u);
    EXPECT_LE(name.size(), 255u);
  }
}

// On Windows the folder's path counts too: Explorer and most programs open no file past 259 units.
TEST(CopyFileNames, NamesAreCutSoThatTheWholePathFits) {
  struct Case {
    const char* what;
    std::u16string folder;
    std::u16string name;
    int attempt;
    std::u16string expected;
    std::size_t pathLength;
  };
  const std::u16string deep = u"C:\\" + times(200, u"深");  // 203 units and the separator: 55 left
  const Case cases[] = {
      {"cut to the room", deep, times(100, u"张"), 1, u"0001-" + times(46, u"张") + u".pdf", 259},
      {"a second attempt", deep, times(100, u"张"), 2, u"0001-" + times(42, u"张") + u" (2).pdf", 259},
      {"no pair split", deep, u"a" + times(100, u"𠀋"), 1, u"0001-a" + times(22, u"𠀋") + u".pdf", 258},
      {"short enough", deep, u"张三", 1, u"0001-张三.pdf", 215},
      {"a folder ending in its separator", deep + u"\\", times(100, u"张"), 1, u"0001-" + times(46, u"张") + u".pdf",
       259},
      {"room for the number only", u"C:\\" + times(246, u"深"), u"张三", 1, u"0001.pdf", 258},
      {"no room: the number kept all the same", u"C:\\" + times(256, u"深"), u"张三", 3, u"0001 (3).pdf", 272},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t room = files::nameRoomIn(c.folder, files::kWindowsPathLimit);
    const std::u16string name = copyFileName(copyStem(1, 4, c.name), c.attempt, u".pdf", room);
    EXPECT_EQ(toUtf8(name), toUtf8(c.expected));
    const std::u16string path = c.folder.ends_with(u'\\') ? c.folder + name : c.folder + u"\\" + name;
    EXPECT_EQ(path.size(), c.pathLength);
  }
#ifndef _WIN32
  // Linux limits a name only, however deep its folder.
  EXPECT_EQ(files::nameRoom(std::string(300, 'a'), files::kWindowsPathLimit), files::kNameLimit);
#endif
}

// The client hands the PDF folder its stem: one that was never cleaned still names a file there.
TEST(CopyFileNames, AStemMadeElsewhereNamesNoFileOutsideTheFolder) {
  EXPECT_EQ(toUtf8(copyFileName(u"0001-..", 1, u".pdf")), "0001.pdf");
  EXPECT_EQ(toUtf8(copyFileName(u"0001-../../x", 1, u".pdf")), "0001-.._.._x.pdf");
  EXPECT_EQ(toUtf8(copyFileName(u"../证书", 2, u".pdf")), ".._证书 (2).pdf");
}

}  // namespace
