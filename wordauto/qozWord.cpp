#include "qozWord.h"

#include <utility>

#include "automation/Failure.h"
#include "WordConstants.h"
#include "automation/ObjectFactory.h"

using automation::Arguments;
using automation::Variant;

namespace {

using namespace word;

Variant flag(bool on) { return Variant(std::int32_t{on ? 1 : 0}); }

}  // namespace

TqozWord::TqozWord(bool ynshow) {
  try {
    wd = automation::createObject(u"Word.application");
    wd.put(u"visible", Variant::boolean(ynshow));
    ynok = true;
    ynopen = false;
  } catch (...) {
    ynok = false;
    swallowCurrentFailure();
  }
}

TqozWord::~TqozWord() {
  try {
    free();
  } catch (...) {
    // Nothing can be reported from here; the reference is released all the same.
  }
}

void TqozWord::swallowCurrentFailure() { lastfailure = automation::describeCurrentException(); }

Variant TqozWord::selection() const { return wd.get(u"Selection"); }

void TqozWord::show(bool yn) { wd.put(u"visible", Variant::boolean(yn)); }

void TqozWord::createnewfile() {
  if (!ynok) return;
  try {
    doc = wd.get(u"documents").call(u"add");
    ynopen = true;
  } catch (...) {
    ynopen = false;
    swallowCurrentFailure();
  }
}

void TqozWord::openfile(const std::u16string& afilename) {
  if (!ynok) return;
  // Word started by automation enables every macro; a template's macros must never run.
  try {
    wd.put(u"AutomationSecurity", Variant(msoAutomationSecurityForceDisable));
  } catch (...) {
    swallowCurrentFailure();
  }
  try {
    // Read-only: Word neither locks the template nor can save over it, also when this program
    // dies and leaves Word behind with it open. Kept out of the recent files, and opened
    // without a conversion question that would stop the run.
    doc = wd.get(u"documents")
              .call(u"open", {{Variant(afilename)},
                              {{u"ReadOnly", Variant::boolean(true)},
                               {u"AddToRecentFiles", Variant::boolean(false)},
                               {u"ConfirmConversions", Variant::boolean(false)}}});
    ynopen = true;
  } catch (...) {
    ynopen = false;
    swallowCurrentFailure();
  }
}

void TqozWord::cellvalue(std::int32_t tablenum, std::int32_t acol, std::int32_t arow, const std::u16string& atext) {
  if (!ynopen) return;
  // Word reads Cell(row, column): acol carries the row, arow the column.
  doc.get(u"tables")
      .call(u"Item", {{Variant::byRef(tablenum)}})
      .call(u"Cell", {{Variant::byRef(acol), Variant::byRef(arow)}})
      .get(u"Range")
      .put(u"Text", Variant(atext));
}

void TqozWord::Print() {
  if (!ynopen) return;
  // In the background Word would return before the page is spooled, and the next cell write
  // or the quit could still change or cancel it.
  doc.callDropping(u"PrintOut", {{}, {{u"Background", Variant::boolean(false)}}});
}

void TqozWord::closefile() {
  if (!ynopen) return;
  closeDocument();
}

void TqozWord::closeDocument() {
  // Taken out first: the reference goes however the close ends, and a second close sends nothing.
  const Variant document = std::exchange(doc, Variant());
  if (document.isObject()) document.callDropping(u"Close", {{Variant(wdDoNotSaveChanges)}});
}

void TqozWord::free() {
  // Taking the references out first releases them however the calls end, and makes a second
  // free (or the destructor after a failed quit) send nothing.
  const Variant app = std::exchange(wd, Variant());
  ynok = false;
  ynopen = false;
  if (!app.isObject()) return;
  closeDocument();
  // Word is visible, and the user may have opened documents of their own in it meanwhile:
  // quitting would throw their unsaved work away, so Word is then left running with them.
  if (app.get(u"documents").get(u"Count").asInt32() == 0) {
    app.callDropping(u"quit", {{Variant(wdDoNotSaveChanges)}});
  }
}

void TqozWord::addtext(const std::u16string& atext, const TFont& afont, std::int32_t duiqi, bool huanghang) {
  selection().get(u"font").put(u"Bold", flag(afont.has(TFontStyle::fsBold)));
  selection().get(u"font").put(u"Italic", flag(afont.has(TFontStyle::fsItalic)));
  selection().get(u"font").put(u"Underline", flag(afont.has(TFontStyle::fsUnderline)));
  try {
    selection().get(u"font").put(u"Color", Variant(static_cast<std::int32_t>(afont.Color)));
  } catch (...) {
    swallowCurrentFailure();
  }
  selection().get(u"Font").put(u"name", Variant(afont.Name));
  selection().get(u"Font").put(u"size", Variant(afont.Size));
  selection().get(u"ParagraphFormat").put(u"Alignment", Variant::byRef(duiqi));
  selection().callDropping(u"TypeText", {{Variant(atext)}});
  if (huanghang) selection().callDropping(u"TypeParagraph");
}

void TqozWord::MoveToHome() {
  if (!ynopen) return;
  selection().callDropping(u"HomeKey", {{}, {{u"Unit", wdStory}}});
}

void TqozWord::MoveToEnd() {
  if (!ynopen) return;
  selection().callDropping(u"EndKey", {{}, {{u"Unit", wdStory}}});
}

void TqozWord::MoveUp() {
  if (!ynopen) return;
  selection().callDropping(u"MoveUP", {{}, {{u"Unit", wdLine}, {u"Count", 1}, {u"Extend", wdMove}}});
  selection().callDropping(u"HomeKey", {{}, {{u"Unit", wdLine}, {u"Extend", wdMove}}});
}

void TqozWord::MoveDown() {
  if (!ynopen) return;
  selection().callDropping(u"MoveDown", {{}, {{u"Unit", wdLine}, {u"Count", 1}, {u"Extend", wdMove}}});
  selection().callDropping(u"HomeKey", {{}, {{u"Unit", wdLine}, {u"Extend", wdMove}}});
}

void TqozWord::NewPage() {
  if (!ynopen) return;
  selection().callDropping(u"Movedown", {{}, {{u"Unit", wdLine}, {u"Count", 1}, {u"Extend", wdMove}}});
  selection().callDropping(u"HomeKey", {{}, {{u"Unit", wdLine}, {u"Extend", wdMove}}});
  selection().callDropping(u"InsertBreak", {{Variant(wdSectionBreakNextPage)}});
}

void TqozWord::addtable(std::int32_t acol, std::int32_t arow) {
  if (!ynopen) return;
  Variant r = wd.get(u"ActiveDocument").get(u"Content");
  r.callDropping(u"Collapse", {{Variant(wdCollapseEnd)}});
  // Word reads add(range, rows, columns): acol is the number of rows, arow of columns.
  wd.get(u"ActiveDocument")
      .get(u"tables")
      .callDropping(u"add", {{Variant::byRef(r), Variant::byRef(acol), Variant::byRef(arow)}});
}

void TqozWord::addpicture(const std::u16string& afilename) {
  if (!ynopen) return;
  selection().get(u"InlineShapes").callDropping(u"AddPicture", {{Variant(afilename)}});
}

void TqozWord::replacetext(const std::u16string& fndtxt, const std::u16string& repltext) {
  if (!ynopen) return;
  // Each pass replaces one match and searches again from the start, so a replacement that
  // contains the searched text would match forever. The bound of kMaxReplacePasses passes
  // ends that loop, and with it caps one call at that many replacements.
  Arguments args{{Variant(fndtxt), Variant::omitted(), Variant::omitted(), Variant::omitted(),
                  Variant::omitted(), Variant::omitted(), Variant::omitted(), Variant::omitted(),
                  Variant::omitted(), Variant(repltext), Variant::boolean(true)}};
  bool found = true;
  for (int pass = 0; found && pass < kMaxReplacePasses; ++pass) {
    found = wd.get(u"ActiveDocument").get(u"Range").get(u"Find").call(u"Execute", args).asBool();
  }
}

std::u16string TqozWord::gettext() {
  if (!ynopen) return {};
  return wd.get(u"ActiveDocument").get(u"Range").get(u"text").asString();
}

std::u16string TqozWord::getParagraphstext(std::int32_t num) {
  if (!ynopen) return {};
  const std::int32_t count = selection().get(u"Paragraphs").get(u"Count").asInt32();
  if (num > count) return {};
  return selection().call(u"Paragraphs", {{Variant::byRef(num)}}).get(u"text").asString();
}

void TqozWord::saveto(const std::u16string& afilename) {
  if (!ynopen) return;
  if (afilename.empty()) {
    wd.get(u"documents").callDropping(u"Save");
  } else {
    wd.get(u"documents").callDropping(u"Save", {{Variant(afilename)}});
  }
}
