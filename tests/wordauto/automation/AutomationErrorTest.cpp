#include "wordauto/automation/AutomationError.h"

#include <gtest/gtest.h>

using automation::AutomationError;

TEST(AutomationError, TextsAClientShows) {
  EXPECT_EQ(AutomationError::unknownMember(u"Cel").text(), u"Method 'Cel' not supported by automation object");
  EXPECT_EQ(AutomationError::invalidVariantOperation().text(), u"Invalid variant operation");
  EXPECT_EQ(AutomationError::failedStatus(0x80041234).text(), u"OLE error 80041234");
  EXPECT_EQ(AutomationError::failedStatus(0x0000abcd).text(), u"OLE error 0000abcd");
  EXPECT_EQ(AutomationError::creationFailed(0x800401F3, u"Word.application").text(),
            u"Invalid class string, ProgID: \"Word.application\"");
}

TEST(AutomationError, ServerDescriptionBecomesCleanLinesWithoutTrailingBlanksControlsOrFullStops) {
  struct Case {
    std::u16string description;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"The requested member of the collection does not exist.", u"The requested member of the collection does not exist"},
      {u"文件不存在。 \r\n", u"文件不存在。"},   // the ideographic full stop is not "."
      {u"a. b.. .\t.", u"a. b"},
      {u"Version 2.0 needed", u"Version 2.0 needed"},
      // Word's lines: bare CR, CR LF, LF or vertical tab, blanks around them, empty lines
      {u"Was it moved, renamed, or deleted?\r (C:\\a.docx)", u"Was it moved, renamed, or deleted?\n(C:\\a.docx)"},
      {u"one. \r\n\r\n\ttwo\vthree\n", u"one.\ntwo\nthree"},
      {u"\r\n无法打开。\r", u"无法打开。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutomationError::serverException(c.description, 0x80020009).text(), c.expected);
  }
}

TEST(AutomationError, EmptyServerDescriptionFallsBackToTheStatus) {
  EXPECT_EQ(AutomationError::serverException(u" ..\n", 0x800a1234).text(), u"OLE error 800a1234");
  EXPECT_EQ(AutomationError::serverException(u"", 0x800a1234).code(), 0x800a1234u);
}
