#include "wordauto/qozWord.h"

#include <algorithm>
#include <utility>

#include "base/Failure.h"
#include "wordauto/TableWalk.h"
#include "wordauto/WordConstants.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"

using automation::Arguments;
using automation::Variant;

namespace {

using namespace word;

Variant flag(bool on) { return Variant(std::int32_t{on ? 1 : 0}); }

// Sent as the password to open with: no template has it, so Word refuses a protected one at once
// instead of asking for its password in a dialog that would stop the run.
constexpr char16_t kPasswordNoDocumentHas[] = u"BatchPrint-7f3c9a51-no-password";

// Windows compares file names without regard to case, and takes either slash.
bool sameFileName(std::u16string_view a, std::u16string_view b) {
  const auto fold = [](char16_t c) -> char16_t {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    return c == u'/' ? u'\\' : c;
  };
  return std::ranges::equal(a, b, [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// A setting that makes the run safer but that not every Word or WPS has: its failure is no
// reason to stop.
void putIfItCan(const Variant& object, std::u16string_view member, const Variant& value) {
  try {
    object.put(member, value);
  } catch (...) {
  }
}

}  // namespace

TqozWord::TqozWord(bool ynshow) {
  try {
    auto started = automation::startApplication({u"Word.application", u"KWPS.Application", u"WPS.Application"});
    wd = std::move(started.object);
    ynrunning = started.wasRunning;
    try {
      wd.put(u"visible", Variant::boolean(ynshow));
    } catch (...) {
      // A Word of our own that cannot be shown would stay hidden and running.
      const Variant app = std::exchange(wd, Variant());
      if (!ynrunning) {
        try {
          app.callDropping(u"quit", {{Variant(wdDoNotSaveChanges)}});
        } catch (...) {
        }
      }
      throw;
    }
    // Word's questions (margins outside the printable area, updating links, saving Normal.dotm)
    // would wait for a click in Word's window, which may be behind ours.
    putIfItCan(wd, u"DisplayAlerts", Variant(wdAlertsNone));
    try {
      const Variant name = wd.get(u"Name");
      if (name.kind() == automation::VariantKind::String && !name.asString().empty()) appname = name.asString();
    } catch (...) {
    }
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

void TqozWord::swallowCurrentFailure() {
  lastfailure = base::describeCurrentException();
  const auto [code, described] = automation::currentFailureStatus();
  laststatus = code;
  lastdescribed = described;
}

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

void TqozWord::refuseWhenOpenAlready(const Variant& documents, const std::u16string& afilename) {
  const std::int32_t count = documents.get(u"Count").asInt32();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant fullName = documents.call(u"Item", {{Variant(i)}}).get(u"FullName");
    if (fullName.kind() == automation::VariantKind::String && sameFileName(fullName.asString(), afilename)) {
      throw base::Failure(u"这个文件已在 " + appname + u" 中打开，可能还有没保存的修改：请先在 " + appname +
                                u" 中保存并关闭它，再开始打印");
    }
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
    const Variant documents = wd.get(u"documents");
    // Word would hand back the user's open document instead of opening the file: the names would
    // go into it, and the close would throw the user's edits away.
    refuseWhenOpenAlready(documents, afilename);
    // Read-only: Word neither locks the template nor can save over it, also when this program
    // dies and leaves Word behind with it open. Kept out of the recent files, and opened
    // without a conversion question that would stop the run.
    Variant opened = documents.call(u"open", {{Variant(afilename)},
                                              {{u"ReadOnly", Variant::boolean(true)},
                                               {u"AddToRecentFiles", Variant::boolean(false)},
                                               {u"ConfirmConversions", Variant::boolean(false)},
                                               {u"PasswordDocument", Variant(kPasswordNoDocumentHas)}}});
    if (!opened.isObject()) {
      throw base::Failure(appname +
                                u" 没有交回打开的文档，可能把它放进了“受保护的视图”：请在 " + appname +
                                u" 的信任中心把模板所在的文件夹设为受信任位置，或先在它里面启用编辑，再开始打印");
    }
    // A template saved with its changes tracked would print the name as a marked revision.
    putIfItCan(opened, u"TrackRevisions", Variant::boolean(false));
    doc = std::move(opened);
    ynopen = true;
  } catch (...) {
    ynopen = false;
    swallowCurrentFailure();
  }
}

word::WrittenCell TqozWord::cellvalue(std::int32_t tablenum, std::int32_t acol, std::int32_t arow,
                                     const std::u16string& atext) {
  if (!ynopen) return {};
  // Word reads Cell(row, column): acol carries the row, arow the column.
  const Variant cell = word::tableCell(doc, tablenum, acol, arow);
  cell.get(u"Range").put(u"Text", Variant(atext));
  return word::WrittenCell(cell);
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
  // quitting would throw their unsaved work away, so Word is then left running with them. A Word
  // or WPS that was running before is the user's, whatever it holds (WPS does not count its
  // spreadsheets among the documents).
  if (!ynrunning && app.get(u"documents").get(u"Count").asInt32() == 0) {
    // Otherwise Word may ask whether to save the global template, with nobody to answer.
    try {
      putIfItCan(app.get(u"NormalTemplate"), u"Saved", Variant::boolean(true));
    } catch (...) {
    }
    app.callDropping(u"quit", {{Variant(wdDoNotSaveChanges)}});
    return;
  }
  putIfItCan(app, u"DisplayAlerts", Variant(wdAlertsAll));
}

void TqozWord::abandon() noexcept {
  doc = Variant();
  wd = Variant();
  ynok = false;
  ynopen = false;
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
