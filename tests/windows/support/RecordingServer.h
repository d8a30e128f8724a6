#pragma once
// An automation server of the tests' own, in this process: IDispatch objects that log every
// Invoke as it arrived, one line each, for example
//   App.visible PROPERTYPUT [DISPID_PROPERTYPUT:=bool -1]
//   App.documents METHOD|PROPERTYGET [] -> result
//   App.ActiveDocument.tables.Item.Cell METHOD [i4& 3, i4& 2] -> result
//   App.Selection.HomeKey METHOD [Extend:=i4 0, Unit:=i4 5]
// The member is named as the GetIDsOfNames just before asked for it; named arguments by the names
// resolved with it. Arguments are listed in rgvarg order (last argument first): i4, i4&, str,
// str&, bool (the 16 bits as a signed number), omitted (VT_ERROR DISP_E_PARAMNOTFOUND),
// error 0x..., obj <path>, var& <value>, empty. "-> result" ends the line when the caller passed
// a result VARIANT. A request not prepared by its own GetIDsOfNames on the same object shows
// "<not resolved>" in place of the member; stray resolved names or a riid other than IID_NULL
// are marked too.
// Names are matched without regard to case and each gets a DISPID on first sight. Gets and calls
// whose result is wanted answer a new object named by the path that reached it, unless told
// otherwise with answer(); the document that documents.open or documents.add returns is named
// "Doc". "App.documents.Count" answers 0: no document of the user's is open. "App.Name" answers
// "Microsoft Word". As Word, it keeps what is put into an object's "Text" (a "\r\n" or lone "\n"
// kept as "\r") and reads it back, a cell's range ("….Cell(row, column).Range", each cell its
// own) with the end-of-cell mark "\r\a" after it.
// Its document's stories are played by fake::FakeStories, as the native fake plays them: only an
// empty main text ("\r") unless stories() gives others. "Doc.StoryRanges.Item(type)" of a type the
// document lacks fails as Word does (DISP_E_EXCEPTION, scode 0x800A1735, "The requested member of
// the collection does not exist."); a story's NextStoryRange is the next one of its type, Nothing
// (a null object) after the last; ShapeRange.Count is 0; Find.Execute on a story's Duplicate finds
// in its text, and what is put into the Text of a Duplicate of a match stands in its story until
// the next documents.open. A match's range lies on page 1 as the native fake lays it out: the n-th
// found 200 + 20·n pt down and 100 pt from the left, 12 pt high and 12 pt a character wide, in no
// table.

#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeStories.h"

namespace wintest {

// Instead of a new object: fills the result (may be null) or fails, filling info if it likes.
// The arguments are the server's to change where they are by reference.
using Answer = std::function<HRESULT(DISPPARAMS& params, VARIANT* result, EXCEPINFO* info)>;

// What real Word does that a client must cope with, as the server can play it.
struct WordBehaviour {
  // Doc.PrintOut brings up a modal dialog (margins outside the printable area, a printer driver's
  // Save As) unless App.DisplayAlerts was last put to 0 (wdAlertsNone).
  bool printDialogUnlessAlertsOff = false;
  // Doc.PrintOut brings up a dialog whatever the alerts say, and waits for it for minutes.
  bool printDialog = false;
  // documents.open fails as Word does for a missing file: a description over two lines, broken
  // by a bare CR, naming the path, and Word's error code.
  bool openFailsOnTwoLines = false;
  // documents.open succeeds but hands back no document (Word does so for a file it puts into
  // Protected View).
  bool openReturnsNothing = false;
  // Standing for any Word or WPS that holds a cell otherwise than it was written: a cell keeps a
  // text put into it without its manual line breaks ("\v").
  bool cellLosesLineBreaks = false;
  // A document of the user's, with unsaved edits, is open already under this full name.
  std::u16string userDocument;
  std::u16string name = u"Microsoft Word";  // App.Name
};

// A dialog the server shows waits in a message loop of its own, as Word's do, serving calls that
// come meanwhile, until the client has let the application go, the click event is set, or
// five minutes have passed. It logs "dialog: MEMBER waits for a click" and then
// "dialog closed: client gone", "... clicked" or "... given up".

class RecordingServer {
 public:
  RecordingServer();
  // Logs into log, shared with a RecordingHost so reads and calls interleave.
  explicit RecordingServer(std::vector<std::string>& log);
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  std::vector<std::string>& log();

  // A new object named path; the caller owns the one reference.
  IDispatch* newObject(const std::string& path);

  // Requests to path + "." + member, spelled as resolved, answer this way.
  void answer(const std::string& target, Answer answer);
  // The document's stories, in place of an empty main text.
  void stories(std::vector<fake::StoryText> stories);
  // The index-th story of the type as it reads now, what was written over its ranges included.
  std::u16string storyText(int type, int index = 0) const;
  // GetIDsOfNames fails with DISP_E_UNKNOWNNAME when asked for this name, in any case.
  void rejectName(const std::u16string& name);
  // Takes on these behaviours; dialogs also end, as by a click, when click is set.
  void behaveAs(const WordBehaviour& behaviour, HANDLE click = nullptr);
  // Every creation hands out this one application object, as WPS (and at times Word) hands
  // every client the instance that runs already; the caller owns one reference to it.
  IDispatch* oneApplication();

  int liveObjects() const;
  std::vector<std::string> liveObjectNames() const;  // their paths, sorted
  int creations() const;                             // objects made through CoCreateInstance
  // Called with each line as it is logged.
  void onRecord(std::function<void(const std::string&)> listener);

  struct State;

 private:
  friend class ClassObject;
  std::shared_ptr<State> state_;
};

// The classes the tests serve: from the test's own process, and from a local server process of
// its own (recording_word_server.exe), as Word serves its clients.
extern const CLSID kInProcessClsid;
extern const CLSID kLocalServerClsid;

// While it lives, progId names clsid, and clsid is a local server started with
// localServerCommand when one is given: keys under HKEY_CLASSES_ROOT, volatile, so that a crashed
// test leaves nothing once the Wine server ends. A ProgID that an interrupted test left naming one
// of the classes above is replaced; one the system has of its own is refused.
class ProgIdRegistration {
 public:
  ProgIdRegistration(const std::wstring& progId, const CLSID& clsid, const std::wstring& localServerCommand = {});
  ~ProgIdRegistration();
  ProgIdRegistration(const ProgIdRegistration&) = delete;
  ProgIdRegistration& operator=(const ProgIdRegistration&) = delete;

 private:
  void removeKeys();
  std::wstring progId_;
  std::wstring clsidKey_;
};

// While it lives, CoCreateInstance of clsid gets the server's application object ("App") from
// this thread: context CLSCTX_INPROC_SERVER or CLSCTX_LOCAL_SERVER, flags REGCLS_....
class ClassObject {
 public:
  ClassObject(RecordingServer& server, const CLSID& clsid, DWORD context, DWORD flags);
  ~ClassObject();
  ClassObject(const ClassObject&) = delete;
  ClassObject& operator=(const ClassObject&) = delete;

 private:
  DWORD cookie_ = 0;
};

// Makes progId create the server's application object in this process while it lives.
class ClassRegistration {
 public:
  ClassRegistration(RecordingServer& server, const std::wstring& progId);

 private:
  ProgIdRegistration progId_;
  ClassObject object_;
};

}  // namespace wintest
