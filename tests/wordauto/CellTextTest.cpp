// What Word makes of a text put into a cell, and a cell's text as read back without its mark.

#include "wordauto/CellText.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

namespace {

TEST(CellText, WordKeepsATextAsItsOwnRulesSayAndNothingElse) {
  struct Case {
    std::u16string written, held;
  };
  const Case cases[] = {
      {u"张三", u"张三"},
      {u"张三\r\n二班", u"张三\r二班"},                // CR LF: one paragraph mark
      {u"张三\n二班", u"张三\r二班"},                  // a lone LF ends a paragraph too
      {u"张三\r\r\n\n二班", u"张三\r\r\r二班"},        // each mark on its own
      {u"张三\v二班\t一等奖", u"张三\v二班\t一等奖"},  // line breaks and tabs stay
      {u"\u200B张三\uFEFF \U0001F600", u"\u200B张三\uFEFF \U0001F600"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(word::asCellHolds(c.written), c.held) << base::toUtf8(c.written);
}

TEST(CellText, TheEndOfCellMarkIsNoPartOfTheText) {
  struct Case {
    std::u16string read, text;
  };
  const Case cases[] = {
      {u"张三\r\a", u"张三"},     {u"\r\a", u""},     {u"张三\r\r\a", u"张三\r"},  // an empty last paragraph stays
      {u"张三\v\r\a", u"张三\v"}, {u"张三", u"张三"},                              // a server without the mark
  };
  for (const auto& c : cases) EXPECT_EQ(word::withoutCellMark(c.read), c.text) << base::toUtf8(c.read);
}

}  // namespace
