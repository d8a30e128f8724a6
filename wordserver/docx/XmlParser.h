#pragma once
// Expat over one part of a package, fed piece by piece, with the guards that XML from anyone
// needs: a document type declaration is refused (Word's parts never carry one, and without it
// there are no entities to expand), nesting and expat's own memory are bounded. Every refusal
// and every error in the XML is a std::runtime_error with a plain message.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "wordserver/docx/ParserMemory.h"

namespace wordserver::docx {

// Elements as expat reports them, a name in a namespace as "<namespace URI>|<local name>". A
// handler may throw; the parse stops and the exception comes out of feed() or finish().
class XmlHandler {
 public:
  virtual void start(const char* name, const char** attributes) = 0;
  virtual void end(const char* name) = 0;

 protected:
  ~XmlHandler() = default;
};

inline constexpr char kNamespaceSeparator = '|';
inline constexpr int kMaxXmlDepth = 4096;                   // Word's deepest nesting is far below
inline constexpr std::size_t kMaxParserMemory = 64u << 20;  // expat's buffers, names and open elements
// Expat copies what it is given and, until 2.6, scans a token that is still incomplete again with
// every piece: pieces of a megabyte keep that rescanning of a hostile token short, and the buffer
// small for an ordinary document.
inline constexpr std::size_t kXmlPiece = std::size_t{1} << 20;

class XmlParser {
 public:
  // The bytes fed are parsed `pieceSize` at a time.
  explicit XmlParser(XmlHandler& handler, std::size_t pieceSize = kXmlPiece);
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  // The next bytes of the part, of any length; they are parsed a piece at a time, so an error may
  // show only in a later call or in finish().
  void feed(std::string_view piece);
  // The end of the part; throws when the XML is unfinished.
  void finish();

 private:
  void parse(const char* bytes, std::size_t length, bool last);
  void stop(std::exception_ptr reason);
  static void onStart(void* self, const char* name, const char** attributes);
  static void onEnd(void* self, const char* name);
  static void onDoctype(void* self, const char*, const char*, const char*, int);

  XmlHandler& handler_;
  std::size_t pieceSize_;
  ParserMemory memory_{kMaxParserMemory};  // outlives the parser, which frees into it
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_;
  std::string pending_;  // less than a piece, not yet parsed
  int depth_ = 0;
  std::exception_ptr stopped_;  // why a handler or a guard stopped the parse
  std::string failure_;         // once failed, every later call fails the same way
};

}  // namespace wordserver::docx
