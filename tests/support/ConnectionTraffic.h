#pragma once
// What the Word connection sends around the print run, as FakeWordServer logs it: the start, the
// open of a template, the quit.

#include <string>

#include "tests/support/Lines.h"

namespace fake {

// Word started, shown or hidden, its alerts off and its name asked.
inline testsupport::Lines startLines(bool shown = true) {
  return {std::string("put App.visible = bool ") + (shown ? "-1" : "0"), "put App.DisplayAlerts = i4 0", "get App.Name"};
}

inline const std::string kNoPassword = "BatchPrint-7f3c9a51-no-password";

// The open call alone.
inline std::string openCall(const std::string& path) {
  return "call App.documents.open(str \"" + path +
         "\", ReadOnly:=bool -1, AddToRecentFiles:=bool 0, ConfirmConversions:=bool 0, PasswordDocument:=str \"" +
         kNoPassword + "\") -> result";
}

// Macros off, no document of the user's open with that name, the template opened and its change
// tracking off.
inline testsupport::Lines openLines(const std::string& path) {
  return {"put App.AutomationSecurity = i4 3", "get App.documents", "get App.documents.Count", openCall(path),
          "put Doc.TrackRevisions = bool 0"};
}

// The template's stories walked for placeholders, Word's trap of the skipped headers first, each
// story's text then read: a template whose only story is its main text.
inline const testsupport::Lines kStoryWalkLines = {
    "get Doc.Sections",
    "call Doc.Sections.Item(i4 1) -> result",
    "get Doc.Sections.Item.Headers",
    "call Doc.Sections.Item.Headers.Item(i4 1) -> result",
    "get Doc.Sections.Item.Headers.Item.Range",
    "get Doc.Sections.Item.Headers.Item.Range.StoryType",
    "get Doc.StoryRanges",
    "call Doc.StoryRanges.Item(i4 1) -> result",
    "get Doc.StoryRanges.Item.NextStoryRange",
    "call Doc.StoryRanges.Item(i4 2) -> result",
    "call Doc.StoryRanges.Item(i4 3) -> result",
    "call Doc.StoryRanges.Item(i4 5) -> result",
    "call Doc.StoryRanges.Item(i4 6) -> result",
    "call Doc.StoryRanges.Item(i4 7) -> result",
    "call Doc.StoryRanges.Item(i4 8) -> result",
    "call Doc.StoryRanges.Item(i4 9) -> result",
    "call Doc.StoryRanges.Item(i4 10) -> result",
    "call Doc.StoryRanges.Item(i4 11) -> result",
    "get Doc.StoryRanges.Item.Text"};

// The text of cell (row, column) of the document's first table written, and read back.
inline testsupport::Lines cellWriteLines(int row, int column, const std::string& text) {
  return {"get Doc.tables", "call Doc.tables.Item(i4& 1) -> result",
          "call Doc.tables.Item.Cell(i4& " + std::to_string(row) + ", i4& " + std::to_string(column) + ") -> result",
          "get Doc.tables.Item.Cell.Range", "put Doc.tables.Item.Cell.Range.Text = str \"" + text + "\""};
}
// A written cell read back through the cell its write reached, its range asked anew.
inline const testsupport::Lines kCellReadLines = {"get Doc.tables.Item.Cell.Range",
                                                  "get Doc.tables.Item.Cell.Range.Text"};

// Nothing else open in Word: the global template marked saved, and Word quit.
inline const testsupport::Lines kQuitLines = {"get App.documents", "get App.documents.Count", "get App.NormalTemplate",
                                              "put App.NormalTemplate.Saved = bool -1", "call App.quit(i4 0)"};

// Something of the user's open in it: Word released with its alerts back on.
inline const testsupport::Lines kReleaseLines = {"get App.documents", "get App.documents.Count",
                                                 "put App.DisplayAlerts = i4 -1"};

}  // namespace fake
