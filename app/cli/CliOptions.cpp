#include "CliOptions.h"

#include <cmath>
#include <cstdlib>

#include "automation/Utf.h"

namespace cli {

const char* const kUsage =
    "用法：batchprint-cli --template 模板 --row 行 --column 列 [--prefix 前缀] [--names 文件] [--pause 秒]\n"
    "  为名单上的每个姓名，把“前缀+姓名”写入模板第一个表格的指定单元格并打印一份。\n"
    "  --names  每行一个姓名的 UTF-8 文件；省略或为 - 时从标准输入读取\n"
    "  --pause  每打印一个姓名后的等待时间，默认 5 秒\n"
#ifdef _WIN32
    "  由 Word 在其当前打印机上打印。\n";
#else
    "  打印机由环境变量 BATCHPRINT_PRINTER 指定：CUPS 队列名，或 pdf:文件夹\n";
#endif

CliOptions parseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool haveTemplate = false, haveRow = false, haveColumn = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw UsageError("选项 " + option + " 缺少值");
    const std::string& value = args[++i];
    if (option == "--template") {
      options.templatePath = automation::fromUtf8(value), haveTemplate = true;
    } else if (option == "--row") {
      options.row = automation::fromUtf8(value), haveRow = true;
    } else if (option == "--column") {
      options.column = automation::fromUtf8(value), haveColumn = true;
    } else if (option == "--prefix") {
      options.prefix = automation::fromUtf8(value);
    } else if (option == "--names") {
      options.namesFile = value;
    } else if (option == "--pause") {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
        throw UsageError("--pause 需要 0 到 3600 之间的秒数，而不是“" + value + "”");
      }
      options.pause = std::chrono::milliseconds(std::llround(seconds * 1000));
    } else {
      throw UsageError("未知的选项 " + option);
    }
  }
  if (!haveTemplate) throw UsageError("缺少 --template");
  if (!haveRow) throw UsageError("缺少 --row");
  if (!haveColumn) throw UsageError("缺少 --column");
  return options;
}

}  // namespace cli
