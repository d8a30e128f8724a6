// The binding against automation objects that Wine itself provides (scrrun, msxml3), created by
// ProgID through the core's createObject: real type-library dispatch on the other side.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/FailureText.h"
#include "tests/windows/support/AutomationFailure.h"
#include "tests/windows/support/ComApartment.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"

using automation::AutomationError;
using automation::Variant;

namespace {

// Copies unit by unit. On Windows wchar_t is a UTF-16 unit, as char16_t is, so Chinese names and
// surrogate pairs pass unchanged.
std::u16string u16(const std::filesystem::path& path) {
  const std::wstring w = path.wstring();
  return std::u16string(w.begin(), w.end());
}

// A folder of this test's own under the system's temporary folder, removed with what it holds.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps test processes running at the same time apart. Two TempFolders alive in
    // one process would share the path, and the first to go would remove it under the other.
    path_ = std::filesystem::temp_directory_path() / ("batchprint-" + std::to_string(GetCurrentProcessId()));
    // A folder left by an earlier process with the same id is no error here: create_directory then
    // returns false and does not throw.
    std::filesystem::create_directory(path_);
  }
  // A copy would make two destructors remove the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw, as a destructor must not. A folder that
    // cannot be removed is left behind without failing the test.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ScriptingObjects : public testing::Test {
 protected:
  // Declared before the two objects, so it is built before they are created and destroyed after
  // they are released.
  wintest::ComApartment apartment;
  Variant dictionary = automation::createObject(u"Scripting.Dictionary");
  Variant files = automation::createObject(u"scripting.filesystemobject");
};

}  // namespace

TEST_F(ScriptingObjects, NamesMatchWithoutRegardToCase) {
  // The keys differ because adding a key twice is an error. A count of 3 shows that each spelling
  // reached the same member.
  dictionary.callDropping(u"Add", {{Variant(u"a"), Variant(1)}});
  dictionary.callDropping(u"ADD", {{Variant(u"b"), Variant(2)}});
  dictionary.callDropping(u"add", {{Variant(u"c"), Variant(3)}});
  EXPECT_EQ(dictionary.get(u"Count").asInt32(), 3);
  EXPECT_EQ(dictionary.get(u"COUNT").asInt32(), 3);
  EXPECT_TRUE(dictionary.call(u"eXISTS", {{Variant(u"b")}}).asBool());
}

TEST_F(ScriptingObjects, ByReferenceArguments) {
  std::int32_t key = 42;
  Variant value(u"答案");
  dictionary.callDropping(u"Add", {{Variant::byRef(key), Variant::byRef(value)}});
  // Found by the plain value 42, so the server read the key through the reference.
  EXPECT_TRUE(dictionary.call(u"Exists", {{Variant(42)}}).asBool());
  EXPECT_TRUE(dictionary.call(u"Exists", {{Variant::byRef(key)}}).asBool());
  // The value went in as the item. It would be found as a key if the two arguments had arrived in
  // reverse order.
  EXPECT_FALSE(dictionary.call(u"Exists", {{Variant::byRef(value)}}).asBool());
  Variant name(u"Path");
  EXPECT_EQ(files.call(u"BuildPath", {{Variant::byRef(name), Variant(u"file")}}).asString(), u"Path\\file");
  // Neither variable was changed through its reference.
  EXPECT_EQ(key, 42);
  EXPECT_EQ(value.asString(), u"答案");
}

TEST_F(ScriptingObjects, NamedArguments) {
  struct Case {
    // Arguments by position come first, then those by name.
    automation::Arguments args;
    std::u16string path;
  };
  // In the last case the folder takes the first parameter by position and only Name is named, so
  // "C:\a" and "名单.txt" give "C:\a\名单.txt".
  const Case cases[] = {
      {{{}, {{u"Path", Variant(u"C:\\a")}, {u"Name", Variant(u"b")}}}, u"C:\\a\\b"},
      {{{}, {{u"name", Variant(u"b")}, {u"PATH", Variant(u"C:\\a")}}}, u"C:\\a\\b"},
      {{{Variant(u"C:\\a")}, {{u"Name", Variant(u"名单.txt")}}}, u"C:\\a\\名单.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(files.call(u"BuildPath", c.args).asString(), c.path);

  // Each value goes to the parameter of its name, whatever the order.
  dictionary.callDropping(u"Add", {{}, {{u"Item", Variant(u"值")}, {u"Key", Variant(u"k")}}});
  // Item was written first above. Matching by order instead of name would make "值" the key and
  // turn both answers round.
  EXPECT_TRUE(dictionary.call(u"Exists", {{Variant(u"k")}}).asBool());
  EXPECT_FALSE(dictionary.call(u"Exists", {{Variant(u"值")}}).asBool());
}

TEST_F(ScriptingObjects, OmittedArgumentsTakeTheServersDefaults) {
  // Declared before the streams, so it is destroyed after them.
  const TempFolder folder;
  const std::u16string path = u16(folder.path() / L"名单.txt");
  // Overwrite and Unicode left to the server
  const Variant out = files.call(u"CreateTextFile", {{Variant(path), Variant::omitted(), Variant::omitted()}});
  out.callDropping(u"Write", {{Variant(u"Zhang San")}});
  // Closed explicitly so that the text is written out and the file free before it is opened for
  // reading below.
  out.callDropping(u"Close");
  EXPECT_TRUE(files.call(u"FileExists", {{Variant(path)}}).asBool());
  // For reading, as ASCII, unless told
  const Variant in =
      files.call(u"OpenTextFile", {{Variant(path), Variant::omitted(), Variant::omitted(), Variant::omitted()}});
  // The text is plain ASCII, so it reads back the same under the server's default encoding.
  EXPECT_EQ(in.call(u"ReadAll").asString(), u"Zhang San");
  in.callDropping(u"Close");
}

TEST_F(ScriptingObjects, PutsReachTheServer) {
  // Text comparison makes keys match without regard to case.
  dictionary.put(u"CompareMode", Variant(1));
  EXPECT_EQ(dictionary.get(u"CompareMode").asInt32(), 1);
  // Added after the mode is set: the server refuses a new mode once the dictionary has entries, as
  // ServerExceptionsReachTheCaller shows.
  dictionary.callDropping(u"Add", {{Variant(u"Key"), Variant(1)}});
  // Shows that the mode took effect, where reading the property back shows only that it was
  // stored.
  EXPECT_TRUE(dictionary.call(u"Exists", {{Variant(u"KEY")}}).asBool());

  // An object is put by reference.
  const Variant document = automation::createObject(u"MSXML2.DOMDocument");
  document.put(u"documentElement", document.call(u"createElement", {{Variant(u"root")}}));
  EXPECT_EQ(document.get(u"documentElement").get(u"nodeName").asString(), u"root");
}

TEST_F(ScriptingObjects, UnknownMembersAreNamed) {
  // The code is DISP_E_UNKNOWNNAME.
  EXPECT_EQ(wintest::automationFailure([&] { dictionary.get(u"Foo"); }),
            (wintest::TextAndCode{u"Method 'Foo' not supported by automation object", 0x80020006u}));
  // BuildPath itself exists and only the argument's name is unknown, yet the message names the
  // method.
  EXPECT_EQ(testsupport::failureText([&] {
              files.call(u"BuildPath", {{}, {{u"Nope", Variant(1)}}});
            }),
            u"Method 'BuildPath' not supported by automation object");
}

TEST_F(ScriptingObjects, ServerExceptionsReachTheCaller) {
  // This one entry sets up two of the cases: it makes the second "a" a duplicate and the
  // dictionary no longer empty.
  dictionary.callDropping(u"Add", {{Variant(u"a"), Variant(1)}});
  struct Case {
    const char* name;
    // Kept as a function so that the error is raised inside automationFailure in the loop, not
    // while the table is built.
    std::function<void()> request;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"key already there",
       [&] {
         dictionary.callDropping(u"Add", {{Variant(u"a"), Variant(2)}});
       },
       0x800A01C9},
      {"compare mode of a filled dictionary", [&] { dictionary.put(u"CompareMode", Variant(1)); }, 0x800A0005},
      {"missing folder", [&] { files.call(u"GetFolder", {{Variant(u"C:\\没有\\这个")}}); }, 0x800A004C},
  };
  for (const auto& c : cases) {
    const auto [text, code] = wintest::automationFailure(c.request);
    EXPECT_EQ(code, c.code) << c.name;
    // Wine's servers describe nothing, so the text is the status's.
    EXPECT_EQ(text, AutomationError::failedStatus(c.code).text()) << c.name;
  }
}

TEST(ComCreation, UnknownProgIdIsNamed) {
  const wintest::ComApartment apartment;
  const auto [text, code] = wintest::automationFailure([] { automation::createObject(u"BatchPrint.NoSuchServer"); });
  const std::u16string tail = u", ProgID: \"BatchPrint.NoSuchServer\"";
  // Guards the subtraction below, which would wrap round for a text shorter than the tail.
  // Strictly greater, because some description has to stand before the tail.
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(code, 0x800401F3u);
}
