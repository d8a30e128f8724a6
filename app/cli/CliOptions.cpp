#include "app/cli/CliOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/cli/CsvNames.h"
#include "base/Utf.h"
#include "batch/TextRules.h"

namespace cli {

const char* const kUsage =
    "用法：batchprint-cli --template 模板 [--row 行 --column 列] [--prefix 前缀] [--names 文件] [--pause 秒]\n"
    "                     [--header] [--cell 行,列 ...] [--pictures 文件夹] [--pdf 文件夹] [--from N]\n"
    "      batchprint-cli --template 模板 --cells\n"
    "      batchprint-cli --template 模板 [--row 行 --column 列] [--prefix 前缀] [--names 文件] --preview 图片.png\n"
    "  为名单上的每个姓名，把“前缀+姓名”写入模板第一个表格的指定单元格并打印一份。\n"
    "  模板中任何位置（正文、表格、文本框、页眉页脚）的占位符也会填写：{{1}} 是每行的第 1 列（姓名），\n"
    "  {{2}} 是第 2 列，有列名时 {{奖项}} 是名为“奖项”的列；省略 --row 和 --column 时姓名只写入占位符\n"
    "  --names  每行一个姓名的文本文件（UTF-8、带 BOM 的 UTF-16，或 GBK/GB18030）；省略或为 - 时从标准输入读取；\n"
    "           也可以是从 Excel 或 WPS 表格另存为 CSV（逗号分隔）的 .csv 文件，各列如同从表格复制粘贴\n"
    "  --header  CSV 文件的第一行是列名，不打印它；占位符可以用这些列名\n"
    "  --pause  每打印一个姓名后的等待时间，默认 5 秒；用 --pdf 保存为文件时默认不等待\n"
    "  --cell 行,列  名单每行用 Tab 分隔的第 2、3…列依次写入这些单元格（不加前缀），可多次给出；\n"
    "           从 Excel 或 WPS 表格复制的多列名单就是这样分隔的；\n"
    "           某列写的是图片文件名（.jpg、.jpeg、.png、.bmp、.gif）时，把这张照片放进它的单元格，\n"
    "           按单元格大小缩放、居中；所有照片在打印第一份之前检查，有无法使用的就一份也不打印\n"
    "  --pictures 文件夹  照片文件名不是完整路径时所在的文件夹，默认是名单文件所在的文件夹\n"
    "  --pdf 文件夹  不打印，每份保存为文件夹中的一个 PDF 文件，以序号和姓名命名（0001-张三.pdf）；\n"
    "           文件夹不存在时会新建，已有的文件不会被覆盖\n"
    "  --from N  从名单上第 N 个姓名开始，序号也从 N 开始：中断或出错后从提示的位置继续\n"
    "  --cells  不打印，列出模板第一个表格的单元格：Word 的行号、列号和其中的文字；\n"
    "           以及模板中的占位符：在哪里（正文、表格、文本框、页眉…）、各有几处\n"
    "  --preview 图片.png  不打印，把第一份（名单上第一个姓名）所在的一页保存为 PNG 图片\n"
    "  选项的值也可以用等号连写，如 --row=2。-h 或 --help 显示本说明，--version 显示版本。\n"
#ifdef _WIN32
    "  由 Word 在其当前打印机上打印。\n";
#else
    "  打印机由环境变量 BATCHPRINT_PRINTER 指定：CUPS 队列名，或 pdf:文件夹\n";
#endif

const char* const kVersion = "batchprint-cli " BATCHPRINT_VERSION "\n";

namespace {

batch::FieldCell fieldCellOf(const std::string& value) {
  const std::u16string text = base::fromUtf8(value);
  std::size_t comma = text.find(u',');
  if (comma == std::u16string::npos) comma = text.find(u'，');  // a full-width comma, as an IME types it
  if (comma == std::u16string::npos) throw UsageError("--cell 需要“行,列”，如 --cell 3,2，而不是“" + value + "”");
  // As the boxes read them: the column first.
  const std::int32_t column = batch::toInteger(text.substr(comma + 1));
  const std::int32_t row = batch::toInteger(text.substr(0, comma));
  return {.row = row, .column = column};
}

int firstNameOf(const std::string& value) {
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end || errno == ERANGE || number < 1 || number > 1000000000) {
    throw UsageError("--from 需要从 1 开始的姓名序号，而不是“" + value + "”");
  }
  return static_cast<int>(number);
}

std::chrono::milliseconds pauseOf(const std::string& value) {
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  if (value.empty() || *end || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
    throw UsageError("--pause 需要 0 到 3600 之间的秒数，而不是“" + value + "”");
  }
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace

CliOptions parseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool haveTemplate = false, haveRow = false, haveColumn = false, havePause = false;
  for (std::size_t i = 0; i < args.size();) {
    const auto [name, value] = nextOption(args, i, {"--help", "-h", "--version", "--cells", "--header"});
    if (name == "--help" || name == "-h" || name == "--version") {
      options.action = name == "--version" ? CliOptions::Action::showVersion : CliOptions::Action::showUsage;
      return options;
    } else if (name == "--cells" || name == "--preview") {
      const auto action = name == "--cells" ? CliOptions::Action::listCells : CliOptions::Action::preview;
      if (options.action != CliOptions::Action::print && options.action != action) {
        throw UsageError("--cells 和 --preview 只能选一个");
      }
      options.action = action;
      if (name == "--preview") {
        if (value.empty()) throw UsageError("--preview 需要图片文件的名称");
        options.previewFile = value;
      }
    } else if (name == "--template") {
      options.templatePath = base::fromUtf8(value), haveTemplate = true;
    } else if (name == "--row") {
      options.row = base::fromUtf8(value), haveRow = true;
    } else if (name == "--column") {
      options.column = base::fromUtf8(value), haveColumn = true;
    } else if (name == "--prefix") {
      options.prefix = base::fromUtf8(value);
    } else if (name == "--names") {
      options.namesFile = value;
    } else if (name == "--header") {
      options.header = true;
    } else if (name == "--pause") {
      options.pause = pauseOf(value), havePause = true;
    } else if (name == "--cell") {
      options.furtherFields.push_back(fieldCellOf(value));
    } else if (name == "--pdf") {
      if (value.empty()) throw UsageError("--pdf 需要文件夹的名称");
      options.pdfFolder = value;
    } else if (name == "--pictures") {
      if (value.empty()) throw UsageError("--pictures 需要文件夹的名称");
      options.photoFolder = value;
    } else if (name == "--from") {
      options.firstName = firstNameOf(value);
    } else {
      throw UsageError("未知的选项 " + name);
    }
  }
  if (!haveTemplate) throw UsageError("缺少 --template");
  // The pause paces a printer: PDF files are written one after another unless a pause is asked for.
  if (!havePause && !options.pdfFolder.empty()) options.pause = std::chrono::milliseconds::zero();
  if (options.action != CliOptions::Action::print && (!options.pdfFolder.empty() || options.firstName != 1)) {
    throw UsageError("--pdf 和 --from 只用于打印，不能与 --cells 或 --preview 同用");
  }
  if (options.action == CliOptions::Action::listCells && !options.furtherFields.empty()) {
    throw UsageError("--cell 不能与 --cells 同用");
  }
  if (options.header && !isCsvFile(options.namesFile)) throw UsageError("--header 只用于 .csv 名单");
  if (options.action == CliOptions::Action::listCells) return options;
  // Without both, the name goes only where the template's placeholders for it are.
  if (!haveRow && !haveColumn) return options;
  if (!haveRow) throw UsageError("缺少 --row");
  if (!haveColumn) throw UsageError("缺少 --column");
  // As the run reads them, the column first: a bad box is told before the office starts, and
  // also when the list holds no name.
  batch::toInteger(options.column);
  batch::toInteger(options.row);
  return options;
}

}  // namespace cli
