// Per-name cost of the print run's two calls, and of the copy's read-back, against LibreOffice's
// own PDF export of the same page, and against a one-shot conversion by a fresh office; the same
// per copy of the example filled by its placeholders, and of the badge with its photo, against the
// office's own; the time from "开始打印" to the first copy (--first-copy); the office over a long
// run of names and one of badges (--long). Prints figures; never fails on time.

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/VertOrientation.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <osl/file.hxx>

#include "app/cli/CsvNames.h"
#include "app/cli/OptionWords.h"
#include "base/Utf.h"
#include "batch/CopyCheck.h"
#include "batch/CopySteps.h"
#include "batch/NameLines.h"
#include "batch/PagePreview.h"
#include "batch/PdfFiles.h"
#include "batch/PhotoFiles.h"
#include "batch/Photos.h"
#include "batch/PlaceholderFill.h"
#include "batch/PrintRun.h"
#include "batch/RunHost.h"
#include "bench/BenchOptions.h"
#include "files/CopyFileNames.h"
#include "files/TempFolder.h"
#include "wordauto/qozWord.h"
#include "wordserver/WordServer.h"
#include "wordserver/office/OfficeLimits.h"
#include "wordserver/office/OfficeProcess.h"
#include "wordserver/office/OfficeSockets.h"
#include "wordserver/office/UnoText.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using css::uno::Any;
using css::uno::Reference;

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double millisecondsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

rtl::OUString urlOf(const fs::path& path) {
  rtl::OUString url;
  osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(path.string().c_str()), url);
  return url;
}

css::uno::Sequence<css::beans::PropertyValue> properties(std::vector<std::pair<const char*, Any>> list) {
  css::uno::Sequence<css::beans::PropertyValue> sequence(static_cast<sal_Int32>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    sequence.getArray()[i].Name = rtl::OUString::createFromAscii(list[i].first);
    sequence.getArray()[i].Value = list[i].second;
  }
  return sequence;
}

// The template as the office's own way opens it: hidden, read-only, its macros never run.
Reference<css::lang::XComponent> loadTemplate(wordserver::OfficeProcess& office, const fs::path& templatePath) {
  Reference<css::frame::XComponentLoader> loader(office.desktop(), css::uno::UNO_QUERY_THROW);
  return loader->loadComponentFromURL(
      urlOf(templatePath), "_blank", 0,
      properties({{"Hidden", Any(true)}, {"ReadOnly", Any(true)},
                  {"MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)}}));
}

int runAndWait(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct OfficeReading {
  pid_t pid = 0;
  long residentKilobytes = 0;
};

// The "Key:   123 kB" lines of a /proc file, by key; a missing file or key reads 0.
std::map<std::string, long> kilobyteFields(const fs::path& file) {
  std::map<std::string, long> fields;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || !line.ends_with(" kB")) continue;
    fields[line.substr(0, colon)] = std::stol(line.substr(colon + 1));
  }
  return fields;
}

// Every process's parent, from /proc.
std::vector<std::pair<pid_t, pid_t>> processesAndParents() {
  std::vector<std::pair<pid_t, pid_t>> processes;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("PPid:")) {
        processes.emplace_back(std::stoi(name), std::stoi(line.substr(5)));
        break;
      }
    }
  }
  return processes;
}

// This process's office (the last one found when there are more), from /proc; pid 0 for none.
OfficeReading officeOfThisProcess() {
  OfficeReading found;
  for (const auto& [pid, parent] : processesAndParents()) {
    if (parent != getpid()) continue;
    std::ifstream status(fs::path("/proc") / std::to_string(pid) / "status");
    std::string line, command;
    long resident = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("Name:")) command = line.substr(line.find_first_not_of(" \t", 5));
      if (line.starts_with("VmRSS:")) resident = std::stol(line.substr(6));
    }
    if (command == "soffice.bin") found = {pid, resident};
  }
  return found;
}

long officeResidentKilobytes() { return officeOfThisProcess().residentKilobytes; }

// What an office's memory is made of. The resident size counts every page it maps, the shared
// libraries' pages too, which every process that maps them has in memory once; the proportional
// size divides those among the processes that map them, and its anonymous part is what the
// office alone adds to the machine.
struct OfficeMemory {
  long resident = 0, residentAnonymous = 0, residentFiles = 0, residentShared = 0;
  long proportional = 0, proportionalAnonymous = 0, proportionalFiles = 0;
  int descendants = 0;
  long descendantsResident = 0;
};

OfficeMemory memoryOf(pid_t office) {
  const fs::path proc = fs::path("/proc") / std::to_string(office);
  auto status = kilobyteFields(proc / "status");
  auto rollup = kilobyteFields(proc / "smaps_rollup");
  OfficeMemory memory{status["VmRSS"], status["RssAnon"], status["RssFile"], status["RssShmem"],
                      rollup["Pss"], rollup["Pss_Anon"], rollup["Pss_File"]};
  const auto processes = processesAndParents();
  std::vector<pid_t> family{office};
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (const auto& [pid, parent] : processes) {
      if (parent != family[i]) continue;
      family.push_back(pid);
      ++memory.descendants;
      memory.descendantsResident += kilobyteFields(fs::path("/proc") / std::to_string(pid) / "status")["VmRSS"];
    }
  }
  return memory;
}

// Many names in one run: the office's largest resident size and the time per name in each
// hundred, so growth over the run shows. The size is read every ten names, since the server
// moves to a fresh office every hundred pages and a reading at the hundredth alone would always
// see a fresh one.
int longRun(const fs::path& templatePath, int names) {
  const auto registration = wordserver::registerWordApplication();
  TqozWord word(true);
  word.openfile(base::fromUtf8(templatePath.string()));
  if (!word.isDocumentOpen()) {
    std::fprintf(stderr, "cannot open %s: %s\n", templatePath.c_str(), base::toUtf8(word.lastFailure()).c_str());
    return 1;
  }
  std::printf("%8s %16s %14s\n", "names", "largest RSS", "ms per name");
  double blockMs = 0;
  long blockResident = 0;
  long firstResident = 0;
  double firstMs = 0;
  for (int i = 1; i <= names; ++i) {
    blockMs += millisecondsOf([&] {
      word.cellvalue(1, 1, 2, u"张三" + base::fromUtf8(std::to_string(i)));
      word.Print();
    });
    if (i % 10 == 0) blockResident = std::max(blockResident, officeResidentKilobytes());
    if (i % 100 == 0) {
      const long resident = blockResident;
      const double ms = blockMs / 100;
      if (i == 100) firstResident = resident, firstMs = ms;
      std::printf("%8d %13.1f MB %11.1f ms\n", i, resident / 1024.0, ms);
      std::fflush(stdout);
      blockMs = 0;
      blockResident = 0;
      if (i == names && firstResident > 0) {
        std::printf("after the first hundred: largest resident size %+.1f %%, time per name %+.1f %%\n",
                    100.0 * (resident - firstResident) / firstResident, 100.0 * (ms - firstMs) / firstMs);
      }
    }
  }
  word.closefile();
  word.free();
  return 0;
}

// Whether the office has opened the pipe its client connects to. Its own single-instance pipe
// comes at once; this one only after the start's work, the drawing tests of a new profile among
// it, which hold some 100 MB for a while and on a slow machine last beyond a few seconds.
bool acceptsClients(pid_t office) {
  const std::string prefix = "OSL_PIPE_" + std::to_string(getuid()) + "_batchprint-";
  const auto sockets = wordserver::namedSocketsOf(office);
  return std::any_of(sockets.begin(), sockets.end(),
                     [&](const fs::path& socket) { return socket.filename().string().starts_with(prefix); });
}

// The office of this process that listens for its client, once it has stood so for a while:
// on a new profile the first process restarts itself. 0 when none comes within a minute.
pid_t settledOffice() {
  const auto deadline = Clock::now() + std::chrono::minutes(1);
  pid_t seen = 0;
  auto since = Clock::now();
  while (Clock::now() < deadline) {
    const pid_t now = officeOfThisProcess().pid;
    const bool listening = now && acceptsClients(now);
    if (!listening || now != seen) seen = listening ? now : 0, since = Clock::now();
    if (seen && Clock::now() - since > std::chrono::seconds(3)) return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// A private copy of the template and a PDF folder as the printer, for the length of one bench.
struct Workbench {
  files::TempFolder work{"batchprint-bench"};
  fs::path templatePath;

  explicit Workbench(const fs::path& source) : templatePath(work.path() / source.filename()) {
    fs::copy_file(source, templatePath);
    setenv("BATCHPRINT_PRINTER", ("pdf:" + (work.path() / "pdf").string()).c_str(), 1);
  }
};

const fs::path kExampleTemplate = BATCHPRINT_SOURCE_DIR "/examples/certificate.docx";
// The example filled by its placeholders alone, and its list's header row.
const fs::path kPlaceholderExample = BATCHPRINT_SOURCE_DIR "/examples/certificate-placeholders.docx";
const std::vector<std::u16string> kPlaceholderColumns = {u"姓名", u"奖项", u"年度"};

// What "开始打印" costs until the first copy is out: the connection's Create, openfile, the cell
// and the first Print, with the office the window started ahead and without it, against a bare
// office start and its first export of the same page.
// The window's boxes as the preview reads them: the example's cell, one name.
struct BoxesHost : batch::RunHost {
  std::u16string path;
  std::u16string templatePath() override { return path; }
  std::u16string rowText() override { return u"1"; }
  std::u16string columnText() override { return u"2"; }
  std::u16string prefixText() override { return u""; }
  int nameLineCount() override { return 1; }
  std::u16string nameLine(int) override { return u"张三"; }
  void setStatus(const std::u16string&) override {}
  void processMessages() override {}
  void sleep(std::chrono::milliseconds) override {}
  bool stopRequested() override { return false; }
};

int firstCopy(const fs::path& templatePath, int rounds) {
  // Returns with the document still open, as the run goes on to the next name.
  const auto firstPrint = [&](std::optional<TqozWord>& word) {
    word.emplace(true);
    word->openfile(base::fromUtf8(templatePath.string()));
    word->cellvalue(1, 1, 2, u"张三");
    word->Print();
    if (!word->isDocumentOpen()) std::fprintf(stderr, "cannot open %s\n", templatePath.c_str());
  };
  std::vector<double> ahead, cold, bareStart, bareExport, picture;
  BoxesHost boxes;
  boxes.path = base::fromUtf8(templatePath.string());
  std::vector<OfficeMemory> idle;
  for (int round = 0; round < rounds; ++round) {
    {
      auto server = wordserver::registerWordApplication();
      server.keepOfficeReady();
      const pid_t waiting = settledOffice();
      if (!waiting) {
        std::fprintf(stderr, "no office started ahead\n");
        return 1;
      }
      idle.push_back(memoryOf(waiting));
      std::optional<TqozWord> word;
      ahead.push_back(millisecondsOf([&] { firstPrint(word); }));
      word->closefile();
      word->free();
    }
    {
      // "预览" with the office the window started ahead: until the first picture is there.
      auto server = wordserver::registerWordApplication();
      server.keepOfficeReady();
      if (!settledOffice()) {
        std::fprintf(stderr, "no office started ahead\n");
        return 1;
      }
      picture.push_back(millisecondsOf([&] {
        const auto outcome = batch::previewFirstCopy(boxes, std::chrono::seconds(15));
        if (!outcome.preview || outcome.preview->picture.empty()) std::fprintf(stderr, "no picture\n");
      }));
    }
    {
      const auto server = wordserver::registerWordApplication();
      std::optional<TqozWord> word;
      cold.push_back(millisecondsOf([&] { firstPrint(word); }));
      word->closefile();
      word->free();
    }
    {
      std::optional<wordserver::OfficeProcess> office;
      bareStart.push_back(millisecondsOf([&] { office.emplace(); }));
      const auto document = loadTemplate(*office, templatePath);
      Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
      const auto pdf = urlOf(templatePath.parent_path() / "bare.pdf");
      bareExport.push_back(millisecondsOf([&] {
        storable->storeToURL(pdf, properties({{"FilterName", Any(rtl::OUString("writer_pdf_Export"))}}));
      }));
      Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
    }
  }
  std::vector<double> bare;
  for (std::size_t i = 0; i < bareStart.size(); ++i) bare.push_back(bareStart[i] + bareExport[i]);
  const auto idleMedian = [&](long OfficeMemory::*field) {
    std::vector<double> megabytes;
    for (const auto& memory : idle) megabytes.push_back(memory.*field / 1024.0);
    return median(megabytes);
  };
  std::printf("template:                                   %s (medians of %d rounds)\n",
              templatePath.filename().c_str(), rounds);
  std::printf("click to first copy, office started ahead:  %8.0f ms\n", median(ahead));
  std::printf("click to first copy, no office ahead:       %8.0f ms\n", median(cold));
  std::printf("click to first preview, office ahead:       %8.0f ms\n", median(picture));
  std::printf("bare office start + its first export:       %8.0f ms (%0.f + %0.f)\n", median(bare),
              median(bareStart), median(bareExport));
  const auto size = [&](const char* label, long OfficeMemory::*field, const char* source) {
    std::printf("%-44s%8.1f MB (%s)\n", label, idleMedian(field), source);
  };
  // The resident size counts the library pages any other process mapping them has in memory
  // too; the anonymous part is what the office alone adds.
  size("office waiting ahead, resident size:", &OfficeMemory::resident, "VmRSS");
  size("  of it anonymous, the office's own:", &OfficeMemory::residentAnonymous, "RssAnon");
  size("  of it files mapped, libraries mostly:", &OfficeMemory::residentFiles, "RssFile");
  size("  of it shared memory:", &OfficeMemory::residentShared, "RssShmem");
  size("office waiting ahead, proportional size:", &OfficeMemory::proportional, "Pss");
  size("  of it anonymous:", &OfficeMemory::proportionalAnonymous, "Pss_Anon");
  size("  of it files mapped:", &OfficeMemory::proportionalFiles, "Pss_File");
  std::vector<double> descendants;
  for (const auto& memory : idle) descendants.push_back(memory.descendants);
  std::printf("%-44s%8.1f MB (%.0f processes)\n", "its child processes, resident size:",
              idleMedian(&OfficeMemory::descendantsResident), median(descendants));
  return 0;
}

// Made-up names, all different: a surname and a given name, numbered once the pairs run out.
std::vector<std::string> madeUpNames(int count) {
  static constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                              "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
  static constexpr const char* kGivenNames[] = {"伟", "芳",   "娜", "敏", "静",   "丽",   "强",  "磊", "军",
                                                "洋", "勇",   "艳", "杰", "娟",   "涛",   "明",  "超", "秀英",
                                                "霞", "建华", "刚", "平", "桂英", "晓东", "海燕"};
  constexpr int kSurnameCount = std::size(kSurnames);
  constexpr int kPairs = kSurnameCount * static_cast<int>(std::size(kGivenNames));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name =
        std::string(kSurnames[i % kSurnameCount]) + kGivenNames[i / kSurnameCount % std::size(kGivenNames)];
    if (i >= kPairs) name += std::to_string(i / kPairs + 1);
    names.push_back(std::move(name));
  }
  return names;
}

// Runs a program from its argument vector, with this environment but TMPDIR, its output and
// errors into log; its exit status, -1 when a signal ended it.
int runLogged(std::vector<std::string> args, const fs::path& temporary, const fs::path& log) {
  std::vector<std::string> environment = {"TMPDIR=" + temporary.string()};
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
  }
  std::vector<char*> argv, envp;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (auto& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::system_error(failed, std::generic_category(), "cannot start " + args[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a finished run left behind: processes handed to this one, its subreaper, which are ended
// here, and whatever is still in the temporary folder it was given.
std::vector<std::string> leftBehind(const fs::path& temporary) {
  std::vector<std::string> left;
  while (waitpid(-1, nullptr, WNOHANG) > 0) {  // those that ended already
  }
  for (const auto& [pid, parent] : processesAndParents()) {
    if (parent != getpid()) continue;
    std::ifstream command(fs::path("/proc") / std::to_string(pid) / "comm");
    std::string name;
    std::getline(command, name);
    left.push_back("process " + std::to_string(pid) + " (" + name + ")");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  for (const auto& entry : fs::directory_iterator(temporary)) left.push_back(entry.path().string());
  return left;
}

void reportLeftBehind(const char* by, const std::vector<std::string>& left) {
  for (const auto& what : left) std::fprintf(stderr, "left behind by %s: %s\n", by, what.c_str());
}

// The copies in a PDF folder, and the part files left beside them.
std::pair<int, int> copiesAndPartsIn(const fs::path& folder) {
  int copies = 0, parts = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name.starts_with(".")) {
      ++parts;
    } else if (entry.is_regular_file() && name.ends_with(".pdf")) {
      ++copies;
    }
  }
  return {copies, parts};
}

// The steps of a run to PDF files, in this process as batchprint-cli takes them, each timed: where
// a whole run's time goes.
struct RunSteps {
  double start = 0;  // Word's start, the template opened, the folder prepared
  std::vector<double> fill, readBack, output;
  double end = 0;  // the template closed, Word quit
};

RunSteps runStepsTimed(const fs::path& templatePath, const std::vector<std::string>& people, const fs::path& folder) {
  RunSteps steps;
  const auto registration = wordserver::registerWordApplication();
  std::optional<TqozWord> word;
  std::optional<batch::PdfFileCopies> pdf;
  steps.start = millisecondsOf([&] {
    batch::preparePdfFolder(folder);
    pdf.emplace(folder);
    word.emplace(true);
    word->openfile(base::fromUtf8(templatePath.string()));
    if (!word->isDocumentOpen()) throw std::runtime_error("cannot open " + templatePath.string());
    pdf->begin(*word);
  });
  const int width = files::copyNumberWidth(static_cast<int>(people.size()));
  for (std::size_t i = 0; i < people.size(); ++i) {
    const std::u16string name = base::fromUtf8(people[i]);
    const batch::CopyRecord copy{.name = name,
                                 .cells = {{.row = 1, .column = 2, .text = name}},
                                 .fields = {name},
                                 .number = static_cast<std::int64_t>(i + 1),
                                 .title = files::copyStem(static_cast<int>(i + 1), width, name)};
    std::vector<word::WrittenCell> written;
    steps.fill.push_back(millisecondsOf([&] { written = batch::fill(*word, copy); }));
    steps.readBack.push_back(
        millisecondsOf([&] { batch::requireFilledAsWritten(*word, copy, written, pdf->heldBack()); }));
    steps.output.push_back(millisecondsOf([&] { pdf->output(*word, copy); }));
  }
  steps.end = millisecondsOf([&] {
    word->closefile();
    word->free();
  });
  return steps;
}

double sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

void printRunSteps(const RunSteps& steps, double cliMs) {
  // A copy whose file took ten times as long as most, and 300 ms more, had Word move to a fresh
  // office after it.
  const double usual = median(steps.output);
  std::vector<double> plain;
  double moves = 0;
  std::string movedAt;
  for (std::size_t i = 0; i < steps.output.size(); ++i) {
    if (steps.output[i] > 10 * usual && steps.output[i] > usual + 300) {
      moves += steps.output[i] - usual;
      movedAt += (movedAt.empty() ? "" : ", ") + std::to_string(i + 1);
      plain.push_back(usual);
    } else {
      plain.push_back(steps.output[i]);
    }
  }
  const double n = static_cast<double>(steps.output.size());
  const double all = steps.start + sum(steps.fill) + sum(steps.readBack) + sum(steps.output) + steps.end;
  std::printf("the same run's steps in this process:  %8.0f ms in all (batchprint-cli %.0f ms)\n", all, cliMs);
  std::printf("  Word started, template opened:       %8.0f ms\n", steps.start);
  std::printf("  cellvalue:                           %8.0f ms, %6.1f ms per copy\n", sum(steps.fill),
              sum(steps.fill) / n);
  std::printf("  read-back:                           %8.0f ms, %6.1f ms per copy\n", sum(steps.readBack),
              sum(steps.readBack) / n);
  std::printf("  PDF file, export to publish:         %8.0f ms, %6.1f ms per copy\n", sum(plain), sum(plain) / n);
  std::printf("  moves to a fresh office:             %8.0f ms, after copies %s\n", moves,
              movedAt.empty() ? "none" : movedAt.c_str());
  std::printf("  template closed, Word quit:          %8.0f ms\n", steps.end);
}

// A whole run to PDF files by batchprint-cli, from its start to its exit, against the office's
// own export of the filled page as many times, from the office's start and the template's load
// to its end.
int pdfRun(const fs::path& templatePath, const fs::path& work, int names) {
  const fs::path cli = fs::read_symlink("/proc/self/exe").parent_path() / "batchprint-cli";
  if (!fs::exists(cli)) {
    std::fprintf(stderr, "no %s: build the target batchprint-cli\n", cli.c_str());
    return 1;
  }
  const std::vector<std::string> people = madeUpNames(names);
  const fs::path namesFile = work / "names.txt";
  {
    std::ofstream out(namesFile);
    for (const auto& name : people) out << name << '\n';
  }
  // Each office's folder in the bench's own, and one for batchprint-cli, so that what any of them
  // leaves shows; an office left running comes to this process, where it is seen and ended.
  const fs::path temporary = work / "tmp", cliTemporary = work / "cli-tmp";
  fs::create_directory(temporary);
  fs::create_directory(cliTemporary);
  setenv("TMPDIR", temporary.c_str(), 1);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  {
    // Untimed, so that neither timed start is the first to read the office from disk.
    wordserver::OfficeProcess warm;
  }
  std::printf("template:                              %s, %d made-up names\n", templatePath.filename().c_str(), names);
  std::fflush(stdout);

  const fs::path cliFolder = work / "cli", log = work / "cli.log";
  int exitCode = -1;
  const double cliMs = millisecondsOf([&] {
    exitCode = runLogged({cli.string(), "--template", templatePath.string(), "--row", "1", "--column", "2", "--names",
                          namesFile.string(), "--pdf", cliFolder.string()},
                         cliTemporary, log);
  });
  const auto left = leftBehind(cliTemporary);
  reportLeftBehind("batchprint-cli", left);
  const auto [cliCopies, cliParts] = fs::exists(cliFolder) ? copiesAndPartsIn(cliFolder) : std::pair(0, 0);
  if (exitCode != 0 || cliCopies != names || cliParts != 0) {
    std::fprintf(stderr, "batchprint-cli exited %d with %d of %d files (%d part files); its output:\n", exitCode,
                 cliCopies, names, cliParts);
    std::ifstream in(log);
    std::fputs(std::string(std::istreambuf_iterator<char>(in), {}).c_str(), stderr);
    return 1;
  }
  std::printf("batchprint-cli --pdf, start to exit:   %8.0f ms, %6.1f ms per copy (exit 0, %d files)\n", cliMs,
              cliMs / names, cliCopies);
  std::printf("  left behind: %s\n", left.empty() ? "no office, no temporary file" : "see above");
  std::fflush(stdout);

  const fs::path ownFolder = work / "own";
  fs::create_directory(ownFolder);
  double startMs = 0, loadMs = 0, exportMs = 0, endMs = 0;
  const double ownMs = millisecondsOf([&] {
    std::optional<wordserver::OfficeProcess> office;
    startMs = millisecondsOf([&] { office.emplace(); });
    Reference<css::lang::XComponent> document;
    loadMs = millisecondsOf([&] {
      document = loadTemplate(*office, templatePath);
    });
    exportMs = millisecondsOf([&] {
      Reference<css::text::XTextTablesSupplier> tables(document, css::uno::UNO_QUERY_THROW);
      Reference<css::container::XIndexAccess> all(tables->getTextTables(), css::uno::UNO_QUERY_THROW);
      Reference<css::text::XTextTable> table(all->getByIndex(0), css::uno::UNO_QUERY_THROW);
      Reference<css::text::XTextRange> cell(table->getCellByName("B1"), css::uno::UNO_QUERY_THROW);
      Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
      const auto filter = properties({{"FilterName", Any(rtl::OUString("writer_pdf_Export"))}});
      for (std::size_t i = 0; i < people.size(); ++i) {
        cell->setString(rtl::OUString::fromUtf8(people[i].c_str()));
        storable->storeToURL(urlOf(ownFolder / (std::to_string(i + 1) + ".pdf")), filter);
      }
    });
    endMs = millisecondsOf([&] {
      Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
      office->shutdown();
    });
  });
  const int ownCopies = copiesAndPartsIn(ownFolder).first;
  if (ownCopies != names) std::fprintf(stderr, "the office's own export wrote %d of %d files\n", ownCopies, names);
  std::printf("office's own export, start to end:     %8.0f ms, %6.1f ms per copy (%d files)\n", ownMs, ownMs / names,
              ownCopies);
  std::printf("  start %.0f + load %.0f + %d exports %.0f + close and end %.0f ms\n", startMs, loadMs, names, exportMs,
              endMs);
  const double ratio = cliMs / ownMs;
  std::printf("batchprint-cli / own export:           %8.2f (goal: at most 1.3, %s)\n", ratio,
              ratio <= 1.3 ? "met" : "not met");
  std::fflush(stdout);

  printRunSteps(runStepsTimed(templatePath, people, work / "steps"), cliMs);
  reportLeftBehind("the offices of this process", leftBehind(temporary));
  return 0;
}

// The placeholder example per copy: its placeholders written and read back as the run does, and
// printed, against the office writing the same texts where the placeholders were and exporting.
struct PlaceholderFigures {
  std::string templateName;
  std::size_t placeholders = 0, sites = 0;
  std::vector<double> perCopy, fill, readBack, ownExport;
  int misfilled = 0;
};

std::vector<std::u16string> placeholderFields(int round) {
  const std::u16string number = base::fromUtf8(std::to_string(round));
  return {u"张三" + number, u"优秀员工" + number, u"2025"};
}

PlaceholderFigures placeholderCopies(const fs::path& templatePath, int rounds) {
  PlaceholderFigures figures;
  figures.templateName = templatePath.filename().string();
  // The office's own: it finds each placeholder once, in every text it shows, and writes over
  // what it found.
  wordserver::OfficeProcess office;
  const auto document = loadTemplate(office, templatePath);
  const Reference<css::util::XSearchable> searchable(document, css::uno::UNO_QUERY_THROW);
  std::vector<std::pair<std::size_t, Reference<css::text::XTextRange>>> sites;  // column, range
  for (std::size_t column = 0; column < kPlaceholderColumns.size(); ++column) {
    const auto descriptor = searchable->createSearchDescriptor();
    descriptor->setSearchString(wordserver::toOU(u"{{" + kPlaceholderColumns[column] + u"}}"));
    const auto found = searchable->findAll(descriptor);
    for (sal_Int32 i = 0; i < found->getCount(); ++i) {
      sites.emplace_back(column, Reference<css::text::XTextRange>(found->getByIndex(i), css::uno::UNO_QUERY_THROW));
    }
  }
  Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
  const auto pdf = urlOf(templatePath.parent_path() / "placeholders.pdf");
  const auto ownCopy = [&](const std::vector<std::u16string>& fields) {
    return millisecondsOf([&] {
      for (const auto& [column, range] : sites) range->setString(wordserver::toOU(fields[column]));
      storable->storeToURL(pdf, properties({{"FilterName", Any(rtl::OUString("writer_pdf_Export"))}}));
    });
  };

  // The run's, through the automation layer, in the same rounds: the load falls on both alike.
  const auto registration = wordserver::registerWordApplication();
  TqozWord word(true);
  word.openfile(base::fromUtf8(templatePath.string()));
  if (!word.isDocumentOpen()) {
    throw std::runtime_error("cannot open " + templatePath.string() + ": " + base::toUtf8(word.lastFailure()));
  }
  auto placeholders = batch::TemplatePlaceholders::inTemplate(
      word, [] { return batch::ListColumns{.names = kPlaceholderColumns, .count = kPlaceholderColumns.size()}; });
  for (const auto& use : placeholders.uses()) figures.sites += use.count;
  figures.placeholders = placeholders.uses().size();
  if (sites.size() != figures.sites) {
    std::fprintf(stderr, "the office finds %zu placeholders where Word found %zu\n", sites.size(), figures.sites);
  }
  for (int i = -2; i < rounds; ++i) {  // two rounds to warm up
    const std::vector<std::u16string> fields = placeholderFields(i);
    double fill = 0, read = 0, copy = 0, own = 0;
    const auto runs = [&] {
      copy = millisecondsOf([&] {
        fill = millisecondsOf([&] { placeholders.fill(fields); });
        read = millisecondsOf([&] { figures.misfilled += static_cast<int>(placeholders.misfills(fields).size()); });
        word.Print();
      });
    };
    // Each goes first in every other round.
    if (i % 2) {
      runs(), own = ownCopy(fields);
    } else {
      own = ownCopy(fields), runs();
    }
    if (i < 0) continue;
    figures.perCopy.push_back(copy), figures.fill.push_back(fill), figures.readBack.push_back(read);
    figures.ownExport.push_back(own);
  }
  word.closefile();
  word.free();
  for (const auto& [column, range] : sites) {
    if (wordserver::toU16(range->getString()) != placeholderFields(rounds - 1)[column]) ++figures.misfilled;
  }
  Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
  return figures;
}

void printPlaceholderFigures(const PlaceholderFigures& figures, int rounds) {
  if (figures.misfilled) std::fprintf(stderr, "%d placeholders read back otherwise than written\n", figures.misfilled);
  const double copy = median(figures.perCopy), own = median(figures.ownExport);
  std::printf("placeholder template:                    %s (%zu placeholders, %zu places)\n",
              figures.templateName.c_str(), figures.placeholders, figures.sites);
  std::printf("per copy, placeholders + read-back + Print: %5.1f ms (median of %d)\n", copy, rounds);
  std::printf("  of which the placeholders written:     %8.1f ms\n", median(figures.fill));
  std::printf("  of which their read-back:              %8.1f ms\n", median(figures.readBack));
  std::printf("office's own: same texts written + PDF:  %8.1f ms (median of %d, same rounds)\n", own, rounds);
  std::printf("per copy / own export:                   %8.2f\n", copy / own);
}

// The badge example as the README runs it: the name by --row 2 --column 2, the photo by --cell 1,1,
// the department and number by --cell 3,2 and --cell 4,2; the list's first line names its columns
// and its photos are named from the list's own folder.
const fs::path kBadgeExample = BATCHPRINT_SOURCE_DIR "/examples/badge.docx";
const fs::path kBadgeList = BATCHPRINT_SOURCE_DIR "/examples/badges.csv";
const std::vector<batch::FieldCell> kBadgeCells = {
    {.row = 1, .column = 1}, {.row = 3, .column = 2}, {.row = 4, .column = 2}};
// The copy's cells, the name's first, as the office names them: its first row is one cell
// across both columns.
const std::vector<const char*> kBadgeOfficeCells = {"B2", "A1", "B3", "B4"};
// The list's largest photo, a phone's, and one of its small ones.
const std::u16string kPhonePhoto = u"photos/王小明.jpg", kSmallPhoto = u"photos/张三.png";

// The badge list's lines, the header first, its fields split at tabs as batchprint-cli reads a CSV.
std::vector<std::u16string> badgeLines() {
  std::ifstream in(kBadgeList, std::ios::binary);
  const std::u16string text = cli::namesFromCsvFile(std::string(std::istreambuf_iterator<char>(in), {}), false);
  std::vector<std::u16string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(u'\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The header and count of the list's people over and over, each name numbered so that no two
// pages are alike: the same five photos all through.
std::vector<std::u16string> repeatedBadges(int count) {
  const std::vector<std::u16string> lines = badgeLines();
  std::vector<std::u16string> repeated{lines.front()};
  for (int i = 0; i < count; ++i) {
    std::u16string line = lines[1 + static_cast<std::size_t>(i) % (lines.size() - 1)];
    line.insert(std::min(line.find(u'\t'), line.size()), base::fromUtf8(std::to_string(i + 1)));
    repeated.push_back(std::move(line));
  }
  return repeated;
}

// The boxes as batchprint-cli fills them for the badge, and its list; no pause is asked for.
struct BadgeHost : batch::RunHost {
  std::u16string path;
  std::vector<std::u16string> lines;
  std::function<void(const batch::Progress&)> started;
  std::u16string templatePath() override { return path; }
  std::u16string rowText() override { return u"2"; }
  std::u16string columnText() override { return u"2"; }
  std::u16string prefixText() override { return u""; }
  int nameLineCount() override { return static_cast<int>(lines.size()); }
  std::u16string nameLine(int i) override { return i < nameLineCount() ? lines[static_cast<std::size_t>(i)] : u""; }
  void setStatus(const std::u16string&) override {}
  void nameStarted(const batch::Progress& progress) override {
    if (started) started(progress);
  }
  void processMessages() override {}
  void sleep(std::chrono::milliseconds) override {}
  bool stopRequested() override { return false; }
};

fs::path pathOf(const std::u16string& text) { return fs::path(base::toUtf8(text)); }

double kilobytesOf(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / 1024; }

struct PreparedFigures {
  std::u16string field;
  std::vector<double> ms;
  batch::ReadyPhoto ready;
  double sourceKilobytes = 0, copyKilobytes = 0;
};

// A photo made ready as the run makes it (PhotoFiles: PictureSet::prepare at the run's long side),
// by a fresh set each time, after one round that brings the file into the page cache.
PreparedFigures preparedEachTime(const std::u16string& field, int rounds) {
  PreparedFigures figures;
  figures.field = field;
  const fs::path folder = kBadgeList.parent_path();
  figures.sourceKilobytes = kilobytesOf(folder / pathOf(field));
  for (int i = -1; i < rounds; ++i) {
    batch::PhotoFiles photos(folder);
    const double ms = millisecondsOf([&] { figures.ready = photos.make(field); });
    if (i >= 0) figures.ms.push_back(ms);
    figures.copyKilobytes = kilobytesOf(pathOf(figures.ready.file));  // before the set takes it away
  }
  return figures;
}

struct BadgeFigures {
  std::vector<double> perCopy, place, photo, texts, readBack, output, ownExport;
  std::map<std::u16string, std::vector<double>> runKilobytes, ownKilobytes;  // by photo
  word::PictureSize phoneSize, smallSize;  // as fitted into the cell, in points
  int ownPictures = 0, ownPicturesBefore = 0;
  std::vector<PreparedFigures> prepared;
};

// The office's own copy: the same prepared picture put into the photo cell as a character at the
// size the run fits it to, the same texts into the other cells, and its PDF export.
class OwnBadge {
 public:
  OwnBadge(wordserver::OfficeProcess& office, const fs::path& templatePath)
      : document_(loadTemplate(office, templatePath)),
        provider_(css::graphic::GraphicProvider::create(office.context())),
        storable_(document_, css::uno::UNO_QUERY_THROW) {
    Reference<css::text::XTextTablesSupplier> tables(document_, css::uno::UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> all(tables->getTextTables(), css::uno::UNO_QUERY_THROW);
    Reference<css::text::XTextTable> table(all->getByIndex(0), css::uno::UNO_QUERY_THROW);
    for (const char* name : kBadgeOfficeCells) {
      cells_.emplace_back(table->getCellByName(rtl::OUString::createFromAscii(name)), css::uno::UNO_QUERY_THROW);
    }
    // Once: the photo cell keeps its paragraph's format when its text is replaced.
    const Reference<css::text::XText>& photo = cells_[1];
    const auto cursor = photo->createTextCursor();
    cursor->gotoEnd(true);
    Reference<css::beans::XPropertySet> paragraph(cursor, css::uno::UNO_QUERY_THROW);
    paragraph->setPropertyValue("ParaAdjust", Any(static_cast<sal_Int16>(css::style::ParagraphAdjust_CENTER)));
    paragraph->setPropertyValue("ParaLineSpacing", Any(css::style::LineSpacing{css::style::LineSpacingMode::PROP, 100}));
    paragraph->setPropertyValue("ParaTopMargin", Any(sal_Int32(0)));
    paragraph->setPropertyValue("ParaBottomMargin", Any(sal_Int32(0)));
    Reference<css::beans::XPropertySet>(photo, css::uno::UNO_QUERY_THROW)
        ->setPropertyValue("VertOrient", Any(css::text::VertOrientation::CENTER));
  }
  ~OwnBadge() { Reference<css::util::XCloseable>(document_, css::uno::UNO_QUERY_THROW)->close(true); }

  double copy(const batch::CopyRecord& record, const fs::path& pdf) {
    return millisecondsOf([&] {
      for (std::size_t i = 0; i < record.cells.size(); ++i) {
        const batch::CellText& cell = record.cells[i];
        const Reference<css::text::XText>& text = cells_[i];
        if (cell.picture.empty()) {
          text->setString(wordserver::toOU(cell.text));
          continue;
        }
        text->setString("");
        const auto graphic = provider_->queryGraphic(properties({{"URL", Any(urlOf(pathOf(cell.picture)))}}));
        const Reference<css::lang::XMultiServiceFactory> factory(document_, css::uno::UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> picture(factory->createInstance("com.sun.star.text.TextGraphicObject"),
                                                          css::uno::UNO_QUERY_THROW);
        picture->setPropertyValue("AnchorType", Any(css::text::TextContentAnchorType_AS_CHARACTER));
        picture->setPropertyValue("Graphic", Any(graphic));
        picture->setPropertyValue("Width", Any(hundredthsOfMillimetre(cell.pictureSize.width)));
        picture->setPropertyValue("Height", Any(hundredthsOfMillimetre(cell.pictureSize.height)));
        text->insertTextContent(text->getStart(), Reference<css::text::XTextContent>(picture, css::uno::UNO_QUERY_THROW),
                                false);
      }
      storable_->storeToURL(urlOf(pdf), properties({{"FilterName", Any(rtl::OUString("writer_pdf_Export"))}}));
    });
  }

  // The pictures the document holds, to see that each copy's replaced the one before.
  int pictures() const {
    const Reference<css::text::XTextGraphicObjectsSupplier> supplier(document_, css::uno::UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(supplier->getGraphicObjects(), css::uno::UNO_QUERY_THROW)->getCount();
  }

 private:
  static sal_Int32 hundredthsOfMillimetre(std::int32_t points) {
    return static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0));
  }

  Reference<css::lang::XComponent> document_;
  Reference<css::graphic::XGraphicProvider> provider_;
  Reference<css::frame::XStorable> storable_;
  std::vector<Reference<css::text::XText>> cells_;
};

// The badge per copy, in the run's own steps (its photos made ready once, each copy's photo fitted
// into its cell and put in, the texts written, all read back, the PDF file written), against the
// office's own copy, in the same rounds.
BadgeFigures badgeCopies(const fs::path& templatePath, const fs::path& work, int rounds) {
  BadgeFigures figures;
  wordserver::OfficeProcess office;
  OwnBadge own(office, templatePath);
  figures.ownPicturesBefore = own.pictures();
  const fs::path ownFolder = work / "own-badges";
  fs::create_directory(ownFolder);

  const auto registration = wordserver::registerWordApplication();
  BadgeHost host;
  host.path = base::fromUtf8(templatePath.string());
  host.lines = repeatedBadges(rounds + 2);
  TqozWord word(true);
  word.openfile(host.path);
  if (!word.isDocumentOpen()) {
    throw std::runtime_error("cannot open " + templatePath.string() + ": " + base::toUtf8(word.lastFailure()));
  }
  batch::preparePdfFolder(work / "badges");
  batch::PdfFileCopies pdf(work / "badges");
  pdf.begin(word);
  batch::requireFieldCells(word, kBadgeCells);
  auto placeholders =
      batch::TemplatePlaceholders::inTemplate(word, [&] { return batch::NameLines(host, true, true).columns(); });
  const batch::NameLines lines(host, true, true);
  batch::PhotoFiles photoFiles(kBadgeList.parent_path());
  batch::ListPhotos photos =
      batch::ListPhotos::ready(lines, 1, batch::photoColumns(kBadgeCells, placeholders.furtherColumns()), photoFiles,
                               [](const std::u16string&) {});
  batch::PhotoRooms rooms(kBadgeCells);
  const int width = files::copyNumberWidth(lines.nameCount());
  int ordinal = 0;
  for (auto line = lines.nextFrom(0); line; line = lines.nextFrom(line->index + 1)) {
    const int round = ++ordinal - 3;  // two rounds to warm up
    batch::CopyRecord copy =
        batch::recordFor(host, line->fields, kBadgeCells, !batch::nameOnlyInPlaceholders(host, placeholders));
    copy.number = ordinal;
    copy.title = files::copyStem(ordinal, width, copy.name);
    // Before either: the office's own takes the size the run fits the photo to.
    const double place = millisecondsOf([&] { rooms.place(word, copy, photos); });
    double photo = 0, texts = 0, read = 0, output = 0, runs = 0, ownMs = 0;
    const auto run = [&] {
      runs = millisecondsOf([&] {
        std::vector<word::WrittenCell> written;
        for (const batch::CellText& cell : copy.cells) {
          const double ms = millisecondsOf([&] { written.push_back(batch::fill(word, cell)); });
          (cell.picture.empty() ? texts : photo) += ms;
        }
        texts += millisecondsOf([&] { placeholders.fill(copy.fields, &photos); });
        read = millisecondsOf(
            [&] { batch::requireFilledAsWritten(word, copy, written, placeholders, pdf.heldBack()); });
        output = millisecondsOf([&] { pdf.output(word, copy); });
      });
    };
    const fs::path ownPdf = ownFolder / (std::to_string(ordinal) + ".pdf");
    // Each goes first in every other round.
    if (round % 2) {
      run(), ownMs = own.copy(copy, ownPdf);
    } else {
      ownMs = own.copy(copy, ownPdf), run();
    }
    if (round < 0) continue;
    figures.perCopy.push_back(place + runs), figures.place.push_back(place), figures.photo.push_back(photo);
    figures.texts.push_back(texts), figures.readBack.push_back(read), figures.output.push_back(output);
    figures.ownExport.push_back(ownMs);
    const std::u16string& field = line->fields.at(1);
    figures.runKilobytes[field].push_back(kilobytesOf(pdf.written().back()));
    figures.ownKilobytes[field].push_back(kilobytesOf(ownPdf));
    const word::PictureSize size = copy.cells.at(1).pictureSize;
    (field == kPhonePhoto ? figures.phoneSize : figures.smallSize) = size;
  }
  word.closefile();
  word.free();
  figures.ownPictures = own.pictures();
  figures.prepared = {preparedEachTime(kPhonePhoto, rounds), preparedEachTime(kSmallPhoto, rounds)};
  return figures;
}

// The medians of the copies' PDF sizes: those with the phone's photo, and those with the others.
std::pair<double, double> kilobytesByPhoto(const std::map<std::u16string, std::vector<double>>& sizes) {
  std::vector<double> phone, others;
  for (const auto& [field, kilobytes] : sizes) {
    auto& into = field == kPhonePhoto ? phone : others;
    into.insert(into.end(), kilobytes.begin(), kilobytes.end());
  }
  return {phone.empty() ? 0 : median(phone), others.empty() ? 0 : median(others)};
}

void printBadgeFigures(const BadgeFigures& figures, int rounds) {
  if (figures.ownPictures != figures.ownPicturesBefore + 1) {
    std::fprintf(stderr, "the office's own copy holds %d pictures, %d before its first photo\n", figures.ownPictures,
                 figures.ownPicturesBefore);
  }
  const double copy = median(figures.perCopy), own = median(figures.ownExport);
  std::printf("badge template:                          %s (a photo cell and 3 text cells; the list's 5 people)\n",
              kBadgeExample.filename().c_str());
  std::printf("per copy, photo + texts + read-back + PDF file: %.1f ms (median of %d)\n", copy, rounds);
  std::printf("  of which the photo found and fitted:   %8.1f ms\n", median(figures.place));
  std::printf("  of which the photo put in:             %8.1f ms\n", median(figures.photo));
  std::printf("  of which the 3 texts written:          %8.1f ms\n", median(figures.texts));
  std::printf("  of which the read-back:                %8.1f ms\n", median(figures.readBack));
  std::printf("  of which the PDF file:                 %8.1f ms\n", median(figures.output));
  std::printf("office's own: same picture, texts + PDF: %8.1f ms (median of %d, same rounds)\n", own, rounds);
  std::printf("per copy / own export:                   %8.2f\n", copy / own);
  const auto [runPhone, runOthers] = kilobytesByPhoto(figures.runKilobytes);
  const auto [ownPhone, ownOthers] = kilobytesByPhoto(figures.ownKilobytes);
  std::printf("PDF per badge, the run's:                %8.1f KB with the phone's photo (%d x %d pt), %.1f KB with a "
              "300 x 400 one (%d x %d pt)\n",
              runPhone, figures.phoneSize.width, figures.phoneSize.height, runOthers, figures.smallSize.width,
              figures.smallSize.height);
  std::printf("PDF per badge, the office's own:         %8.1f KB with the phone's photo, %.1f KB with a 300 x 400 one\n",
              ownPhone, ownOthers);
  for (const PreparedFigures& prepared : figures.prepared) {
    std::printf("photo made ready (PictureSet::prepare):  %8.1f ms (median of %d) for %s, %.0f KB -> %d x %d, %.0f KB\n",
                median(prepared.ms), rounds, base::toUtf8(prepared.field).c_str(), prepared.sourceKilobytes,
                prepared.ready.width, prepared.ready.height, prepared.copyKilobytes);
  }
}

// The run's own photos, counted: how often it asks for each file to be made ready.
class CountedPhotos final : public batch::PhotoMaker {
 public:
  explicit CountedPhotos(fs::path folder) : files_(std::move(folder)) {}
  batch::ReadyPhoto make(const std::u16string& field) override {
    ++made_[field];
    return files_.make(field);
  }
  const std::map<std::u16string, int>& made() const { return made_; }

 private:
  batch::PhotoFiles files_;
  std::map<std::u16string, int> made_;
};

// Each copy's output, then a look at what the run holds.
class WatchedOutput final : public batch::CopyOutput {
 public:
  WatchedOutput(batch::CopyOutput& output, std::function<void(const batch::CopyRecord&)> after)
      : output_(output), after_(std::move(after)) {}
  void begin(TqozWord& word) override { output_.begin(word); }
  void output(TqozWord& word, const batch::CopyRecord& copy) override {
    output_.output(word, copy);
    after_(copy);
  }
  std::u16string heldBack() const override { return output_.heldBack(); }

 private:
  batch::CopyOutput& output_;
  std::function<void(const batch::CopyRecord&)> after_;
};

// The copies the run's picture sets hold in the temporary folder: one for each picture prepared.
int preparedCopiesIn(const fs::path& temporary) {
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(temporary)) {
    if (!entry.is_directory() || !entry.path().filename().string().starts_with("batchprint-pictures")) continue;
    copies += static_cast<int>(std::distance(fs::directory_iterator(entry.path()), fs::directory_iterator()));
  }
  return copies;
}

// The office's own badges over as many copies as one office of the run takes, in one office: its
// resident size read as for the run, to tell the office's own growth from the run's.
void ownBadgeLongRun(const fs::path& templatePath, const fs::path& work, int badges, word::PictureSize fitted) {
  wordserver::OfficeProcess office;
  OwnBadge own(office, templatePath);
  batch::PhotoFiles photos(kBadgeList.parent_path());
  std::map<std::u16string, batch::ReadyPhoto> ready;
  const std::vector<std::u16string> lines = repeatedBadges(badges);
  BadgeHost host;  // its boxes, for the copies' records
  const fs::path pdf = work / "own-badge.pdf";
  std::printf("\nthe office's own, the same badges in one office:\n%8s %16s %14s\n", "badges", "largest RSS",
              "ms per badge");
  double blockMs = 0, firstMs = 0;
  long blockResident = 0, firstResident = 0, tenth = 0;
  for (int i = 1; i <= badges; ++i) {
    const std::vector<std::u16string> fields = batch::lineFields(lines[static_cast<std::size_t>(i)], true);
    const std::u16string& photo = fields.at(1);
    if (!ready.contains(photo)) ready.emplace(photo, photos.make(photo));
    batch::CopyRecord copy = batch::recordFor(host, fields, kBadgeCells);
    copy.cells.at(1).picture = ready.at(photo).file;
    copy.cells.at(1).pictureSize = fitted;
    blockMs += own.copy(copy, pdf);
    if (i % 10 == 0) {
      const long resident = kilobyteFields(fs::path("/proc") / std::to_string(office.pid()) / "status")["VmRSS"];
      blockResident = std::max(blockResident, resident);
      if (i == 10) tenth = resident;
    }
    if (i % 100 != 0) continue;
    const double ms = blockMs / 100;
    if (i == 100) firstResident = blockResident, firstMs = ms;
    std::printf("%8d %13.1f MB %11.1f ms\n", i, blockResident / 1024.0, ms);
    std::fflush(stdout);
    if (i == badges && firstResident > 0) {
      std::printf("after the first hundred: largest resident size %+.1f %%, time per badge %+.1f %%; after copy 10 "
                  "%.1f MB\n",
                  100.0 * (blockResident - firstResident) / firstResident, 100.0 * (ms - firstMs) / firstMs,
                  tenth / 1024.0);
    }
    blockMs = 0, blockResident = 0;
  }
}

// A whole badge run to PDF files, as batchprint-cli runs it, over the list's five people again and
// again: the office's largest resident size (read every ten copies) and the time per copy in
// each hundred, as for the names; and how often each photo was made ready.
int badgeLongRun(const fs::path& templatePath, const fs::path& work, int badges) {
  // The run's picture set under the bench's own folder, so that its copies can be counted.
  const fs::path temporary = work / "tmp";
  fs::create_directory(temporary);
  setenv("TMPDIR", temporary.c_str(), 1);
  const auto registration = wordserver::registerWordApplication();
  BadgeHost host;
  host.path = base::fromUtf8(templatePath.string());
  host.lines = repeatedBadges(badges);
  const fs::path folder = work / "badges";
  batch::preparePdfFolder(folder);
  batch::PdfFileCopies pdf(folder);
  CountedPhotos photos(kBadgeList.parent_path());

  std::printf("%8s %16s %14s\n", "badges", "largest RSS", "ms per badge");
  std::fflush(stdout);
  const auto runStart = Clock::now();
  auto blockStart = runStart;
  double toFirstMs = 0, firstMs = 0;
  long blockResident = 0, firstResident = 0;
  std::vector<std::pair<int, long>> readings;  // after which copy, resident kB
  std::vector<std::pair<int, pid_t>> offices;  // the first copy after which each office was seen
  int preparedCopies = 0;
  host.started = [&](const batch::Progress& progress) {
    if (progress.number != 1) return;
    blockStart = Clock::now();
    toFirstMs = std::chrono::duration<double, std::milli>(blockStart - runStart).count();
  };
  word::PictureSize fitted;
  WatchedOutput watched(pdf, [&](const batch::CopyRecord& copy) {
    const int done = static_cast<int>(copy.number);
    fitted = copy.cells.at(1).pictureSize;
    if (done % 10 == 0) {
      const OfficeReading reading = officeOfThisProcess();
      blockResident = std::max(blockResident, reading.residentKilobytes);
      readings.emplace_back(done, reading.residentKilobytes);
      if (offices.empty() || offices.back().second != reading.pid) offices.emplace_back(done, reading.pid);
    }
    if (done == badges) preparedCopies = preparedCopiesIn(temporary);  // before the run's end takes them
    if (done % 100 != 0) return;
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - blockStart).count() / 100;
    blockStart = now;
    if (done == 100) firstResident = blockResident, firstMs = ms;
    std::printf("%8d %13.1f MB %11.1f ms\n", done, blockResident / 1024.0, ms);
    std::fflush(stdout);
    if (done == badges && firstResident > 0) {
      std::printf("after the first hundred: largest resident size %+.1f %%, time per badge %+.1f %%\n",
                  100.0 * (blockResident - firstResident) / firstResident, 100.0 * (ms - firstMs) / firstMs);
    }
    blockResident = 0;
  });
  const batch::RunSettings settings{.pause = std::chrono::milliseconds(0),
                                    .output = &watched,
                                    .furtherFields = kBadgeCells,
                                    .headerRow = true,
                                    .photoFolder = kBadgeList.parent_path(),
                                    .photoMaker = &photos};
  const batch::RunOutcome outcome = batch::runBatchPrint(host, settings);
  const double allMs = std::chrono::duration<double, std::milli>(Clock::now() - runStart).count();

  const auto [copies, unfinished] = copiesAndPartsIn(folder);
  double kilobytes = 0;
  for (const auto& file : pdf.written()) kilobytes += kilobytesOf(file);
  if (outcome.printed != badges || copies != badges || unfinished != 0) {
    std::fprintf(stderr, "the run put out %d of %d badges, %d files, %d unfinished\n", outcome.printed, badges, copies,
                 unfinished);
  }
  std::printf("the run, start to end:                 %8.0f ms; to its first copy %.0f ms (Word, template, photos)\n",
              allMs, toFirstMs);
  const auto residentAfter = [&](int copy) {
    const auto found = std::ranges::find_if(readings, [&](const auto& reading) { return reading.first >= copy; });
    return found == readings.end() ? 0.0 : found->second / 1024.0;
  };
  std::printf("resident size after copies 10, %d, %d:   %.1f, %.1f, %.1f MB\n", badges / 2, badges, residentAfter(10),
              residentAfter(badges / 2), residentAfter(badges));
  std::string seen;
  for (const auto& [copy, pid] : offices) seen += (seen.empty() ? "" : ", ") + std::to_string(pid) + " from copy " + std::to_string(copy);
  std::printf("offices seen (read every ten copies):  %s\n", seen.c_str());
  std::string made;
  for (const auto& [field, times] : photos.made()) {
    made += (made.empty() ? "" : ", ") + base::toUtf8(field) + " " + std::to_string(times) + "x";
  }
  std::printf("photos: %zu distinct files in %d copies, made ready %s; %d prepared copies in the picture folder\n",
              photos.made().size(), badges, made.c_str(), preparedCopies);
  std::printf("PDF files:                             %d, %.1f KB per badge\n", copies,
              copies ? kilobytes / copies : 0.0);
  std::fflush(stdout);
  if (outcome.printed != badges) return 1;
  ownBadgeLongRun(templatePath, work, std::min(badges, wordserver::officeLimitsFromEnvironment().pages), fitted);
  return 0;
}

int benchmark(const bench::BenchOptions& options) {
  const fs::path source = options.templatePath.empty() ? kExampleTemplate : options.templatePath;
  switch (options.mode) {
    case bench::BenchOptions::Mode::showUsage: std::fputs(bench::kBenchUsage, stdout); return 0;
    case bench::BenchOptions::Mode::firstCopy: {
      const Workbench bench(source);
      return firstCopy(bench.templatePath, options.rounds ? options.rounds : 3);
    }
    case bench::BenchOptions::Mode::longRun: {
      {
        const Workbench bench(source);
        if (const int failed = longRun(bench.templatePath, options.names ? options.names : 4000)) return failed;
      }
      std::printf("\n");
      const Workbench bench(kBadgeExample);
      return badgeLongRun(bench.templatePath, bench.work.path(), options.badges ? options.badges : 1000);
    }
    case bench::BenchOptions::Mode::pdfRun: {
      const Workbench bench(source);
      return pdfRun(bench.templatePath, bench.work.path(), options.names ? options.names : 500);
    }
    case bench::BenchOptions::Mode::perName: break;
  }
  const int rounds = options.rounds ? options.rounds : 20;
  const Workbench bench(source);
  const fs::path& templatePath = bench.templatePath;
  const fs::path work = bench.work.path();

  // 1. The run's per-name calls through the automation layer, without the read-back and with it
  // (cellvalue, the cell read back, Print), in the same rounds so that load falls on both alike.
  std::vector<double> perName, cellOnly, perCopy, readBack;
  int misfilled = 0;
  {
    const auto registration = wordserver::registerWordApplication();
    TqozWord word(true);
    word.openfile(base::fromUtf8(templatePath.string()));
    if (!word.isDocumentOpen()) {
      std::fprintf(stderr, "cannot open %s: %s\n", templatePath.c_str(), base::toUtf8(word.lastFailure()).c_str());
      return 1;
    }
    const auto nameOf = [](int i, char16_t step) { return u"张三" + base::fromUtf8(std::to_string(i)) + step; };
    for (int i = -2; i < rounds; ++i) {  // two rounds to warm up
      double cell = 0, read = 0;
      const auto unchecked = [&] {
        return millisecondsOf([&] {
          cell = millisecondsOf([&] { word.cellvalue(1, 1, 2, nameOf(i, u'a')); });
          word.Print();
        });
      };
      const auto checked = [&] {
        const std::vector<batch::CellText> cells = {{.row = 1, .column = 2, .text = nameOf(i, u'b')}};
        return millisecondsOf([&] {
          const std::vector<word::WrittenCell> written{batch::fill(word, cells.front())};
          read = millisecondsOf([&] { misfilled += static_cast<int>(batch::misfillsOf(cells, written).size()); });
          word.Print();
        });
      };
      // Each goes first in every other round, so neither always follows the other's page.
      double without = 0, with = 0;
      if (i % 2) {
        without = unchecked(), with = checked();
      } else {
        with = checked(), without = unchecked();
      }
      if (i < 0) continue;
      perName.push_back(without), cellOnly.push_back(cell);
      perCopy.push_back(with), readBack.push_back(read);
    }
    word.closefile();
    word.free();
  }
  if (misfilled) std::fprintf(stderr, "%d copies read back otherwise than written\n", misfilled);
  const double readShare = 100 * median(readBack) / median(perCopy);
  const auto printReadBack = [&] {
    std::printf("per copy, cellvalue + read-back + Print: %8.1f ms (median of %d, same rounds; %+.1f ms)\n",
                median(perCopy), rounds, median(perCopy) - median(perName));
    std::printf("  of which the read-back:                %8.1f ms, %.1f %% of the copy (goal: within 5 %%, %s)\n",
                median(readBack), readShare, readShare <= 5 ? "met" : "not met");
  };

  // 2. The same page exported by the office directly, and a filled copy for the one-shot run.
  std::vector<double> export_;
  const fs::path filled = work / "filled.docx";
  {
    wordserver::OfficeProcess office;
    const auto document = loadTemplate(office, templatePath);
    Reference<css::text::XTextTablesSupplier> tables(document, css::uno::UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> all(tables->getTextTables(), css::uno::UNO_QUERY_THROW);
    Reference<css::text::XTextTable> table(all->getByIndex(0), css::uno::UNO_QUERY_THROW);
    Reference<css::text::XTextRange> cell(table->getCellByName("B1"), css::uno::UNO_QUERY_THROW);
    Reference<css::frame::XStorable> storable(document, css::uno::UNO_QUERY_THROW);
    const auto pdf = urlOf(work / "direct.pdf");
    for (int i = -2; i < rounds; ++i) {
      const double ms = millisecondsOf([&] {
        cell->setString(wordserver::toOU(u"张三" + base::fromUtf8(std::to_string(i))));
        storable->storeToURL(pdf, properties({{"FilterName", Any(rtl::OUString("writer_pdf_Export"))}}));
      });
      if (i >= 0) export_.push_back(ms);
    }
    storable->storeToURL(urlOf(filled), properties({{"FilterName", Any(rtl::OUString("MS Word 2007 XML"))}}));
    Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
  }

  // 3. A fresh office converting the filled copy, as `soffice --convert-to pdf` does.
  std::vector<double> oneShot;
  files::TempFolder profile("batchprint-bench-profile");
  const std::vector<std::string> convert = {"/usr/bin/soffice", "--headless", "--norestore",
                                            "-env:UserInstallation=file://" + profile.path().string(),
                                            "--convert-to", "pdf", "--outdir", (work / "oneshot").string(),
                                            filled.string()};
  // 4. The placeholder example, filled as the run fills it, against the office's own.
  const fs::path placeholderTemplate = work / kPlaceholderExample.filename();
  fs::copy_file(kPlaceholderExample, placeholderTemplate);
  const PlaceholderFigures placeholders = placeholderCopies(placeholderTemplate, rounds);
  // 5. The badge with its photo, made as the run makes it, against the office's own.
  const fs::path badgeTemplate = work / kBadgeExample.filename();
  fs::copy_file(kBadgeExample, badgeTemplate);
  const BadgeFigures badge = badgeCopies(badgeTemplate, work, rounds);
  if (std::getenv("BENCH_SKIP_ONESHOT")) {
    std::printf("per name %.1f ms (cellvalue %.1f), own export %.1f ms, ratio %.2f\n", median(perName),
                median(cellOnly), median(export_), median(perName) / median(export_));
    printReadBack();
    printPlaceholderFigures(placeholders, rounds);
    printBadgeFigures(badge, rounds);
    return 0;
  }
  runAndWait(convert);  // the first start on a new profile also creates it
  for (int i = 0; i < 3; ++i) oneShot.push_back(millisecondsOf([&] { runAndWait(convert); }));

  const double a = median(perName), b = median(export_), c = median(oneShot);
  std::printf("template:                                %s\n", source.filename().c_str());
  std::printf("per name, cellvalue + Print:             %8.1f ms (median of %d)\n", a, rounds);
  std::printf("  of which cellvalue:                    %8.1f ms\n", median(cellOnly));
  printReadBack();
  std::printf("office's own PDF export:                 %8.1f ms (median of %d)\n", b, rounds);
  std::printf("one-shot soffice --convert-to:           %8.1f ms (median of 3)\n", c);
  std::printf("per name / own export:                   %8.2f\n", a / b);
  std::printf("one-shot / per name:                     %8.1f\n", c / a);
  printPlaceholderFigures(placeholders, rounds);
  printBadgeFigures(badge, rounds);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options;
  try {
    options = bench::parseBenchOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const cli::UsageError& e) {
    std::fprintf(stderr, "%s\n\n%s", e.what(), bench::kBenchUsage);
    return 2;
  }
  try {
    return benchmark(options);
  } catch (const std::exception& e) {  // a template that is not there, an office that fails
    std::fprintf(stderr, "print_bench: %s\n", e.what());
    return 1;
  }
}
