#include "app/windows/EmfHeader.h"

#include <cstring>

namespace app::emf {

namespace {

constexpr std::uint32_t kHeaderType = 1;          // EMR_HEADER
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"

}  // namespace

std::int32_t fieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

bool isEmf(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= kHeaderSize && static_cast<std::uint32_t>(fieldAt(bytes, kTypeAt)) == kHeaderType &&
         static_cast<std::uint32_t>(fieldAt(bytes, kSignatureAt)) == kSignature;
}

}  // namespace app::emf
