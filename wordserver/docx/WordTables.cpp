#include "wordserver/docx/WordTables.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "wordserver/docx/XmlParser.h"

namespace wordserver::docx {

namespace {

constexpr std::string_view kWordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kWordStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr std::string_view kCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr std::string_view kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kOfficeDocumentStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

struct Name {
  std::string_view space;
  std::string_view local;
  bool word() const { return space == kWordMain || space == kWordStrict; }
  bool is(std::string_view name) const { return word() && local == name; }
};

Name split(const char* name) {
  const std::string_view full(name);
  const auto at = full.rfind(kNamespaceSeparator);
  if (at == std::string_view::npos) return {{}, full};
  return {full.substr(0, at), full.substr(at + 1)};
}

// The attribute's value by local name (Word's attributes are in its own namespace).
const char* attribute(const char** attributes, std::string_view local) {
  for (; *attributes; attributes += 2) {
    if (split(attributes[0]).local == local) return attributes[1];
  }
  return nullptr;
}

int number(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && value > 0 && value < 10'000 ? static_cast<int>(value) : 0;
}

// Walks document.xml keeping track of where it is: in the body, in how many tables, and in
// content that Word keeps out of the main text.
class BodyTableWalker final : public XmlHandler {
 public:
  void start(const char* rawName, const char** attributes) override {
    const Name name = split(rawName);
    if (skipped_ > 0 || (name.word() && name.local == "txbxContent") ||
        (name.space == kCompatibility && name.local == "Fallback")) {
      ++skipped_;
      return;
    }
    if (name.is("body")) inBody_ = true;
    if (!inBody_) return;
    if (name.is("trPrChange") || name.is("tcPrChange")) ++formerProperties_;
    if (name.is("tbl")) {
      if (++depth_ == 1) {
        if (tables_.size() == kMaxTables) throw std::runtime_error("the document holds too many tables");
        tables_.emplace_back();
      }
      return;
    }
    if (depth_ != 1 || formerProperties_ > 0) return;
    auto& table = tables_.back();
    if (name.is("tr")) {
      if (rows_ == kMaxRows) throw std::runtime_error("the document's tables hold too many rows");
      ++rows_;
      table.rows.emplace_back();
    } else if (table.rows.empty()) {
      return;
    } else if (name.is("tc")) {
      if (table.rows.back().cells == kMaxCellsInRow) throw std::runtime_error("a table row holds too many cells");
      ++table.rows.back().cells;
    } else if (name.is("gridBefore")) {
      table.rows.back().gridBefore = number(attribute(attributes, "val"));
    } else if (name.is("gridAfter")) {
      table.rows.back().gridAfter = number(attribute(attributes, "val"));
    } else if (name.is("hMerge")) {
      // The old form of a horizontal merge: the cells that continue it are part of the first.
      const char* value = attribute(attributes, "val");
      if ((!value || std::strcmp(value, "restart") != 0) && table.rows.back().cells > 1) --table.rows.back().cells;
    }
  }

  void end(const char* rawName) override {
    if (skipped_ > 0) {
      --skipped_;
      return;
    }
    const Name name = split(rawName);
    if (name.is("body")) inBody_ = false;
    if (!inBody_) return;
    if (name.is("trPrChange") || name.is("tcPrChange")) --formerProperties_;
    if (name.is("tbl")) --depth_;
  }

  std::vector<TableLayout> tables() && { return std::move(tables_); }

 private:
  std::vector<TableLayout> tables_;
  std::size_t rows_ = 0;  // in all tables
  bool inBody_ = false;
  int depth_ = 0;             // tables open around this point
  int skipped_ = 0;           // elements open inside a text box or fallback content
  int formerProperties_ = 0;  // inside the record of properties before a tracked change
};

// The first relationship of the package to its main document.
class MainPartWalker final : public XmlHandler {
 public:
  void start(const char* rawName, const char** attributes) override {
    const Name name = split(rawName);
    if (name.space != kRelationships || name.local != "Relationship" || !part_.empty()) return;
    const char* type = attribute(attributes, "Type");
    const char* target = attribute(attributes, "Target");
    if (type && target && (type == kOfficeDocument || type == kOfficeDocumentStrict)) part_ = target;
  }

  void end(const char*) override {}

  std::string part() && {
    // Targets are relative to the package's root, sometimes written with a leading slash.
    while (!part_.empty() && part_.front() == '/') part_.erase(part_.begin());
    return std::move(part_);
  }

 private:
  std::string part_;
};

}  // namespace

bool TableLayout::hasUnevenRows() const {
  for (const auto& row : rows) {
    if (row.gridBefore > 0 || row.gridAfter > 0) return true;
  }
  return false;
}

struct BodyTableReader::State {
  explicit State(std::size_t pieceSize) : parser(walker, pieceSize) {}
  BodyTableWalker walker;
  XmlParser parser;
};

BodyTableReader::BodyTableReader(std::size_t pieceSize) : state_(std::make_unique<State>(pieceSize)) {}
BodyTableReader::~BodyTableReader() = default;

void BodyTableReader::feed(std::string_view piece) { state_->parser.feed(piece); }

std::vector<TableLayout> BodyTableReader::finish() {
  state_->parser.finish();
  return std::move(state_->walker).tables();
}

std::vector<TableLayout> bodyTables(std::string_view documentXml) {
  BodyTableReader reader;
  reader.feed(documentXml);
  return reader.finish();
}

struct MainPartReader::State {
  explicit State(std::size_t pieceSize) : parser(walker, pieceSize) {}
  MainPartWalker walker;
  XmlParser parser;
};

MainPartReader::MainPartReader(std::size_t pieceSize) : state_(std::make_unique<State>(pieceSize)) {}
MainPartReader::~MainPartReader() = default;

void MainPartReader::feed(std::string_view piece) { state_->parser.feed(piece); }

std::string MainPartReader::finish() {
  state_->parser.finish();
  return std::move(state_->walker).part();
}

std::string mainDocumentPart(std::string_view packageRelationships) {
  MainPartReader reader;
  reader.feed(packageRelationships);
  return reader.finish();
}

}  // namespace wordserver::docx
