#pragma once
// A budget for what expat allocates during one parse. Whatever a document holds (a token of
// hundreds of megabytes, a flood of distinct names, deep nesting), the parser's allocations stop
// at the budget, and expat fails the parse with XML_ERROR_NO_MEMORY instead of taking more.

#include <expat.h>

#include <cstddef>

namespace wordserver::docx {

class ParserMemory {
 public:
  explicit ParserMemory(std::size_t limit) : limit_(limit) {}
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;

  // Expat's allocation functions take no context, so new blocks are charged to the budget of the
  // scope open on this thread; a block remembers its budget for its reallocation and release.
  class Scope {
   public:
    explicit Scope(ParserMemory& memory);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ParserMemory* previous_;
  };

  static const XML_Memory_Handling_Suite& suite();
  std::size_t limit() const { return limit_; }
  std::size_t used() const { return used_; }

 private:
  friend struct ParserAllocation;
  std::size_t limit_;
  std::size_t used_ = 0;
};

}  // namespace wordserver::docx
