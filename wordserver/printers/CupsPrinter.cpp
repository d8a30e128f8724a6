#include "wordserver/printers/CupsPrinter.h"

#include <sys/socket.h>

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/ScopeExit.h"
#include "base/UniqueHandle.h"
#include "base/Utf.h"
#include "files/FileErrorText.h"
#include "wordauto/automation/AutomationError.h"

namespace wordserver {

using automation::AutomationError;

namespace {

constexpr int kConnectTimeoutMs = 5000;
// Only for choosing a printer: with no cupsd about, the choice must not hold the server up.
constexpr int kQuickConnectTimeoutMs = 1000;

void freeDestination(cups_dest_t* dest) { cupsFreeDests(1, dest); }
void closeFile(std::FILE* file) { std::fclose(file); }
using Connection = base::UniqueHandle<http_t*, httpClose>;
using Destination = base::UniqueHandle<cups_dest_t*, freeDestination>;
using File = base::UniqueHandle<std::FILE*, closeFile>;

Connection connectToServer(int timeoutMs) {
  // Any address family: the server's name may resolve to a local socket too.
  return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr));
}

std::u16string inQuotes(std::string_view text) { return u"“" + base::fromUtf8(text) + u"”"; }

std::u16string cupsMessage() { return base::fromUtf8(cupsLastErrorString()); }

// IPP names hold 255 octets at most; with a longer one the job ends up "Untitled".
std::string jobTitle(const std::u16string& name) {
  constexpr std::size_t kLongestName = 255;
  std::string title = base::toUtf8(name);
  if (title.size() <= kLongestName) return title;
  std::size_t end = kLongestName;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;  // not inside a character
  title.resize(end);
  return title;
}

// A job that is taken off the queue again; the job's own connection may be stuck in the middle
// of a request, so it gets one of its own.
void cancelJob(const std::string& queue, int id) {
  if (const Connection http = connectToServer(kConnectTimeoutMs)) cupsCancelJob2(http.get(), queue.c_str(), id, 0);
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue) : queue_(std::move(queue)) {}

void CupsPrinter::print(const std::filesystem::path& pdf, const std::u16string& documentName,
                        const std::u16string& copyTitle) {
  const std::u16string printer = u"打印机" + inQuotes(queue_);
  const auto refused = [&] { return AutomationError::serverException(printer + u"拒绝了打印任务：" + cupsMessage()); };
  const auto notSent = [&] {
    return AutomationError::serverException(u"无法把打印任务发送到" + printer + u"：" + cupsMessage());
  };
  const auto unreadable = [&](int error) {
    return AutomationError::serverException(u"无法读取 PDF 文件" + inQuotes(pdf.string()) + u"：" +
                                            files::fileErrorText(error));
  };

  File source(std::fopen(pdf.c_str(), "rbe"));
  if (!source) throw unreadable(errno);

  Connection http = connectToServer(kConnectTimeoutMs);
  if (!http) {
    throw AutomationError::serverException(u"无法连接打印服务" + inQuotes(cupsServer()) + u"，请确认 CUPS 正在运行");
  }

  // Without this check a missing queue is only reported as "No such file or directory".
  if (!Destination(cupsGetNamedDest(http.get(), queue_.c_str(), nullptr))) {
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
      throw AutomationError::serverException(u"没有名为" + inQuotes(queue_) + u"的打印机");
    }
    throw AutomationError::serverException(u"无法查询" + printer + u"：" + cupsMessage());
  }

  const std::string title = jobTitle(copyTitle.empty() ? documentName : copyTitle);
  const int id = cupsCreateJob(http.get(), queue_.c_str(), title.c_str(), 0, nullptr);
  if (id == 0) throw refused();
  // Cancelled again unless its document got through, so no empty job stays queued.
  auto pending = base::scopeExit([&] { cancelJob(queue_, id); });

  if (cupsStartDocument(http.get(), queue_.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
    throw notSent();
  }
  char buffer[64 * 1024];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, source.get())) {
    if (cupsWriteRequestData(http.get(), buffer, got) != HTTP_STATUS_CONTINUE) throw notSent();
  }
  if (std::ferror(source.get())) throw unreadable(errno);
  if (cupsFinishDocument(http.get(), queue_.c_str()) > IPP_STATUS_OK_CONFLICTING) throw refused();
  pending.release();
}

std::optional<std::string> CupsPrinter::defaultQueue() {
  const Connection http = connectToServer(kQuickConnectTimeoutMs);
  if (!http) return std::nullopt;
  const Destination dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
  if (!dest) return std::nullopt;
  return std::string(dest.get()->name);
}

}  // namespace wordserver
