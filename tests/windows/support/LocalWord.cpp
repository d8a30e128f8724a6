#include "tests/windows/support/LocalWord.h"

#include <algorithm>
#include <fstream>

#include "tests/windows/support/ChildProcess.h"
#include "tests/windows/support/ComApartment.h"

namespace wintest {

namespace {

std::wstring eventName() {
  static int next = 0;
  return L"BatchPrintRecordingWord-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(next++);
}

}  // namespace

NamedEvent::NamedEvent(std::wstring name)
    : name_(std::move(name)), handle_(CreateEventW(nullptr, TRUE, FALSE, name_.c_str())) {}

NamedEvent::~NamedEvent() { CloseHandle(handle_); }

void NamedEvent::set() { SetEvent(handle_); }

LocalWord::LocalWord(std::filesystem::path server, const std::filesystem::path& folder)
    : server_(std::move(server)), log_(folder / "word.log"), stop_(eventName()), dialogClick_(stop_.name() + L"-dialog") {}

LocalWord::~LocalWord() {
  stop_.set();
  if (std::filesystem::exists(log_)) end();  // started: let it go before its registration does
}

void LocalWord::serve(const std::vector<std::wstring>& behaviour, const wchar_t* progId) {
  std::vector<std::wstring> command = {server_.wstring(), log_.wstring(), stop_.name()};
  command.insert(command.end(), behaviour.begin(), behaviour.end());
  registration_.reset();
  registration_.emplace(progId, kLocalServerClsid, commandLine(command));
}

void LocalWord::startAsTheUser() {
  const ComApartment apartment;
  IDispatch* started = nullptr;
  if (FAILED(CoCreateInstance(kLocalServerClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&started)))) {
    throw std::runtime_error("the recording server did not start");
  }
  started->Release();
}

testsupport::Lines LocalWord::log() const {
  std::ifstream in(log_, std::ios::binary);
  testsupport::Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool LocalWord::logHas(const std::string& line, std::chrono::milliseconds limit) const {
  return within(limit, [&] {
    const auto lines = log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  });
}

std::string LocalWord::end(std::chrono::milliseconds limit) const {
  std::string last = "(still running)";
  within(limit, [&] {
    const auto lines = log();
    if (lines.empty() || (!lines.back().starts_with("end:") && !lines.back().starts_with("stopped:"))) return false;
    last = lines.back();
    return true;
  });
  return last;
}

std::string remoteGet(const std::string& path) { return path + " METHOD|PROPERTYGET [] -> result"; }

std::string remotePut(const std::string& path, const std::string& value) {
  return path + " PROPERTYPUT [DISPID_PROPERTYPUT:=" + value + "] -> result";
}

const std::string kRemoteQuit = "App.quit METHOD [i4 0] -> result";

std::string utf8(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

const std::vector<RealWordCase>& realWordCases() {
  static const std::vector<RealWordCase> cases = {
      {.name = "PrintDialogUnlessAlertsOff",
       .behaviour = {L"print-dialog-unless-alerts-off"},
       .sent = {remotePut("App.DisplayAlerts", "i4 0"), kRemoteQuit},
       .notSent = {"dialog:"}},
      {.name = "PrintDialogForMinutesStopped",
       .behaviour = {L"print-dialog"},
       .stopAtTheNotice = true,
       // given up: nothing more is sent, and the references are let go
       .sent = {"dialog: Doc.PrintOut waits for a click", "dialog closed: clicked"},
       .notSent = {"Doc.Close", kRemoteQuit}},
      {.name = "OpenFailsOnTwoLines", .behaviour = {L"open-fails-on-two-lines"}, .sent = {kRemoteQuit}, .notSent = {"Doc."}},
      {.name = "OpenHandsBackNothing", .behaviour = {L"open-returns-nothing"}, .sent = {kRemoteQuit}, .notSent = {"Doc."}},
      {.name = "TemplateOpenWithUnsavedEdits",
       .behaviour = {L"user-document=TEMPLATE"},
       .sent = {remoteGet("App.documents.Item.FullName"), remotePut("App.DisplayAlerts", "i4 -1")},
       .notSent = {"App.documents.open", "App.documents.Item.Close", "App.documents.Item.Saved", kRemoteQuit}},
      {.name = "OnlyWpsRegistered", .behaviour = {L"name=WPS 文字"}, .progId = L"KWPS.Application", .sent = {kRemoteQuit}},
      {.name = "UsersRunningInstance",
       .behaviour = {L"running-instance"},
       .startedByTheUser = true,
       .sent = {"Doc.Close METHOD [i4 0] -> result", remotePut("App.DisplayAlerts", "i4 -1")},
       .notSent = {kRemoteQuit},
       .serverEnd = "stopped: 1 live objects: App"},
      {.name = "NeitherWordNorWps", .progId = nullptr},
  };
  return cases;
}

std::vector<std::wstring> behaviourFor(const RealWordCase& c, const std::filesystem::path& templateFile) {
  std::vector<std::wstring> behaviour;
  for (const auto& b : c.behaviour) {
    behaviour.push_back(b == L"user-document=TEMPLATE" ? L"user-document=" + templateFile.wstring() : b);
  }
  return behaviour;
}

}  // namespace wintest
