#pragma once
// The recording "Word.application" as a local server process of its own (recording_word_server
// .exe, started by COM from its LocalServer32 command, as Word is), its log read back as it grows,
// and the table of real Word's ways that each front end is run against.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/Lines.h"
#include "tests/windows/support/RecordingServer.h"

namespace wintest {

// A named manual-reset event of the test's, which the server opens by its name.
class NamedEvent {
 public:
  explicit NamedEvent(std::wstring name);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  const std::wstring& name() const { return name_; }
  void set();

 private:
  std::wstring name_;
  HANDLE handle_;
};

class LocalWord {
 public:
  // server: the server program's path; its log goes into folder.
  LocalWord(std::filesystem::path server, const std::filesystem::path& folder);
  // Stops the server, if it was started, and waits for it before its registration goes.
  ~LocalWord();
  LocalWord(const LocalWord&) = delete;
  LocalWord& operator=(const LocalWord&) = delete;

  // Registers the server as progId, taking on these of real Word's ways (its arguments, as
  // recording_word_server.exe reads them); an earlier registration goes.
  void serve(const std::vector<std::wstring>& behaviour, const wchar_t* progId = L"Word.application");
  // Nothing is registered any more.
  void withdraw() { registration_.reset(); }
  // Starts the server as the user would have, before any program asks for it, and lets it go.
  void startAsTheUser();
  // The user clicks the dialog the server shows away.
  void clickDialog() { dialogClick_.set(); }
  void stop() { stop_.set(); }

  testsupport::Lines log() const;
  bool logHas(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // The server's last line once it has ended, or "(still running)".
  std::string end(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  std::filesystem::path server_;
  std::filesystem::path log_;
  NamedEvent stop_;
  NamedEvent dialogClick_;
  std::optional<ProgIdRegistration> registration_;
};

// One of real Word's ways, as the server plays it, and what the server must then have seen.
struct RealWordCase {
  const char* name;
  std::vector<std::wstring> behaviour;  // TEMPLATE stands for the template's full path
  const wchar_t* progId = L"Word.application";  // nullptr: nothing registered at all
  bool startedByTheUser = false;                // the server runs before the program starts
  // The user stops the run once the status says Word does not answer (Ctrl+C, closing the
  // window), then clicks the dialog away. Wine's COM gives a call up that the message filter
  // cancels only once the server has answered it (its modal loop goes on waiting), where
  // Windows' returns at once; MessageFilterTest calls the filter for that part.
  bool stopAtTheNotice = false;
  std::vector<std::string> sent = {}, notSent = {};  // parts of what the server logs, or must not
  std::string serverEnd = "end: no live objects";
};

const std::vector<RealWordCase>& realWordCases();
// A case shows as its name in test output, not as its bytes.
inline void PrintTo(const RealWordCase& c, std::ostream* out) { *out << c.name; }

// The behaviour with TEMPLATE replaced by the path.
std::vector<std::wstring> behaviourFor(const RealWordCase& c, const std::filesystem::path& templateFile);

// What the server logs for a put across processes, where every request carries a result.
std::string remotePut(const std::string& path, const std::string& value);
std::string remoteGet(const std::string& path);
extern const std::string kRemoteQuit;

// A path as UTF-8.
std::string utf8(const std::filesystem::path& path);

}  // namespace wintest
