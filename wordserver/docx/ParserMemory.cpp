#include "wordserver/docx/ParserMemory.h"

#include <cstdlib>

namespace wordserver::docx {

namespace {

thread_local ParserMemory* current = nullptr;

// Written before every block handed to expat; its size keeps the block's payload aligned.
struct alignas(std::max_align_t) Header {
  ParserMemory* budget;
  std::size_t size;
};

}  // namespace

struct ParserAllocation {
  static bool fits(const ParserMemory& budget, std::size_t freed, std::size_t wanted) {
    return wanted <= budget.limit_ - (budget.used_ - freed);
  }

  static void* allocate(std::size_t size) {
    ParserMemory* budget = current;
    if (!budget || !fits(*budget, 0, size)) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    *header = {budget, size};
    budget->used_ += size;
    return header + 1;
  }

  static void* reallocate(void* block, std::size_t size) {
    if (!block) return allocate(size);
    Header* header = static_cast<Header*>(block) - 1;
    ParserMemory* budget = header->budget;
    const std::size_t old = header->size;
    if (!fits(*budget, old, size)) return nullptr;
    auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + size));
    if (!moved) return nullptr;
    moved->size = size;
    budget->used_ = budget->used_ - old + size;
    return moved + 1;
  }

  static void release(void* block) {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    header->budget->used_ -= header->size;
    std::free(header);
  }
};

ParserMemory::Scope::Scope(ParserMemory& memory) : previous_(current) { current = &memory; }

ParserMemory::Scope::~Scope() { current = previous_; }

const XML_Memory_Handling_Suite& ParserMemory::suite() {
  static const XML_Memory_Handling_Suite functions{&ParserAllocation::allocate, &ParserAllocation::reallocate,
                                                   &ParserAllocation::release};
  return functions;
}

}  // namespace wordserver::docx
