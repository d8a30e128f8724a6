// What a message says of a cell that Word holds otherwise than written.

#include "batch/CopyCheck.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

namespace {

std::u16string times(int count, std::u16string_view text) {
  std::u16string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

TEST(CopyCheck, TheMessageShowsBothTextsAsTheyAreAroundWhereTheyPart) {
  struct Case {
    const char* what;
    std::u16string written, held, said;
  };
  const std::u16string tenth = times(5, u"一二");
  const Case cases[] = {
      {"line breaks, paragraphs and tabs", u"张三\v二班\t一等\r奖", u"张三二班",
       u"写入的是“张三↵二班→一等¶奖”，Word 中读出的却是“张三二班”"},
      {"what shows nothing", u"张\u200B三\u202E\U000E0041", u"张三",
       u"写入的是“张[U+200B]三[U+202E][U+E0041]”，Word 中读出的却是“张三”"},
      {"an empty cell", u"张三", u"", u"写入的是“张三”，Word 中读出的却是（空）"},
      {"Word's own paragraph marks are what was meant", u"致\r\n张三", u"致张三",
       u"写入的是“致¶张三”，Word 中读出的却是“致张三”"},
      {"long texts from a little before they part", times(5, tenth) + u"甲" + tenth, times(5, tenth) + u"乙" + tenth,
       u"写入的是“…" + tenth + u"甲" + tenth + u"”，Word 中读出的却是“…" + tenth + u"乙" + tenth + u"”"},
      {"long texts cut at their end, never inside a pair", u"乙" + times(38, u"甲") + u"\U0001F600" + tenth,
       u"丙" + times(38, u"甲") + u"\U0001F600",
       u"写入的是“乙" + times(38, u"甲") + u"…”，Word 中读出的却是“丙" + times(38, u"甲") + u"…”"},
  };
  for (const auto& c : cases) {
    const batch::Misfill misfill{.written = {.row = 2, .column = 3, .text = c.written}, .held = c.held};
    EXPECT_EQ(batch::misfillText(misfill, u"Word"), u"第 2 行第 3 列" + c.said) << c.what;
  }
}

}  // namespace
