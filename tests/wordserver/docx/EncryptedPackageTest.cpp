// Password-protected Word documents of the XML formats, told from the compound file's directory.

#include "wordserver/docx/EncryptedPackage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

using wordserver::docx::isEncryptedPackage;

namespace {

const std::filesystem::path kFixtures = BATCHPRINT_SOURCE_DIR "/tests/fixtures";

std::string bytesOf(const std::string& fixture) {
  std::ifstream file(kFixtures / fixture, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

bool encrypted(const std::string& bytes) {
  std::istringstream stream(bytes);
  return isEncryptedPackage(stream);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

TEST(EncryptedPackage, ToldFromTheFilesOwnDirectory) {
  struct Case {
    const char* fixture;
    bool encrypted;
  };
  const Case cases[] = {
      {"password.docx", true}, {"encrypted-unknown.docx", true},  // an encryption the office cannot read
      {"password.doc", false},                                    // Word 97 keeps its own kind of encryption
      {"table.doc", false},                                       // a compound file too, with no package
      {"table.docx", false},   {"not-a-document.docx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(encrypted(bytesOf(c.fixture)), c.encrypted) << c.fixture;
}

TEST(EncryptedPackage, DamagedCompoundFilesAreNoneAndEndTheRead) {
  const std::string good = bytesOf("password.docx");
  ASSERT_TRUE(encrypted(good));
  EXPECT_FALSE(encrypted(""));
  EXPECT_FALSE(encrypted(good.substr(0, 511)));  // no whole header
  EXPECT_FALSE(encrypted(good.substr(0, 600)));  // the directory is cut off

  // The directory's chain in the allocation table points back at itself.
  std::string loop = good;
  const auto le32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(loop[at + i]);
    return value;
  };
  const std::uint32_t directory = le32(0x30);
  const std::uint32_t firstFat = le32(0x4C);
  put32(loop, (firstFat + 1) * 512 + 4 * directory, directory);
  // The one directory sector still holds the entry: found on the first pass, the loop never bites.
  EXPECT_TRUE(encrypted(loop));
  // With the entry's name gone the walk must end anyway.
  const auto at = loop.find(std::string("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e", 31));
  ASSERT_NE(at, std::string::npos);
  loop[at] = 'X';
  EXPECT_FALSE(encrypted(loop));

  // A sector size no compound file has, and more allocation sectors than the file could hold.
  std::string shift = good;
  shift[0x1E] = 30;
  EXPECT_FALSE(encrypted(shift));
  std::string fatCount = good;
  put32(fatCount, 0x2C, 0xFFFFFFF0);
  EXPECT_FALSE(encrypted(fatCount));
}
