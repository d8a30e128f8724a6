#include "wordserver/printers/CupsPrinter.h"

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/JobTitle.h"
#include "wordauto/automation/ObjectFactory.h"
#include "wordauto/automation/Variant.h"
#include "wordserver/WordServer.h"
#include "wordserver/printers/Printer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using automation::Variant;
using files::TempFolder;
using std::chrono::steady_clock;
using testsupport::ChildProcess;
using testsupport::readFile;
using testsupport::ScopedEnvironment;
using testsupport::writeFile;
using wordserver::CupsPrinter;

// Bounds for a loaded machine; either ends as soon as cupsd answers or the job has ended.
constexpr auto kStartBound = 60s;
constexpr auto kJobBound = 60s;

// One A4 page showing the text, with a correct cross-reference table.
std::string smallPdf(const std::string& text) {
  const std::string page = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(page.size()) + " >>\nstream\n" + page + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::string xref = "xref\n0 " + std::to_string(std::size(objects) + 1) + "\n0000000000 65535 f \n";
  int number = 0;
  for (const auto& object : objects) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(++number) + " 0 obj\n" + object + "\nendobj\n";
  }
  const std::size_t xrefAt = pdf.size();
  return pdf + xref + "trailer\n<< /Size " + std::to_string(number + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xrefAt) + "\n%%EOF\n";
}

struct CloseConnection {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

// gziptoany copies a file that is not compressed as it is. A raw queue would not do: with a
// file: device it runs no program at all and writes nothing.
constexpr const char* kPassThroughPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "BatchPrint"
*Product: "(Pass-through)"
*ModelName: "BatchPrint pass-through"
*ShortNickName: "BatchPrint pass-through"
*NickName: "BatchPrint pass-through"
*PSVersion: "(3010.000) 0"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)PPD";

// What the private cupsd runs, with the package that brings each. Its file: devices are written
// by cupsd itself, so no backend is needed.
struct Needed {
  const char* file;
  const char* package;
};
constexpr Needed kCupsdNeeds[] = {
    {"/usr/sbin/cupsd", "cups-daemon"},
    {"/usr/share/cups/mime/mime.types", "cups-daemon"},
    {"/usr/sbin/lpadmin", "cups-client"},
    {"/usr/sbin/cupsreject", "cups-client"},
    {"/usr/lib/cups/filter/gziptoany", "cups-core-drivers"},
};

// Without one of these cupsd starts all the same and only its jobs fail, one timeout each.
void requireWhatCupsdNeeds() {
  for (const auto& need : kCupsdNeeds) {
    if (!fs::exists(need.file)) {
      throw std::runtime_error(std::string("the private cupsd needs ") + need.file + " from the package " +
                               need.package + " (scripts/setup-debian.sh installs it)");
    }
  }
}

// A cupsd of the test's own, everything of it in one temporary folder and reachable only on a
// socket there. Queues: "pass" writes each job's file unchanged to output(); "refusing" rejects
// jobs.
class PrivateCupsd {
 public:
  PrivateCupsd() : root_("printers-cupsd") {
    const fs::path& root = root_.path();
    // cupsd runs the filter as lp, and it reads the spooled file: lp may pass through the
    // folder, nobody else may enter it.
    const group* lp = getgrnam("lp");
    const passwd* lpUser = getpwnam("lp");
    if (!lp || !lpUser) throw std::runtime_error("no user and group lp for cupsd's filters");
    if (chown(root.c_str(), 0, lp->gr_gid) != 0 || chmod(root.c_str(), 0710) != 0) {
      throw std::system_error(errno, std::generic_category(), "cannot open the folder to lp");
    }
    // cupsd quietly exits when TempDir is missing; it sets the others' owners and modes itself.
    for (const char* folder : {"server", "spool", "cache", "state", "tmp", "logs", "out"}) {
      fs::create_directory(root / folder);
      fs::permissions(root / folder, fs::perms::owner_all);
    }
    if (chown((root / "tmp").c_str(), lpUser->pw_uid, lp->gr_gid) != 0) {
      throw std::system_error(errno, std::generic_category(), "cannot give the filters' temporary folder to lp");
    }

    writeFile(root / "server" / "cupsd.conf",
              "Listen " + socket().string() +
                  "\n"
                  "LogLevel info\n"
                  "MaxLogSize 0\n"
                  "Browsing No\n"
                  "WebInterface No\n"
                  // A failing job ends aborted instead of stopping the queue, so waiting for it ends.
                  "ErrorPolicy abort-job\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n"
                  "  JobPrivateAccess all\n  JobPrivateValues none\n"
                  "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                  "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                  "</Policy>\n");
    writeFile(root / "server" / "cups-files.conf",
              "User lp\nGroup lp\n"
              "ServerRoot " + (root / "server").string() + "\n" +
              "RequestRoot " + (root / "spool").string() + "\n" +
              "CacheDir " + (root / "cache").string() + "\n" +
              "StateDir " + (root / "state").string() + "\n" +
              "TempDir " + (root / "tmp").string() + "\n" +
              "ErrorLog " + (root / "logs" / "error_log").string() + "\n" +
              "AccessLog " + (root / "logs" / "access_log").string() + "\n" +
              "PageLog " + (root / "logs" / "page_log").string() + "\n" +
              "FileDevice Yes\n");
    writeFile(root / "pass.ppd", kPassThroughPpd);

    cupsd_.emplace(std::vector<std::string>{"/usr/sbin/cupsd", "-f", "-c", (root / "server" / "cupsd.conf").string(),
                                            "-s", (root / "server" / "cups-files.conf").string()},
                   programLog());
    waitUntilItAnswers();

    // cupsd itself (root) opens a file: device, so the output folder stays the owner's alone.
    run({"/usr/sbin/lpadmin", "-h", socket().string(), "-p", "pass", "-E", "-v", "file://" + output().string(), "-P",
         (root / "pass.ppd").string()});
    run({"/usr/sbin/lpadmin", "-h", socket().string(), "-p", "refusing", "-E", "-v", "file:///dev/null", "-P",
         (root / "pass.ppd").string()});
    run({"/usr/sbin/cupsreject", "-h", socket().string(), "-r", "维护中", "refusing"});
  }

  fs::path socket() const { return root_.path() / "cups.sock"; }
  fs::path output() const { return root_.path() / "out" / "pass.pdf"; }

  // For failure messages: what cupsd and the programs said.
  std::string log() const {
    return readFile(root_.path() / "logs" / "error_log") + readFile(programLog());
  }

  void run(const std::vector<std::string>& argv) const {
    if (!ChildProcess(argv, programLog()).succeeds()) throw std::runtime_error(argv[0] + " failed:\n" + log());
  }

 private:
  fs::path programLog() const { return root_.path() / "logs" / "programs.log"; }

  bool answers() const {
    const Connection http(
        httpConnect2(socket().c_str(), ippPort(), nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr));
    if (!http) return false;
    ipp_t* response = cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    ippDelete(response);
    return response != nullptr;
  }

  void waitUntilItAnswers() {
    for (const auto deadline = steady_clock::now() + kStartBound; !answers(); std::this_thread::sleep_for(50ms)) {
      if (cupsd_->hasEnded()) throw std::runtime_error("cupsd ended while starting:\n" + log());
      if (steady_clock::now() > deadline) throw std::runtime_error("cupsd did not answer in time:\n" + log());
    }
  }

  TempFolder root_;
  std::optional<ChildProcess> cupsd_;
};

struct Job {
  int id = 0;
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string title;
  std::string format;
};

std::vector<Job> jobsOn(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> found;
  for (int i = 0; i < count; ++i) {
    found.push_back({jobs[i].id, jobs[i].state, jobs[i].title ? jobs[i].title : "", jobs[i].format ? jobs[i].format : ""});
  }
  cupsFreeJobs(count, jobs);
  return found;
}

// The newest job on the queue once it has ended one way or another.
std::optional<Job> endedNewestJob(const std::string& queue) {
  for (const auto deadline = steady_clock::now() + kJobBound; steady_clock::now() < deadline;
       std::this_thread::sleep_for(50ms)) {
    std::optional<Job> newest;
    for (const Job& job : jobsOn(queue)) {
      if (!newest || job.id > newest->id) newest = job;
    }
    if (newest && newest->state >= IPP_JSTATE_CANCELED) return newest;
  }
  return std::nullopt;
}

class CupsPrinterOnRealCupsd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0) return;
    try {
      requireWhatCupsdNeeds();
      server_ = std::make_unique<PrivateCupsd>();
    } catch (const std::exception& error) {
      startFailure_ = error.what();
    }
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "cupsd hands its filters to user lp only when started by root";
    ASSERT_EQ(startFailure_, "");
    environment_.set("CUPS_SERVER", server_->socket().string());
    environment_.set("HOME", inputs_.path().string());  // no lpoptions of the user's
    environment_.set("LPDEST", std::nullopt);
    environment_.set("PRINTER", std::nullopt);
    // libcups keeps the server it read first; make it read CUPS_SERVER again.
    cupsSetServer(nullptr);
  }
  void TearDown() override { cupsSetServer(nullptr); }

  static std::unique_ptr<PrivateCupsd> server_;
  static std::string startFailure_;
  TempFolder inputs_{"printers-inputs"};
  ScopedEnvironment environment_;
};

std::unique_ptr<PrivateCupsd> CupsPrinterOnRealCupsd::server_;
std::string CupsPrinterOnRealCupsd::startFailure_;

TEST_F(CupsPrinterOnRealCupsd, PrintsThePdfUnchangedAsOneTitledJob) {
  struct Case {
    std::u16string documentName, copyTitle;
    std::string title;
  };
  const Case cases[] = {
      {u"2024 年度证书.docx", u"", "2024 年度证书.docx"},
      // 305 octets in UTF-8; the title keeps the whole characters that fit in 255.
      {std::u16string(100, u'证') + u".docx", u"", base::toUtf8(std::u16string(85, u'证'))},
      {u"证书.docx", u"0001-" + std::u16string(100, u'张'), "0001-" + base::toUtf8(std::u16string(83, u'张'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string pdf = smallPdf("BatchPrint test page " + std::to_string(c.title.size()));
    const fs::path source = inputs_.path() / "证书.pdf";
    writeFile(source, pdf);
    const std::size_t jobsBefore = jobsOn("pass").size();

    CupsPrinter("pass").print(source, c.documentName, c.copyTitle);

    const std::optional<Job> job = endedNewestJob("pass");
    ASSERT_TRUE(job) << "the job did not end in time\n" << server_->log();
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED) << server_->log();
    EXPECT_EQ(job->title, c.title);
    EXPECT_EQ(job->format, "application/pdf");
    EXPECT_EQ(jobsOn("pass").size(), jobsBefore + 1);
    EXPECT_TRUE(readFile(server_->output()) == pdf) << "the printed file is not the PDF\n" << server_->log();
  }
}

TEST_F(CupsPrinterOnRealCupsd, RefusalsReachTheCaller) {
  const fs::path readable = inputs_.path() / "证书.pdf";
  writeFile(readable, smallPdf("refused"));
  const fs::path missing = inputs_.path() / "没有.pdf";
  struct Case {
    const char* what;
    std::string queue;
    fs::path source;
    std::string expected;   // the whole text, or its start when cupsWords are given
    std::string cupsWords;  // what cupsd's own message says
  };
  const Case cases[] = {
      {"a queue that rejects jobs", "refusing", readable, "打印机“refusing”拒绝了打印任务：", "not accepting jobs"},
      {"a queue that does not exist", "nosuch", readable, "没有名为“nosuch”的打印机", ""},
      {"a PDF that cannot be read", "pass", missing, "无法读取 PDF 文件“" + missing.string() + "”：没有那个文件或目录", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      CupsPrinter(c.queue).print(c.source, u"证书.docx", {});
      ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError& error) {
      const std::string text = base::toUtf8(error.text());
      if (c.cupsWords.empty()) {
        EXPECT_EQ(text, c.expected);
      } else {
        EXPECT_THAT(text, ::testing::StartsWith(c.expected));
        EXPECT_THAT(text.substr(std::min(text.size(), c.expected.size())), ::testing::HasSubstr(c.cupsWords));
      }
    }
  }
}

// Word's PrintOut as the Linux stand-in answers it, onto the queue: the job has the title the
// client set for it, and the template's name when none was set.
TEST_F(CupsPrinterOnRealCupsd, PrintOutTitlesTheJobAsTheClientDid) {
  environment_.set("BATCHPRINT_PRINTER", "pass");
  const fs::path path = inputs_.path() / "证书.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/tests/fixtures/table.docx", path);
  const wordserver::WordApplicationServer registration = wordserver::registerWordApplication();
  const Variant app = automation::createObject(u"Word.application");
  const Variant document = app.get(u"Documents").call(u"Open", {{Variant(base::fromUtf8(path.string()))}});
  const auto printedAs = [&] {
    document.callDropping(u"PrintOut");
    const std::optional<Job> job = endedNewestJob("pass");
    return job ? job->title : "(the job did not end in time)";
  };
  {
    const automation::JobTitle title(u"0001-张三");
    EXPECT_EQ(printedAs(), "0001-张三");
  }
  EXPECT_EQ(printedAs(), "证书.docx");
  app.callDropping(u"Quit", {{Variant(0)}});
  EXPECT_TRUE(testsupport::officeChildren().empty());
}

TEST_F(CupsPrinterOnRealCupsd, TheDefaultDestinationIsTheCurrentPrinter) {
  server_->run({"/usr/sbin/lpadmin", "-h", server_->socket().string(), "-d", "pass"});
  environment_.set("BATCHPRINT_PRINTER", std::nullopt);

  const std::unique_ptr<wordserver::Printer> printer = wordserver::currentPrinter();

  const auto* cups = dynamic_cast<const CupsPrinter*>(printer.get());
  ASSERT_NE(cups, nullptr);
  EXPECT_EQ(cups->queue(), "pass");
}

}  // namespace
