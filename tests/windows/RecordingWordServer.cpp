// recording_word_server.exe: the recording "Word.application" as a process of its own, started
// by COM from its LocalServer32 command, as Word is:
//   recording_word_server.exe LOG STOP-EVENT -Embedding
// It writes every request to LOG as it arrives, one UTF-8 line each, in RecordingServer's form.
// A dialog it shows (print-dialog) is closed, as by the user's click, when the event named
// STOP-EVENT-dialog is set, if there is one.
// With preview-table it answers a look at the first copy's page (PreviewTable.h). With
// version=V it says it is Word V, and with export-pdf its documents' ExportAsFixedFormat writes
// a small file at the name given; with cell-loses-line-breaks a cell keeps what is written into it
// without its manual line breaks.
// It ends once its last object is released, writing "end: no live objects", or when the event
// named STOP-EVENT is set, writing "stopped: N live objects: <paths>".

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#include <oleauto.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/PreviewTable.h"
#include "tests/windows/support/RecordingServer.h"

namespace {

class LogFile {
 public:
  explicit LogFile(const wchar_t* path)
      : handle_(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr)) {}
  ~LogFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void line(const std::string& text) {
    const std::string bytes = text + "\n";
    DWORD written = 0;
    WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }

 private:
  HANDLE handle_;
};

HRESULT answerText(VARIANT* result, const std::u16string& text) {
  if (result) {
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  }
  return S_OK;
}

// As Word does, the file at the name given, which here holds only the fake's mark.
HRESULT exportPdf(DISPPARAMS& params, VARIANT*, EXCEPINFO*) {
  if (params.cArgs < 2 || V_VT(&params.rgvarg[params.cArgs - 1]) != VT_BSTR) return DISP_E_PARAMNOTOPTIONAL;
  const HANDLE file = CreateFileW(V_BSTR(&params.rgvarg[params.cArgs - 1]), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return E_FAIL;
  static constexpr char kMark[] = "%PDF-1.4 recording";
  DWORD written = 0;
  WriteFile(file, kMark, sizeof kMark - 1, &written, nullptr);
  CloseHandle(file);
  return S_OK;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 3) return 2;
  LogFile log(args[1]);
  HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, args[2]);
  const std::wstring stopName = args[2];
  wintest::WordBehaviour behaviour;
  bool runningInstance = false;
  bool previewTable = false;
  bool exportsPdf = false;
  std::optional<std::u16string> version;
  for (int i = 3; i < count; ++i) {
    const std::u16string arg = reinterpret_cast<const char16_t*>(args[i]);
    const auto valueOf = [&](std::u16string_view key) -> std::optional<std::u16string> {
      if (arg.starts_with(key)) return arg.substr(key.size());
      return std::nullopt;
    };
    if (arg == u"print-dialog") behaviour.printDialog = true;
    if (arg == u"print-dialog-unless-alerts-off") behaviour.printDialogUnlessAlertsOff = true;
    if (arg == u"open-fails-on-two-lines") behaviour.openFailsOnTwoLines = true;
    if (arg == u"open-returns-nothing") behaviour.openReturnsNothing = true;
    if (arg == u"cell-loses-line-breaks") behaviour.cellLosesLineBreaks = true;
    if (arg == u"running-instance") runningInstance = true;
    if (arg == u"preview-table") previewTable = true;
    if (arg == u"export-pdf") exportsPdf = true;
    if (auto v = valueOf(u"version=")) version = *v;
    if (auto v = valueOf(u"user-document=")) behaviour.userDocument = *v;
    if (auto v = valueOf(u"name=")) behaviour.name = *v;
  }
  LocalFree(args);
  if (!stop) {
    log.line("no stop event");
    return 2;
  }

  const wintest::ComApartment apartment;
  wintest::RecordingServer server;
  server.onRecord([&](const std::string& line) { log.line(line); });
  // Across processes every request carries a result VARIANT; Word's methods that return nothing
  // leave it empty, rather than hand out an object the client would have to release.
  for (const char* method : {"Doc.PrintOut", "Doc.Close", "App.quit"}) {
    server.answer(method, [](DISPPARAMS&, VARIANT*, EXCEPINFO*) { return S_OK; });
  }
  const std::wstring dialogEvent = std::wstring(stopName) + L"-dialog";
  HANDLE dialogClick = OpenEventW(SYNCHRONIZE, FALSE, dialogEvent.c_str());
  server.behaveAs(behaviour, dialogClick);
  if (previewTable) wintest::answerPreviewTable(server);
  if (exportsPdf) server.answer("Doc.ExportAsFixedFormat", exportPdf);
  if (version) {
    server.answer("App.Version", [text = *version](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
      return answerText(result, text);
    });
  }
  // The user's instance, running before the client came: in the running object table, strongly.
  DWORD activeCookie = 0;
  if (runningInstance) {
    IDispatch* app = server.oneApplication();
    const HRESULT hr = RegisterActiveObject(app, wintest::kLocalServerClsid, ACTIVEOBJECT_STRONG, &activeCookie);
    if (FAILED(hr)) log.line("RegisterActiveObject failed: " + std::to_string(hr));
    app->Release();
  }
  // One client per process, as each CoCreateInstance of Word starts a Word of its own; the
  // running instance serves everyone who comes.
  const wintest::ClassObject classObject(server, wintest::kLocalServerClsid, CLSCTX_LOCAL_SERVER,
                                         runningInstance ? REGCLS_MULTIPLEUSE : REGCLS_SINGLEUSE);

  // Never longer than a test may take, whatever happens to its client.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &stop, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (server.creations() > 0 && server.liveObjects() == 0) {
      log.line("end: no live objects");
      break;
    }
    if (woken == WAIT_OBJECT_0 || std::chrono::steady_clock::now() > giveUp) {
      log.line("stopped: " + std::to_string(server.liveObjects()) +
               " live objects: " + joined(server.liveObjectNames()));
      break;
    }
  }
  if (activeCookie) RevokeActiveObject(activeCookie, nullptr);
  if (dialogClick) CloseHandle(dialogClick);
  CloseHandle(stop);
  return 0;
}
