#include "app/cli/Program.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/cli/CsvNames.h"
#include "app/cli/NamesText.h"
#include "app/cli/PagePicture.h"
#include "base/Failure.h"
#include "base/Utf.h"
#include "batch/NameLines.h"
#include "batch/PdfFiles.h"
#include "batch/TextRules.h"
#include "files/FileErrorText.h"

namespace cli {

namespace {

// The file's own name: bytes as given on Linux, its wide name on Windows.
std::filesystem::path pathOf(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string fileBytes(const std::string& file) {
  const std::u16string cannotRead = u"无法读取姓名名单“" + base::fromUtf8(file) + u"”：";
  const std::filesystem::path path = pathOf(file);
  std::error_code ignored;
  // Pipes and devices (a shell's <(…)) are fine; a folder opens on Linux and fails only when read.
  if (std::filesystem::is_directory(path, ignored)) throw base::Failure(cannotRead + u"这是文件夹，不是文件");
  errno = 0;
  std::ifstream named(path, std::ios::binary);
  if (!named) throw base::Failure(cannotRead + files::fileErrorText(errno));
  try {
    return {std::istreambuf_iterator<char>(named), {}};
  } catch (const std::ios_base::failure&) {
    throw base::Failure(cannotRead + u"读取时出错");
  }
}

// The whole file or nothing: written beside its place first, then moved there.
void writeFileWhole(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  const std::u16string cannotWrite = u"无法保存预览图片“" + base::fromUtf8(file) + u"”：";
  const std::filesystem::path path = pathOf(file);
  std::filesystem::path part = path;
  part += ".part";
  errno = 0;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw base::Failure(cannotWrite + files::fileErrorText(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw base::Failure(cannotWrite + u"写入时出错");
    }
  }
  std::error_code moved;
  std::filesystem::rename(part, path, moved);
  if (moved) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    throw base::Failure(cannotWrite + base::fromUtf8(moved.message()));
  }
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& args, Output& out, Output& err) {
  try {
    CliOptions options = parseCliOptions(args);
    CommandLine command;
    switch (options.action) {
      case CliOptions::Action::showUsage: out.write(base::fromUtf8(kUsage)); break;
      case CliOptions::Action::showVersion: out.write(base::fromUtf8(kVersion)); break;
      case CliOptions::Action::print:
      case CliOptions::Action::listCells:
      case CliOptions::Action::preview: command.options = std::move(options); break;
    }
    return command;
  } catch (const UsageError& e) {
    err.write(base::fromUtf8(std::string(e.what()) + "\n\n" + kUsage));
  } catch (const batch::ConversionError& e) {
    err.write(batch::withFullStop(e.text()) + u"\n");
  }
  CommandLine badUsage;
  badUsage.exitCode = kBadUsage;
  return badUsage;
}

std::u16string readNames(const std::string& file, const std::function<std::string()>& standardInput) {
  const bool isStandardInput = file == "-";
  const std::string bytes = isStandardInput ? standardInput() : fileBytes(file);
  try {
    // A header row stays in the list: the run takes the columns' names from it and prints no copy of it.
    return !isStandardInput && isCsvFile(file) ? namesFromCsvFile(bytes, false) : decodeNamesText(bytes);
  } catch (const NotText& notText) {
    const std::u16string shown = isStandardInput ? u"标准输入" : base::fromUtf8(file);
    // A workbook as Excel or WPS saves it: a zip (.xlsx, .et) or an OLE file (.xls).
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
      throw base::Failure(u"姓名名单“" + shown +
                          u"”是 Excel 或 WPS 表格文件，不能直接读取：请在表格中“另存为”CSV（逗号分隔）的 .csv "
                          u"文件后再用它，或把几列复制粘贴为名单");
    }
    throw base::Failure(u"姓名名单“" + shown + u"”不是文本文件（" + notText.text() + u"）");
  } catch (const NotCsv& notCsv) {
    throw base::Failure(u"无法读取姓名名单“" + base::fromUtf8(file) + u"”：" + notCsv.text());
  }
}

std::filesystem::path photoFolderOf(const CliOptions& options) {
  if (!options.photoFolder.empty()) return pathOf(options.photoFolder);
  // The list names its photos as seen from where it lies; from standard input, from here.
  if (options.namesFile == "-") return std::filesystem::current_path();
  return std::filesystem::absolute(pathOf(options.namesFile)).parent_path();
}

batch::RunOutcome runFromCommandLine(batch::RunHost& host, const CliOptions& options, Output& out,
                                     batch::RunOutcome& soFar) {
  soFar.goOnFrom = options.firstName;
  if (options.firstName > 1) {
    const int names = batch::NameLines(host, !options.furtherFields.empty(), options.header).nameCount();
    if (options.firstName > names) {
      soFar.goOnFrom = 0;
      throw base::Failure(u"名单上只有 " + base::fromUtf8(std::to_string(names)) + u" 个姓名，没有第 " +
                          base::fromUtf8(std::to_string(options.firstName)) + u" 个（--from）");
    }
  }
  std::optional<batch::PdfFileCopies> pdf;
  if (!options.pdfFolder.empty()) {
    batch::preparePdfFolder(pathOf(options.pdfFolder));
    pdf.emplace(pathOf(options.pdfFolder));
  }
  const batch::RunSettings settings{.pause = options.pause,
                                    .output = pdf ? &*pdf : nullptr,
                                    .firstName = options.firstName,
                                    .furtherFields = options.furtherFields,
                                    .headerRow = options.header,
                                    .photoFolder = photoFolderOf(options)};
  batch::RunOutcome outcome;
  try {
    outcome = batch::runBatchPrint(host, settings, &soFar);
  } catch (const batch::ConversionError&) {
    // Left out, the row and the column read empty: the template has nowhere else to put the name.
    if (!options.row.empty() || !options.column.empty()) throw;
    throw base::Failure(u"模板中没有姓名的占位符（如 {{1}} 或 {{姓名}}）：请用 --row 和 --column 指定姓名所在的单元格，"
                        u"或在模板中写上占位符");
  }
  if (pdf) {
    out.write(u"已在“" + base::fromUtf8(options.pdfFolder) + u"”中保存了 " +
              base::fromUtf8(std::to_string(pdf->written().size())) + u" 个 PDF 文件\n");
  }
  return outcome;
}

int exitCodeOf(const std::function<batch::RunOutcome(batch::RunOutcome& soFar)>& run, Output& err) {
  batch::RunOutcome outcome;
  const auto goOn = [&] {
    if (outcome.goOnFrom <= 1) return;  // from the top is where a run starts anyway
    const std::string from = std::to_string(outcome.goOnFrom);
    err.write(base::fromUtf8("从第 " + from + " 个姓名继续：--from " + from + "\n"));
  };
  try {
    outcome = run(outcome);
  } catch (...) {
    err.write(batch::withFullStop(base::describeCurrentException()) + u"\n");
    goOn();
    return kFailed;
  }
  if (outcome.stopped) {
    err.write(u"已中断：其余姓名没有打印。\n");
    goOn();
    return kStopped;
  }
  return kDone;
}

int previewExitCodeOf(const std::function<batch::PreviewOutcome()>& look, const std::string& file, Output& out,
                      Output& err) {
  std::u16string problem;
  try {
    const batch::PreviewOutcome outcome = look();
    if (outcome.stopped) {
      err.write(outcome.wordLeftAsIs ? u"已中断：Word 没有响应，已保持原样。\n" : u"已中断：没有保存预览。\n");
      return kStopped;
    }
    const batch::PagePreview& preview = *outcome.preview;
    writeFileWhole(file, pngOfPagePicture(preview.picture));
    // A further cell the template lacks leaves the name filled, but the copy is not the run's;
    // neither is one whose cells Word holds otherwise than written, at which the run would stop.
    if (!preview.misfills.empty() || !preview.placeholderMisfills.empty()) {
      std::vector<std::u16string> misfills;
      for (const auto& misfill : preview.misfills) misfills.push_back(batch::misfillText(misfill, preview.application));
      for (const auto& misfill : preview.placeholderMisfills) {
        misfills.push_back(batch::misfillText(misfill, preview.application));
      }
      problem = u"预览已保存为“" + base::fromUtf8(file) + u"”，但第一份没有按写入的内容填好：";
      for (std::size_t i = 0; i < misfills.size(); ++i) problem += (i ? u"；" : u"") + misfills[i];
      problem += preview.placeholderMisfills.empty() ? u"。打印时会停在这一份：请检查模板中的这些单元格和名单的第一行"
                                                     : u"。打印时会停在这一份：请检查模板中的这些单元格、占位符和名单的第一行";
    } else if ((preview.filled || !preview.placeholders.empty()) && preview.problem.empty()) {
      const auto filled = [](const batch::CellText& cell) {
        return u"第 " + base::fromUtf8(std::to_string(cell.row)) + u" 行第 " +
               base::fromUtf8(std::to_string(cell.column)) + (cell.picture.empty() ? u" 列填写了“" : u" 列放入了照片“") +
               batch::visibleText(cell.text) + u"”";
      };
      std::vector<std::u16string> parts;
      if (preview.filled) parts.push_back(filled(*preview.filled));
      for (const batch::CellText& cell : preview.further) parts.push_back(filled(cell));
      for (const auto& placeholder : preview.placeholders) {
        parts.push_back(batch::placeholderFilledText(placeholder.use, placeholder.value));
      }
      std::u16string said = u"第一份的预览已保存为“" + base::fromUtf8(file) + u"”：";
      for (std::size_t i = 0; i < parts.size(); ++i) said += (i ? u"，" : u"") + parts[i];
      out.write(said + u"\n");
      return kDone;
    } else {
      problem = u"预览已保存为“" + base::fromUtf8(file) + u"”，但没有填写：" + preview.problem;
    }
  } catch (...) {
    problem = base::describeCurrentException();
  }
  err.write(batch::withFullStop(problem) + u"\n");
  return kFailed;
}

int cellListExitCodeOf(const std::function<batch::CellListOutcome()>& list, Output& out, Output& err) {
  batch::CellListOutcome outcome;
  try {
    outcome = list();
  } catch (...) {
    err.write(batch::withFullStop(base::describeCurrentException()) + u"\n");
    return kFailed;
  }
  if (outcome.stopped) {
    err.write(outcome.wordLeftAsIs ? u"已中断：Word 没有响应，已保持原样。\n" : u"已中断：没有读完表格。\n");
    return kStopped;
  }
  out.write((outcome.hasTable ? batch::cellListText(outcome.cells) : std::u16string(u"模板中没有表格\n")) +
            batch::placeholderListText(outcome.placeholders));
  return kDone;
}

}  // namespace cli
