#include "wordserver/docx/XmlParser.h"

#include <algorithm>
#include <stdexcept>

namespace wordserver::docx {

namespace {

XML_Parser create(ParserMemory& memory) {
  const ParserMemory::Scope charged(memory);
  const XML_Char separator = kNamespaceSeparator;
  return XML_ParserCreate_MM(nullptr, &ParserMemory::suite(), &separator);
}

void destroy(XML_Parser parser) { XML_ParserFree(parser); }

}  // namespace

XmlParser::XmlParser(XmlHandler& handler, std::size_t pieceSize)
    : handler_(handler),
      pieceSize_(std::clamp<std::size_t>(pieceSize, 1, kXmlPiece * 64)),
      parser_(create(memory_), &destroy) {
  if (!parser_) throw std::runtime_error("no XML parser");
  XML_SetUserData(parser_.get(), this);
  XML_SetElementHandler(parser_.get(), &onStart, &onEnd);
  XML_SetStartDoctypeDeclHandler(parser_.get(), &onDoctype);
}

XmlParser::~XmlParser() = default;

void XmlParser::feed(std::string_view piece) {
  if (!failure_.empty()) throw std::runtime_error(failure_);
  while (pending_.size() + piece.size() >= pieceSize_) {
    if (pending_.empty()) {
      parse(piece.data(), pieceSize_, false);
      piece.remove_prefix(pieceSize_);
    } else {
      const std::size_t taken = pieceSize_ - pending_.size();
      pending_.append(piece.substr(0, taken));
      piece.remove_prefix(taken);
      parse(pending_.data(), pending_.size(), false);
      pending_.clear();
    }
  }
  pending_.append(piece);
}

void XmlParser::finish() {
  parse(pending_.data(), pending_.size(), true);
  pending_.clear();
}

void XmlParser::parse(const char* bytes, std::size_t length, bool last) {
  if (!failure_.empty()) throw std::runtime_error(failure_);
  XML_Status status;
  {
    const ParserMemory::Scope charged(memory_);
    status = XML_Parse(parser_.get(), bytes, static_cast<int>(length), last);
  }
  if (status == XML_STATUS_OK) return;
  if (stopped_) {
    try {
      std::rethrow_exception(stopped_);
    } catch (const std::exception& e) {
      failure_ = e.what();
      throw;
    }
  }
  const XML_Error code = XML_GetErrorCode(parser_.get());
  if (code == XML_ERROR_NO_MEMORY) {
    failure_ = "the XML needs more than " + std::to_string(kMaxParserMemory >> 20) + " MB to read";
  } else {
    failure_ = std::string("the XML is not well formed: ") + XML_ErrorString(code) + " at line " +
               std::to_string(XML_GetCurrentLineNumber(parser_.get()));
  }
  throw std::runtime_error(failure_);
}

void XmlParser::stop(std::exception_ptr reason) {
  // Expat may still report what it had in hand; only the first reason counts.
  if (!stopped_) stopped_ = std::move(reason);
  XML_StopParser(parser_.get(), XML_FALSE);
}

void XmlParser::onStart(void* self, const char* name, const char** attributes) {
  auto& parser = *static_cast<XmlParser*>(self);
  if (parser.stopped_) return;
  try {
    if (++parser.depth_ > kMaxXmlDepth) {
      throw std::runtime_error("the XML nests elements deeper than " + std::to_string(kMaxXmlDepth) + " levels");
    }
    parser.handler_.start(name, attributes);
  } catch (...) {
    parser.stop(std::current_exception());
  }
}

void XmlParser::onEnd(void* self, const char* name) {
  auto& parser = *static_cast<XmlParser*>(self);
  if (parser.stopped_) return;
  try {
    --parser.depth_;
    parser.handler_.end(name);
  } catch (...) {
    parser.stop(std::current_exception());
  }
}

void XmlParser::onDoctype(void* self, const char*, const char*, const char*, int) {
  auto& parser = *static_cast<XmlParser*>(self);
  parser.stop(std::make_exception_ptr(std::runtime_error("the XML declares a document type, which no Word part does")));
}

}  // namespace wordserver::docx
