#include "Program.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TextRules.h"
#include "automation/Failure.h"
#include "automation/Utf.h"

namespace cli {

namespace {

std::u16string namesFromBytes(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return automation::fromUtf8(bytes);
}

// The file's own name: bytes as given on Linux, its wide name on Windows.
std::filesystem::path pathOf(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

}  // namespace

std::optional<CliOptions> optionsOrUsage(const std::vector<std::string>& args, Output& err) {
  try {
    return parseCliOptions(args);
  } catch (const UsageError& e) {
    err.write(automation::fromUtf8(std::string(e.what()) + "\n\n" + kUsage));
    return std::nullopt;
  }
}

std::u16string readNames(const std::string& file, std::istream& in) {
  if (file == "-") return namesFromBytes({std::istreambuf_iterator<char>(in), {}});
  std::ifstream named(pathOf(file), std::ios::binary);
  if (!named) throw automation::Failure(u"无法读取姓名名单“" + automation::fromUtf8(file) + u"”");
  return namesFromBytes({std::istreambuf_iterator<char>(named), {}});
}

int exitCodeOf(const std::function<void()>& run, const std::atomic<bool>& stopped, Output& err) {
  try {
    run();
  } catch (...) {
    err.write(batch::withFullStop(automation::describeCurrentException()) + u"\n");
    return kFailed;
  }
  if (stopped) {
    err.write(u"已中断：其余姓名没有打印。\n");
    return kStopped;
  }
  return kDone;
}

}  // namespace cli
