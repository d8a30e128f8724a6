#pragma once
// A copy's file named after its person: "0001-张三.pdf". The name part is cleaned so that it
// can stand on Windows and Linux alike, and the whole name fits every file system's limit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// The digits copy numbers are padded to: as many as the last number needs, and at least 4.
int copyNumberWidth(std::int64_t lastNumber);

// A name's own limit: NTFS counts a name in UTF-16 units, ext4 and most others in bytes.
constexpr std::size_t kNameLimit = 255;
// Windows' limit for a whole path (MAX_PATH less its terminating zero), past which Explorer and
// most programs cannot open a file, and Word's for a file it saves; both in UTF-16 units.
constexpr std::size_t kWindowsPathLimit = 259;
constexpr std::size_t kWordPathLimit = 255;

// "0001-张三": the number padded to width, a dash, and the name cleaned: \ / : * ? " < > | and
// control characters become "_"; invisible characters (the format characters but the joiners
// U+200C and U+200D, the other default-ignorable ones but the variation selectors, and U+2028 and
// U+2029) go; leading and trailing spaces and trailing dots go; a device name of Windows (CON,
// PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, with or without an extension) gets a "_". The number alone
// when nothing of the name is left.
std::u16string copyStem(std::int64_t number, int width, const std::u16string& name);

// The stem with the extension (".pdf"), and from the second attempt on with " (2)", " (3)"...
// before it; the stem is cut at a character boundary (never inside a surrogate pair) so that the
// whole name fits 255 bytes of UTF-8 and room UTF-16 units (255 at most), the number, suffix and
// extension kept, even where they alone are more than room.
std::u16string copyFileName(const std::u16string& stem, int attempt, const std::u16string& extension,
                            std::size_t room = kNameLimit);

// The UTF-16 units left for a name in the folder at the absolute path folder when the whole path
// may have limit of them, the separator counted; 0 when none are.
std::size_t nameRoomIn(std::u16string_view folder, std::size_t limit);

// On Windows nameRoomIn(the folder's absolute path, limit); elsewhere paths are not limited so,
// and a name has kNameLimit.
std::size_t nameRoom(const std::filesystem::path& folder, std::size_t limit);

// Gives a finished file in the folder the first free name of copyFileName(stem, 1, 2, ...),
// never replacing a file there, even one made meanwhile by another program; returns the path it
// has now. On Windows the name is cut so that the whole path fits kWindowsPathLimit. The finished
// file must be in the same folder. Throws std::filesystem::filesystem_error.
std::filesystem::path publishCopy(const std::filesystem::path& finished, const std::u16string& stem,
                                  const std::u16string& extension);

// The one step of publishCopy: gives the finished file the name target in one move, unless a file
// has it already (false then), so nothing is ever replaced. Throws std::filesystem::filesystem_error.
bool publishAs(const std::filesystem::path& finished, const std::filesystem::path& target);

// A new, empty file in the folder for a copy being written, hidden by its name and marked as
// this process's own: ".batchprint-<process>-<random>.part<extension>".
std::filesystem::path createPartFile(const std::filesystem::path& folder, const std::u16string& extension);

// The most UTF-16 units the name of a part file with the extension can have.
std::size_t longestPartFileName(std::u16string_view extension);

// Removes the part files in the folder that processes no longer running left behind, only the
// user's own; what cannot be removed stays.
void removeDeadPartFiles(const std::filesystem::path& folder);

}  // namespace files
