// The editing operations' conversation with Word: the exact requests each one sends on an open
// document, what it sends without one, and that nothing it reached stays held afterwards.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/FailureText.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "wordauto/qozWord.h"

using automation::AutomationError;
using automation::Variant;
using testsupport::Lines;
using fake::wordSays;

using testsupport::failureText;

namespace {


// Folds the styles into the bit set that TFont takes. Each enumerator's value is or-ed in as its
// mask, so a repeated style changes nothing and an empty list gives 0.
constexpr unsigned styles(std::initializer_list<TFontStyle> set) {
  unsigned bits = 0;
  for (TFontStyle s : set) bits |= static_cast<unsigned>(s);
  return bits;
}

// Word with t.docx open; each test then looks only at what its own operation sends.
class QozWordEditing : public ::testing::Test {
 protected:
  // Clearing the log after the open drops the start-up and opening requests, so expected lines
  // begin with the test's own operation.
  QozWordEditing() {
    w.openfile(u"t.docx");
    word.log().clear();
  }

  // Only the application and the document, held by the connection, may outlive an operation.
  void expectNothingHeld(const std::string& what = "") { EXPECT_EQ(word.liveObjects(), 2) << what; }

  // The order of these two members matters: the server must exist before w looks for a Word to
  // start, and must outlive w, whose destructor still sends the close and the quit.
  fake::FakeWordServer word;
  TqozWord w{true};
};

// Compares the complete log of addtext, so the order of the puts, the types of their values and
// the spelling of each name are all pinned, including font for some properties and Font for name
// and size. The selection is fetched anew for every step instead of being kept.
TEST_F(QozWordEditing, AddTextPutsEveryFontPropertyThenTypes) {
  struct Case {
    const char* name;
    TFont font;
    std::int32_t duiqi;
    bool huanghang;
    std::u16string text;
    Lines sent;
  };
  // In the first case bold and underline give Bold 1, Italic 0 and Underline 1: a style that is
  // absent is put as 0, not left out. Colour 0x000000FF goes out as 255, and with huanghang false
  // the conversation ends at TypeText. The second case has fsStrikeOut set, which no request
  // reflects, and its true huanghang adds the closing TypeParagraph.
  const Case cases[] = {
      {"bold and underlined, no paragraph",
       TFont{styles({TFontStyle::fsBold, TFontStyle::fsUnderline}), 0x000000FF, u"宋体", 12},
       1,
       false,
       u"你好",
       {
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Bold = i4 1",
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Italic = i4 0",
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Underline = i4 1",
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Color = i4 255",
           "get App.Selection", "get App.Selection.Font", "put App.Selection.Font.name = str \"宋体\"",
           "get App.Selection", "get App.Selection.Font", "put App.Selection.Font.size = i4 12",
           "get App.Selection", "get App.Selection.ParagraphFormat",
           "put App.Selection.ParagraphFormat.Alignment = i4& 1",
           "get App.Selection", "call App.Selection.TypeText(str \"你好\")",
       }},
      {"italic in the default colour, then a paragraph",
       TFont{styles({TFontStyle::fsItalic, TFontStyle::fsStrikeOut}), TFont{}.Color, u"Tahoma", 8},
       0,
       true,
       u"abc",
       {
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Bold = i4 0",
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Italic = i4 1",
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Underline = i4 0",
           // The system colour goes out as its bits, read as a signed 32-bit integer.
           "get App.Selection", "get App.Selection.font", "put App.Selection.font.Color = i4 -16777208",
           "get App.Selection", "get App.Selection.Font", "put App.Selection.Font.name = str \"Tahoma\"",
           "get App.Selection", "get App.Selection.Font", "put App.Selection.Font.size = i4 8",
           "get App.Selection", "get App.Selection.ParagraphFormat",
           "put App.Selection.ParagraphFormat.Alignment = i4& 0",
           "get App.Selection", "call App.Selection.TypeText(str \"abc\")",
           "get App.Selection", "call App.Selection.TypeParagraph()",
       }},
  };
  for (const auto& c : cases) {
    // The second round has nothing new to set, yet must send every put again: the user may
    // have moved the cursor into other formatting meanwhile.
    for (int round : {1, 2}) {
      // Emptied for each round, so the second round is held to the full list by itself.
      word.log().clear();
      w.addtext(c.text, c.font, c.duiqi, c.huanghang);
      EXPECT_EQ(word.log(), c.sent) << c.name << ", round " << round;
      expectNothingHeld(c.name);
    }
  }
}

// The colour is the one step whose refusal addtext swallows: it goes on with the name, size,
// alignment and text, and leaves the message in lastFailure.
TEST_F(QozWordEditing, AddTextGoesOnWhenTheColourIsRefused) {
  word.failOn("put App.Selection.font.Color", wordSays(u"Color refused"));
  EXPECT_NO_THROW(w.addtext(u"x", TFont{}, 2, true));
  // The refused put is logged as well, so this is the full sequence of a default font: no styles,
  // Tahoma, 8. The default colour's bits are 0xFF000008, which as a signed 32-bit number is
  // 0xFF000008 - 2^32 = -16777208.
  EXPECT_EQ(word.log(), (Lines{
                            "get App.Selection", "get App.Selection.font", "put App.Selection.font.Bold = i4 0",
                            "get App.Selection", "get App.Selection.font", "put App.Selection.font.Italic = i4 0",
                            "get App.Selection", "get App.Selection.font",
                            "put App.Selection.font.Underline = i4 0",
                            "get App.Selection", "get App.Selection.font",
                            "put App.Selection.font.Color = i4 -16777208",
                            "get App.Selection", "get App.Selection.Font",
                            "put App.Selection.Font.name = str \"Tahoma\"",
                            "get App.Selection", "get App.Selection.Font", "put App.Selection.Font.size = i4 8",
                            "get App.Selection", "get App.Selection.ParagraphFormat",
                            "put App.Selection.ParagraphFormat.Alignment = i4& 2",
                            "get App.Selection", "call App.Selection.TypeText(str \"x\")",
                            "get App.Selection", "call App.Selection.TypeParagraph()",
                        }));
  EXPECT_EQ(w.lastFailure(), u"Color refused");
  expectNothingHeld();
}

// Counterpart of the colour test: the refusal of any step listed here reaches the caller and ends
// the operation.
TEST_F(QozWordEditing, AddTextStopsAtAnyOtherRefusedStep) {
  // Each prefix names the refused request; nothing after it may be sent.
  const char* const refused[] = {
      "put App.Selection.font.Bold",
      "put App.Selection.font.Italic",
      "put App.Selection.font.Underline",
      "put App.Selection.Font.name",
      "put App.Selection.Font.size",
      "get App.Selection.ParagraphFormat",
      "put App.Selection.ParagraphFormat.Alignment",
      "call App.Selection.TypeText",
      "call App.Selection.TypeParagraph",
  };
  for (const char* prefix : refused) {
    // A new server and connection for each prefix keep one refusal from carrying over to the next.
    // The latest registration answers, so fresh talks to refusing and not to the fixture's word.
    fake::FakeWordServer refusing;
    TqozWord fresh(true);
    fresh.openfile(u"t.docx");
    // Set after the open, and the log is cleared next, so what remains is addtext's own traffic up
    // to the refusal.
    refusing.failOn(prefix, wordSays(u"refused"));
    refusing.log().clear();
    // The last argument is true so that the TypeParagraph step is reached too.
    EXPECT_EQ(failureText([&] { fresh.addtext(u"x", TFont{}, 0, true); }), u"refused") << prefix;
    // Fatal, because back() on an empty log would be undefined.
    ASSERT_FALSE(refusing.log().empty()) << prefix;
    // A logged line goes on with its value or arguments after the prefix. That the refused request
    // is the last line shows that nothing followed it.
    EXPECT_THAT(refusing.log().back(), ::testing::StartsWith(prefix));
    EXPECT_EQ(refusing.liveObjects(), 2) << prefix;  // the application and the document
  }
}

// Without an application object addtext throws, unlike the operations in
// WithoutADocumentNothingIsSent, which return quietly.
TEST_F(QozWordEditing, AddTextWithoutWordFailsAtOnce) {
  // The latest registration answers, so this Word cannot be started.
  fake::FakeWordServer broken;
  broken.failCreation(wordSays(u"no Word here"));
  // A connection of its own: the fixture's w was started earlier and stays bound to word.
  TqozWord none(true);
  ASSERT_FALSE(none.isStarted());
  EXPECT_EQ(failureText([&] { none.addtext(u"x", TFont{}, 0, true); }), u"Invalid variant operation");
  EXPECT_THAT(broken.log(), ::testing::IsEmpty());
  EXPECT_EQ(broken.liveObjects(), 0);
}

// The moves take no arguments and return nothing, so one table of member pointers runs them all.
// MoveUp and MoveDown are two requests each: a step of Count 1, then HomeKey with the same unit.
// NewPage sends such a downward step and HomeKey before its break, spelled Movedown there, and the
// comparison is exact about that.
TEST_F(QozWordEditing, CursorMoves) {
  struct Case {
    const char* name;
    void (TqozWord::*move)();
    Lines sent;
  };
  const Case cases[] = {
      {"MoveToHome", &TqozWord::MoveToHome, {"get App.Selection", "call App.Selection.HomeKey(Unit:=i4 6)"}},
      {"MoveToEnd", &TqozWord::MoveToEnd, {"get App.Selection", "call App.Selection.EndKey(Unit:=i4 6)"}},
      {"MoveUp",
       &TqozWord::MoveUp,
       {"get App.Selection", "call App.Selection.MoveUP(Unit:=i4 5, Count:=i4 1, Extend:=i4 0)",
        "get App.Selection", "call App.Selection.HomeKey(Unit:=i4 5, Extend:=i4 0)"}},
      {"MoveDown",
       &TqozWord::MoveDown,
       {"get App.Selection", "call App.Selection.MoveDown(Unit:=i4 5, Count:=i4 1, Extend:=i4 0)",
        "get App.Selection", "call App.Selection.HomeKey(Unit:=i4 5, Extend:=i4 0)"}},
      // A section break to the next page (2), not a plain page break (7).
      {"NewPage",
       &TqozWord::NewPage,
       {"get App.Selection", "call App.Selection.Movedown(Unit:=i4 5, Count:=i4 1, Extend:=i4 0)",
        "get App.Selection", "call App.Selection.HomeKey(Unit:=i4 5, Extend:=i4 0)", "get App.Selection",
        "call App.Selection.InsertBreak(i4 2)"}},
  };
  for (const auto& c : cases) {
    // All the moves share the fixture's connection, so the log is emptied before each one.
    word.log().clear();
    (w.*c.move)();
    EXPECT_EQ(word.log(), c.sent) << c.name;
    expectNothingHeld(c.name);
  }
}

// The collapse has to come before the add, since the same Content object is then passed as the
// table's place: Word puts a table in place of a range that is not collapsed. The object is held
// across the second fetch of ActiveDocument and handed over by reference, with 3 and 2 following
// in the order addtable received them.
TEST_F(QozWordEditing, AddTableGoesAfterTheCollapsedContent) {
  w.addtable(3, 2);
  EXPECT_EQ(word.log(), (Lines{
                            "get App.ActiveDocument",
                            "get App.ActiveDocument.Content",
                            "call App.ActiveDocument.Content.Collapse(i4 0)",
                            "get App.ActiveDocument",
                            "get App.ActiveDocument.tables",
                            "call App.ActiveDocument.tables.add(var& obj App.ActiveDocument.Content, i4& 3, i4& 2)",
                        }));
  expectNothingHeld();
}

// The path goes out as given, as the only argument, and both the selection and its InlineShapes
// must be let go afterwards.
TEST_F(QozWordEditing, AddPictureAtTheSelection) {
  w.addpicture(u"C:\\图片\\logo.png");
  EXPECT_EQ(word.log(), (Lines{
                            "get App.Selection",
                            "get App.Selection.InlineShapes",
                            "call App.Selection.InlineShapes.AddPicture(str \"C:\\图片\\logo.png\")",
                        }));
  expectNothingHeld();
}

TEST_F(QozWordEditing, ReplaceTextRepeatsWhileWordFindsMore) {
  // One pass is four requests, with the document, range and Find fetched again each time. Execute
  // gets eleven positional arguments: the text sought, eight omitted ones, the replacement as the
  // tenth and a true as the last.
  const Lines pass = {
      "get App.ActiveDocument",
      "get App.ActiveDocument.Range",
      "get App.ActiveDocument.Range.Find",
      "call App.ActiveDocument.Range.Find.Execute(str \"旧\", omitted, omitted, omitted, omitted, omitted, "
      "omitted, omitted, omitted, str \"新\", bool -1) -> result",
  };
  struct Case {
    const char* name;
    int matches;  // Word answers true this many times, then false; -1: true for ever
    int executes;
  };
  // The last pass is the one that finds nothing: with two matches Word answers true, true, false,
  // which makes 3 executes and 12 logged lines. An answer that stays true would loop without end,
  // so there kMaxReplacePasses ends it.
  const Case cases[] = {
      {"no match", 0, 1},
      {"two matches", 2, 3},
      {"a replacement that matches itself", -1, TqozWord::kMaxReplacePasses},
  };
  for (const auto& c : cases) {
    int answered = 0;
    word.answer("App.ActiveDocument.Range.Find.Execute", [&](const fake::Request&) {
      // With matches at 2, answered is 0, 1 and then 2 when compared, giving true, true, false. A
      // negative count short-circuits and is true every time.
      return Variant::boolean(c.matches < 0 || answered++ < c.matches);
    });
    word.log().clear();
    w.replacetext(u"旧", u"新");
    const Lines& log = word.log();
    // Fatal, because the loop below compares whole blocks of four: only with the exact size does
    // each std::equal stay inside the log.
    ASSERT_EQ(log.size(), pass.size() * c.executes) << c.name;
    for (std::size_t i = 0; i < log.size(); i += pass.size()) {
      // Stops at the first pass that differs, so a fault repeated up to the pass limit is reported
      // once.
      if (!std::equal(pass.begin(), pass.end(), log.begin() + i)) {
        ADD_FAILURE() << c.name << ": pass " << i / pass.size() + 1 << " differs";
        break;
      }
    }
    expectNothingHeld(c.name);
  }
}

// The text comes back just as Word gave it, with the paragraph marks kept, the final one included.
TEST_F(QozWordEditing, GetTextReadsTheWholeRange) {
  word.answer("App.ActiveDocument.Range.text", Variant(u"第一段\r第二段\r"));
  EXPECT_EQ(w.gettext(), u"第一段\r第二段\r");
  EXPECT_EQ(word.log(), (Lines{"get App.ActiveDocument", "get App.ActiveDocument.Range",
                               "get App.ActiveDocument.Range.text"}));
  expectNothingHeld();
}

// The count is asked first and a number above it gives an empty text instead of a failing request.
TEST_F(QozWordEditing, GetParagraphsTextAsksOnlyForExistingParagraphs) {
  word.answer("App.Selection.Paragraphs.Count", Variant(std::int32_t{3}));
  word.answer("App.Selection.Paragraphs.text", Variant(u"第三段"));
  const Lines counting = {"get App.Selection", "get App.Selection.Paragraphs", "get App.Selection.Paragraphs.Count"};
  struct Case {
    std::int32_t num;
    std::u16string text;
    Lines sent;
  };
  // Both sides of the limit, with Count answering 3: paragraph 4 stops after the three counting
  // requests, while 3 is still allowed. It then fetches the selection again, calls Paragraphs
  // itself with the number by reference, and reads the text.
  const Case cases[] = {
      {4, u"", counting},
      {3,
       u"第三段",
       {counting[0], counting[1], counting[2], "get App.Selection",
        "call App.Selection.Paragraphs(i4& 3) -> result", "get App.Selection.Paragraphs.text"}},
  };
  for (const auto& c : cases) {
    word.log().clear();
    EXPECT_EQ(w.getParagraphstext(c.num), c.text) << c.num;
    EXPECT_EQ(word.log(), c.sent) << c.num;
    expectNothingHeld();
  }
}

// An empty name means the argument is left out altogether, not sent as an empty string.
TEST_F(QozWordEditing, SaveToWithAndWithoutAName) {
  struct Case {
    std::u16string name;
    std::string call;
  };
  const Case cases[] = {
      {u"", "call App.documents.Save()"},
      {u"D:\\输出\\out.docx", "call App.documents.Save(str \"D:\\输出\\out.docx\")"},
  };
  for (const auto& c : cases) {
    word.log().clear();
    w.saveto(c.name);
    EXPECT_EQ(word.log(), (Lines{"get App.documents", c.call}));
    expectNothingHeld(c.call);
  }
}

// Every case is refused after at least one object has been reached, so a live count back at 2
// shows that the way out through an exception releases them too.
TEST_F(QozWordEditing, RefusedRequestsReleaseWhatWasReached) {
  // Lets paragraph 1 pass the count check, so that getParagraphstext gets as far as the refused
  // read of the text.
  word.answer("App.Selection.Paragraphs.Count", Variant(std::int32_t{3}));
  struct Case {
    const char* refused;
    std::function<void()> operation;
  };
  // MoveDown is refused at its second request, HomeKey, when the step down has already been sent.
  const Case cases[] = {
      {"call App.ActiveDocument.tables.add", [&] { w.addtable(2, 2); }},
      {"call App.Selection.InlineShapes.AddPicture", [&] { w.addpicture(u"p.png"); }},
      {"call App.ActiveDocument.Range.Find.Execute", [&] { w.replacetext(u"a", u"b"); }},
      {"get App.Selection.Paragraphs.text", [&] { w.getParagraphstext(1); }},
      {"call App.Selection.HomeKey", [&] { w.MoveDown(); }},
  };
  for (const auto& c : cases) {
    word.failOn(c.refused, wordSays(u"refused"));
    EXPECT_EQ(failureText(c.operation), u"refused") << c.refused;
    expectNothingHeld(c.refused);
  }
}

// Two ways to have no document, never having opened one and having failed to, must both leave
// these operations silent.
TEST_F(QozWordEditing, WithoutADocumentNothingIsSent) {
  // Answers that would show through if a guard were missing.
  word.answer("App.ActiveDocument.Range.text", Variant(u"正文"));
  word.answer("App.Selection.Paragraphs.Count", Variant(std::int32_t{3}));
  word.answer("App.Selection.Paragraphs.text", Variant(u"段落"));
  word.answer("App.ActiveDocument.Range.Find.Execute", Variant::boolean(false));

  // Both connections start on the fixture's server and so write to the same log as w, which stays
  // idle here.
  TqozWord neverOpened(true);
  TqozWord failedOpen(true);
  // Set only now, as the fixture's own open has already gone through.
  word.failOn("call App.documents.open", wordSays(u"x"));
  failedOpen.openfile(u"missing.docx");
  ASSERT_FALSE(failedOpen.isDocumentOpen());

  struct Case {
    const char* name;
    // All operations return a string so that one loop can check them; those without a result are
    // wrapped by none.
    std::function<std::u16string(TqozWord&)> operation;
  };
  // Makes a void operation yield an empty string. f is captured by value because the returned
  // lambda outlives this call. For these cases the check of the result holds by itself, and the
  // empty log is what tests the guard.
  const auto none = [](auto f) {
    return [f](TqozWord& x) {
      f(x);
      return std::u16string();
    };
  };
  const Case cases[] = {
      {"MoveToHome", none([](TqozWord& x) { x.MoveToHome(); })},
      {"MoveToEnd", none([](TqozWord& x) { x.MoveToEnd(); })},
      {"MoveUp", none([](TqozWord& x) { x.MoveUp(); })},
      {"MoveDown", none([](TqozWord& x) { x.MoveDown(); })},
      {"NewPage", none([](TqozWord& x) { x.NewPage(); })},
      {"addtable", none([](TqozWord& x) { x.addtable(2, 2); })},
      {"addpicture", none([](TqozWord& x) { x.addpicture(u"p.png"); })},
      {"replacetext", none([](TqozWord& x) { x.replacetext(u"a", u"b"); })},
      {"saveto unnamed", none([](TqozWord& x) { x.saveto(u""); })},
      {"saveto named", none([](TqozWord& x) { x.saveto(u"out.docx"); })},
      {"gettext", [](TqozWord& x) { return x.gettext(); }},
      {"getParagraphstext", [](TqozWord& x) { return x.getParagraphstext(1); }},
  };
  for (TqozWord* x : {&neverOpened, &failedOpen}) {
    const char* which = x == &neverOpened ? "never opened" : "open failed";
    for (const auto& c : cases) {
      // Also drops what starting the two connections and the failed open had logged.
      word.log().clear();
      // For gettext and getParagraphstext this has weight: an unguarded read would return one of
      // the texts prepared above.
      EXPECT_EQ(c.operation(*x), u"") << which << ": " << c.name;
      EXPECT_THAT(word.log(), ::testing::IsEmpty()) << which << ": " << c.name;
    }
  }
}

}  // namespace
