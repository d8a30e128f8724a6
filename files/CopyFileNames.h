#pragma once
// A copy's file named after its person: "0001-张三.pdf". The name part is cleaned so that it
// can stand on Windows and Linux alike, and the whole name fits every file system's limit.

#include <cstdint>
#include <filesystem>
#include <string>

namespace files {

// The digits copy numbers are padded to: as many as the last number needs, and at least 4.
int copyNumberWidth(std::int64_t lastNumber);

// "0001-张三": the number padded to width, a dash, and the name cleaned: \ / : * ? " < > | and
// control characters become "_"; invisible characters (the format characters but the joiners
// U+200C and U+200D, the other default-ignorable ones but the variation selectors, and U+2028 and
// U+2029) go; leading and trailing spaces and trailing dots go; a device name of Windows (CON,
// PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, with or without an extension) gets a "_". The number alone
// when nothing of the name is left.
std::u16string copyStem(std::int64_t number, int width, const std::u16string& name);

// The stem with the extension (".pdf"), and from the second attempt on with " (2)", " (3)"...
// before it; the stem is cut at a character boundary (never inside a surrogate pair) so that the
// whole name fits 255 bytes of UTF-8 and 255 UTF-16 units, the number, suffix and extension kept.
std::u16string copyFileName(const std::u16string& stem, int attempt, const std::u16string& extension);

// Gives a finished file in the folder the first free name of copyFileName(stem, 1, 2, ...),
// never replacing a file there, even one made meanwhile by another program; returns the path it
// has now. The finished file must be in the same folder. Throws std::filesystem::filesystem_error.
std::filesystem::path publishCopy(const std::filesystem::path& finished, const std::u16string& stem,
                                  const std::u16string& extension);

// The one step of publishCopy: gives the finished file the name target in one move, unless a file
// has it already (false then), so nothing is ever replaced. Throws std::filesystem::filesystem_error.
bool publishAs(const std::filesystem::path& finished, const std::filesystem::path& target);

// A new, empty file in the folder for a copy being written, hidden by its name and marked as
// this process's own: ".batchprint-<process>-<random>.part<extension>".
std::filesystem::path createPartFile(const std::filesystem::path& folder, const std::u16string& extension);

// Removes the part files in the folder that processes no longer running left behind, only the
// user's own; what cannot be removed stays.
void removeDeadPartFiles(const std::filesystem::path& folder);

}  // namespace files
