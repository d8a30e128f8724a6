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
// "Doc". "App.documents.Count" answers 0: no document of the user's is open.

#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wintest {

// Instead of a new object: fills the result (may be null) or fails, filling info if it likes.
// The arguments are the server's to change where they are by reference.
using Answer = std::function<HRESULT(DISPPARAMS& params, VARIANT* result, EXCEPINFO* info)>;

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
  // GetIDsOfNames fails with DISP_E_UNKNOWNNAME when asked for this name, in any case.
  void rejectName(const std::u16string& name);

  int liveObjects() const;
  int creations() const;  // objects made through CoCreateInstance

  struct State;

 private:
  friend class ClassRegistration;
  std::shared_ptr<State> state_;
};

// Makes progId create the server's application object ("App") through CoCreateInstance while it
// lives: the ProgID under HKEY_CLASSES_ROOT (volatile, so a crashed test leaves nothing once the
// Wine server ends) and the class object registered with COM on this thread. Refuses a ProgID
// that the system already has rather than replace it.
class ClassRegistration {
 public:
  ClassRegistration(RecordingServer& server, const std::wstring& progId);
  ~ClassRegistration();
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;

 private:
  std::wstring progId_;
  DWORD cookie_ = 0;
};

}  // namespace wintest
