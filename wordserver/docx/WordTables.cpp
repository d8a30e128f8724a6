#include "docx/WordTables.h"

#include <expat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace wordserver::docx {

namespace {

// Expat reports a name in a namespace as "<namespace URI>|<local name>".
constexpr char kSeparator = '|';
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
  const auto at = full.rfind(kSeparator);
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

// Runs expat over the text with the given element handlers.
void parse(std::string_view xml, const std::function<void(const char*, const char**)>& start,
           const std::function<void(const char*)>& end) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreateNS(nullptr, kSeparator),
                                                                            &XML_ParserFree);
  if (!parser) throw std::runtime_error("no XML parser");
  struct Handlers {
    const std::function<void(const char*, const char**)>& start;
    const std::function<void(const char*)>& end;
  } handlers{start, end};
  XML_SetUserData(parser.get(), &handlers);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const char* name, const char** attributes) {
        static_cast<Handlers*>(data)->start(name, attributes);
      },
      [](void* data, const char* name) { static_cast<Handlers*>(data)->end(name); });
  // Large parts are fed in pieces: expat takes an int length.
  constexpr std::size_t kPiece = 1 << 24;
  do {
    const std::size_t length = std::min(xml.size(), kPiece);
    const bool last = length == xml.size();
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(length), last) != XML_STATUS_OK) {
      throw std::runtime_error(XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
    xml.remove_prefix(length);
  } while (!xml.empty());
}

// Walks document.xml keeping track of where it is: in the body, in how many tables, and in
// content that Word keeps out of the main text.
class BodyTableReader {
 public:
  void start(const char* rawName, const char** attributes) {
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
      if (++depth_ == 1) tables_.emplace_back();
      return;
    }
    if (depth_ != 1 || formerProperties_ > 0) return;
    auto& table = tables_.back();
    if (name.is("tr")) {
      table.rows.emplace_back();
    } else if (table.rows.empty()) {
      return;
    } else if (name.is("tc")) {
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

  void end(const char* rawName) {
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
  bool inBody_ = false;
  int depth_ = 0;             // tables open around this point
  int skipped_ = 0;           // elements open inside a text box or fallback content
  int formerProperties_ = 0;  // inside the record of properties before a tracked change
};

}  // namespace

bool TableLayout::hasUnevenRows() const {
  for (const auto& row : rows) {
    if (row.gridBefore > 0 || row.gridAfter > 0) return true;
  }
  return false;
}

std::vector<TableLayout> bodyTables(std::string_view documentXml) {
  BodyTableReader reader;
  parse(
      documentXml, [&](const char* name, const char** attributes) { reader.start(name, attributes); },
      [&](const char* name) { reader.end(name); });
  return std::move(reader).tables();
}

std::string mainDocumentPart(std::string_view packageRelationships) {
  std::string part;
  parse(
      packageRelationships,
      [&](const char* rawName, const char** attributes) {
        const Name name = split(rawName);
        if (name.space != kRelationships || name.local != "Relationship" || !part.empty()) return;
        const char* type = attribute(attributes, "Type");
        const char* target = attribute(attributes, "Target");
        if (type && target && (type == kOfficeDocument || type == kOfficeDocumentStrict)) part = target;
      },
      [](const char*) {});
  // Targets are relative to the package's root, sometimes written with a leading slash.
  while (!part.empty() && part.front() == '/') part.erase(part.begin());
  return part;
}

}  // namespace wordserver::docx
