#include "wordserver/docx/EncryptedPackage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace wordserver::docx {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;  // above it: end of chain, free, FAT, DIFAT
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr unsigned char kStream = 2;
constexpr std::u16string_view kEncryptedPackage = u"EncryptedPackage";

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

class CompoundFile {
 public:
  CompoundFile(std::istream& file, std::size_t sectorSize, std::uint64_t fileSize)
      : file_(file), sectorSize_(sectorSize), sectors_(fileSize / sectorSize) {}

  // A regular sector's bytes; empty when it lies outside the file.
  std::vector<unsigned char> sector(std::uint32_t number) {
    if (number >= kLastRegularSector || number + 1ULL > sectors_) return {};
    std::vector<unsigned char> bytes(sectorSize_);
    file_.clear();
    file_.seekg(static_cast<std::streamoff>((number + 1ULL) * sectorSize_));
    if (!file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
  }

  std::size_t sectorSize() const { return sectorSize_; }
  std::uint64_t sectors() const { return sectors_; }

 private:
  std::istream& file_;
  std::size_t sectorSize_;
  std::uint64_t sectors_;
};

}  // namespace

bool isEncryptedPackage(std::istream& file) {
  std::array<unsigned char, 512> header{};
  file.clear();
  file.seekg(0, std::ios::end);
  const auto end = file.tellg();
  file.seekg(0);
  if (end < static_cast<std::streamoff>(header.size()) ||
      !file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()))) {
    return false;
  }
  if (std::memcmp(header.data(), kSignature.data(), kSignature.size()) != 0) return false;
  const unsigned shift = le16(&header[0x1E]);
  if (shift != 9 && shift != 12) return false;
  CompoundFile compound(file, std::size_t{1} << shift, static_cast<std::uint64_t>(end));
  const std::size_t perSector = compound.sectorSize() / 4;

  // Where each sector of the allocation table is: the header's list, then the chain of
  // extension sectors, each ending in the number of the next.
  std::vector<std::uint32_t> fatSectors;
  const std::uint32_t fatCount = le32(&header[0x2C]);
  if (fatCount > compound.sectors()) return false;
  for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatCount; ++i) {
    fatSectors.push_back(le32(&header[0x4C + 4 * i]));
  }
  std::uint32_t difat = le32(&header[0x44]);
  for (std::uint64_t hops = 0; fatSectors.size() < fatCount && difat < kLastRegularSector; ++hops) {
    if (hops > compound.sectors()) return false;  // a loop
    const auto bytes = compound.sector(difat);
    if (bytes.empty()) return false;
    for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i) {
      fatSectors.push_back(le32(&bytes[4 * i]));
    }
    difat = le32(&bytes[4 * (perSector - 1)]);
  }

  const auto next = [&](std::uint32_t sector) -> std::uint32_t {
    const std::size_t index = sector / perSector;
    if (index >= fatSectors.size()) return kLastRegularSector + 1;
    const auto bytes = compound.sector(fatSectors[index]);
    if (bytes.empty()) return kLastRegularSector + 1;
    return le32(&bytes[4 * (sector % perSector)]);
  };

  // The directory: 128-byte entries, each a name of up to 31 UTF-16 units and a type.
  std::uint32_t sector = le32(&header[0x30]);
  for (std::uint64_t hops = 0; sector < kLastRegularSector; ++hops) {
    if (hops > compound.sectors()) return false;
    const auto bytes = compound.sector(sector);
    if (bytes.empty()) return false;
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
      const unsigned char* entry = &bytes[at];
      const std::size_t nameBytes = le16(entry + 0x40);
      if (entry[0x42] != kStream || nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0) continue;
      std::u16string name;
      for (std::size_t i = 0; i + 2 < nameBytes; i += 2) name.push_back(static_cast<char16_t>(le16(entry + i)));
      if (name == kEncryptedPackage) return true;
    }
    sector = next(sector);
  }
  return false;
}

}  // namespace wordserver::docx
