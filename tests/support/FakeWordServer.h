#pragma once
// A recording stand-in for Word, registered as "Word.application" while it lives. Every get, call
// and put is written to the log as one line, for example
//   get App.documents
//   call App.documents.open(str "C:\t.docx", ReadOnly:=bool -1) -> result   result wanted
//   call Doc.PrintOut(Background:=bool 0)                                   result dropped
//   put App.visible = bool -1
// Arguments show their type: i4, i4&, str, bool (the 16 bits as a signed number), omitted,
// obj <path>, var& <value>; named arguments as Name:=<value>. Objects it hands out are named by
// the path that reached them ("App.ActiveDocument.tables"), except the document that
// documents.open or documents.add returns, which is "Doc" ("Doc.tables"). Word holds no document
// of the user's: "App.documents.Count" answers 0 unless told otherwise.
// As Word, it keeps what is put into an object's "Text" (a "\r\n" or lone "\n" kept as "\r") and
// reads it back, a cell's range ("….Cell(row, column).Range", each cell its own) with the
// end-of-cell mark "\r\a" after it. Its document's stories (StoryRanges.Item(type), each type's
// NextStoryRange ones after it, Nothing at the end) hold the texts that stories() gives them, only
// an empty main text unless told otherwise; Find.Execute on a story's Duplicate finds in them.
// Each documents.open gives them back as told, what an earlier opening wrote over them gone.
// A found range lies on page 1, the n-th found 200 + 20·n pt down and 100 pt from the left, 12 pt
// high and 12 pt a character wide, in no table.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeStories.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"
#include "wordauto/automation/Variant.h"

namespace fake {

using automation::AutomationError;
using automation::Variant;

struct Request {
  std::string kind;    // "get", "call" or "put"
  std::string object;  // path of the object asked, "App" for the application
  std::string member;  // as sent
  std::string line;    // as logged
  std::vector<Variant> positional;
  std::vector<std::string> names;  // of the named arguments, in order
  std::vector<Variant> named;
};

using Responder = std::function<Variant(const Request&)>;

class FakeWordServer {
 public:
  // Logs into log (shared with a RecordingHost, so reads and calls interleave), or its own.
  FakeWordServer();
  explicit FakeWordServer(std::vector<std::string>& log);
  // Registered under another ProgID (WPS's), or as the instance the user had running already.
  struct Registered {
    std::u16string progId = u"Word.application";
    bool runningInstance = false;
  };
  explicit FakeWordServer(const Registered& as);
  ~FakeWordServer();

  std::vector<std::string>& log();

  // The document's stories, in place of an empty main text.
  void stories(std::vector<StoryText> stories);
  // The index-th story of the type as it reads now, what was written over its ranges included.
  std::u16string storyText(int type, int index = 0) const;
  // Creating "Word.application" fails with this error.
  void failCreation(AutomationError error);
  // The request to object path + "." + member answers with this value instead of a new object.
  void answer(const std::string& target, Variant value);
  void answer(const std::string& target, Responder responder);
  // The occurrence-th request whose log line starts with prefix fails with error (0: every one).
  // The failed request is still logged.
  void failOn(const std::string& prefix, AutomationError error, int occurrence = 1);

  int creations() const;
  int liveObjects() const;  // handed-out objects not yet released, the application included

  struct State;

 private:
  std::shared_ptr<State> state_;
  automation::ServerRegistration registration_;
};

// The log line of one value as an argument.
std::string describe(const Variant& value);

// A failure as Word reports one: an exception with its description.
AutomationError wordSays(const char16_t* description);

}  // namespace fake
