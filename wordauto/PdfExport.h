#pragma once
// Word's own export of the connection's document as a PDF file: no printer driver and no dialog
// are involved.

#include <optional>
#include <string>

class TqozWord;

namespace word {

// The version of a Microsoft Word too old to export (before Word 2007 SP2, 12.0.6425); none for
// one that exports, and for WPS, which says nothing comparable and is tried.
std::optional<std::u16string> versionTooOldForPdf(const TqozWord& word);

// Word writes the document to the file as a PDF; false when this Word has no such export
// (ExportAsFixedFormat). Word's other failures go through as they are.
bool exportPdf(const TqozWord& word, const std::u16string& path);

}  // namespace word
