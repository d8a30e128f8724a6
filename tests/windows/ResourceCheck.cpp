// The window's resource script as the cross build's windres compiled it into this program: the
// icon, the manifest and the version record that Explorer shows.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads the running program's own resources through the Win32 calls and compares them with fixed
// expectations. resource() gives the raw bytes of the icon and manifest resources, while
// VersionRecord loads the version block from the program's file, found by ownPath(). The icon is
// checked twice, once as Windows loads it and once entry by entry in its directory. Strings are
// compared as UTF-8 through narrow(), so that a mismatch prints readably.
std::wstring ownPath() {
  std::wstring path(MAX_PATH, L'\0');
  // The call returns the number of characters written without the terminator, so this cuts the
  // buffer to the path, or to nothing on failure.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// An icon loaded without LR_SHARED belongs to the caller and has to be destroyed.
struct IconOwner {
  HICON icon;
  ~IconOwner() {
    if (icon) DestroyIcon(icon);
  }
};

// GetIconInfo makes new bitmaps for the caller, which destroying the icon does not free.
struct BitmapOwner {
  HBITMAP bitmap;
  ~BitmapOwner() {
    if (bitmap) DeleteObject(bitmap);
  }
};

// The bytes of one resource of this program; resources need no freeing.
std::string_view resource(const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(nullptr, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

// Owns a copy of the version block. Pointers from value() lead into that copy, so they must not
// outlive the record; if loading fails, the block stays empty and each lookup reports its value as
// missing.
class VersionRecord {
 public:
  VersionRecord() {
    const std::wstring path = ownPath();
    DWORD ignored = 0;
    data_.resize(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (!data_.empty() && !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data())) {
      data_.clear();
    }
  }
  bool empty() const { return data_.empty(); }

  // Null if the path is not there or its data is shorter than T, so the caller never reads past
  // the value.
  template <typename T>
  const T* value(const wchar_t* path) const {
    void* found = nullptr;
    UINT size = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), path, &found, &size) || size < sizeof(T)) return nullptr;
    return static_cast<const T*>(found);
  }

  std::wstring text(const wchar_t* path) const {
    void* found = nullptr;
    UINT size = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), path, &found, &size)) return L"(missing)";
    // For a string, the size is in characters and may include the terminator, which is stripped
    // below so that comparisons match.
    std::wstring s(static_cast<const wchar_t*>(found), size);
    while (!s.empty() && s.back() == L'\0') s.pop_back();
    return s;
  }

 private:
  std::vector<char> data_;
};

std::string narrow(const std::wstring& w) {
  // The first call only measures and the second fills. With the length given explicitly, no
  // terminator is counted.
  std::string out(WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  return out;
}

}  // namespace

TEST(Resources, MainIconHasItsLargeImage) {
  const IconOwner icon{static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 128, 128, 0))};
  ASSERT_NE(icon.icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.icon, &info));
  const BitmapOwner color{info.hbmColor}, mask{info.hbmMask};
  BITMAP bitmap{};
  ASSERT_TRUE(GetObjectW(color.bitmap, sizeof bitmap, &bitmap));
  EXPECT_EQ(bitmap.bmWidth, 128);
  EXPECT_EQ(bitmap.bmHeight, 128);

  // The group names an image made at that size, so nothing is scaled.
  const std::string_view group = resource(L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_FALSE(group.empty());
  // Picks the entry that best fits 128 x 128 and returns its resource id, which leads from the
  // directory to the image itself.
  const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())), TRUE, 128, 128,
                                             LR_DEFAULTCOLOR);
  const std::string_view image = resource(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
  // Twelve bytes reach to the end of biHeight: biSize, biWidth and biHeight take four each.
  ASSERT_GE(image.size(), 12u);
  // A PNG image at 128 px, or a bitmap header giving width 128 and twice the height
  if (image.substr(1, 3) != "PNG") {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
    EXPECT_EQ(header->biWidth, 128);
    // The header's height covers the colour image and the mask stacked on it: 2 x 128.
    EXPECT_EQ(header->biHeight, 256);
  }
}

// The shell's, the caption's and the largest sizes each have an image of their own, 32 bits deep.
TEST(Resources, MainIconHasAnImageForEverySizeWindowsShows) {
  const std::string_view group = resource(L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
#pragma pack(push, 2)
  // Packed to 2 bytes, an entry takes 14 bytes as in the resource; default alignment would pad it
  // to 16 and shift every entry after the first.
  struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
  };
#pragma pack(pop)
  // The six-byte header is three WORDs, with the count last. Six images make 6 + 6 x 14 = 90
  // bytes.
  const auto count = *reinterpret_cast<const WORD*>(group.data() + 4);
  ASSERT_EQ(group.size(), 6u + count * sizeof(GroupEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const GroupEntry*>(group.data() + 6 + i * sizeof(GroupEntry));
    // A byte can't hold 256, so the directory writes it as 0.
    const int size = entry->width == 0 ? 256 : entry->width;
    EXPECT_EQ(entry->width, entry->height);
    EXPECT_EQ(entry->bitCount, 32) << size;
    EXPECT_EQ(resource(MAKEINTRESOURCEW(entry->id), MAKEINTRESOURCEW(3)).size(), entry->bytes) << size;  // RT_ICON
    sizes.push_back(size);
  }
  // The order counts too: entries must run from smallest to largest.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 128, 256}));
}

TEST(Resources, ManifestAsksForCommonControlsAndNoElevation) {
  const std::string_view manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  // The manifest is searched as plain text, so even a change of spacing or attribute order in it
  // fails these checks.
  EXPECT_NE(manifest.find("<?xml"), std::string_view::npos);
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string_view::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string_view::npos);
  // each monitor's own DPI: the window scales its layout itself
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string_view::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string_view::npos);
}

TEST(Resources, VersionRecord) {
  const VersionRecord record;
  ASSERT_FALSE(record.empty());

  const auto* fixed = record.value<VS_FIXEDFILEINFO>(L"\\");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each half packs two numbers into its high and low words: 0x00010000 is 1.0 and the zero below
  // is 0.0, together 1.0.0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);

  struct Translation {
    WORD language, codePage;
  };
  const auto* translation = record.value<Translation>(L"\\VarFileInfo\\Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->language, 0x0804);
  EXPECT_EQ(translation->codePage, 936);

  struct Text {
    const wchar_t* name;
    std::wstring value;
  };
  const Text texts[] = {
      {L"FileVersion", L"1.0.0.0"},
      {L"ProductVersion", L"1.0.0.0"},
      {L"Comments", L"批量打印工具"},
      {L"CompanyName", BATCHPRINT_EXPECTED_COMPANY},
  };
  for (const auto& t : texts) {
    // The block's name is the translation checked above in hex: language 0804, then code page 936,
    // which is 03A8. An absent string reads "(missing)" and so fails with a clear message.
    EXPECT_EQ(narrow(record.text((std::wstring(L"\\StringFileInfo\\080403A8\\") + t.name).c_str())), narrow(t.value))
        << narrow(t.name);
  }
}
