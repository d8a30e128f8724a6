#pragma once
// Word's own numbers for the members the connection sends, known to both ends: the connection
// that sends them and the Linux "Word.application" that answers them.

#include <cstdint>

namespace word {

constexpr std::int32_t wdDoNotSaveChanges = 0;
constexpr std::int32_t msoAutomationSecurityForceDisable = 3;

// Application.DisplayAlerts.
constexpr std::int32_t wdAlertsNone = 0;
constexpr std::int32_t wdAlertsAll = -1;

// Units and the extend flag of the selection's moves.
constexpr std::int32_t wdLine = 5;
constexpr std::int32_t wdStory = 6;
constexpr std::int32_t wdMove = 0;
constexpr std::int32_t wdExtend = 1;

// InsertBreak's types.
constexpr std::int32_t wdSectionBreakNextPage = 2;
constexpr std::int32_t wdPageBreak = 7;

// Range.Collapse's directions.
constexpr std::int32_t wdCollapseEnd = 0;
constexpr std::int32_t wdCollapseStart = 1;

// ParagraphFormat.Alignment, and a cell's VerticalAlignment.
constexpr std::int32_t wdAlignParagraphCenter = 1;
constexpr std::int32_t wdCellAlignVerticalCenter = 1;

// ParagraphFormat.LineSpacingRule: a multiple's LineSpacing is in lines of 12 points.
constexpr std::int32_t wdLineSpaceSingle = 0;
constexpr std::int32_t wdLineSpace1pt5 = 1;
constexpr std::int32_t wdLineSpaceDouble = 2;
constexpr std::int32_t wdLineSpaceAtLeast = 3;
constexpr std::int32_t wdLineSpaceExactly = 4;
constexpr std::int32_t wdLineSpaceMultiple = 5;

// Find.Execute's Wrap: the search ends at the end of the range or story.
constexpr std::int32_t wdFindStop = 0;

// StoryRanges' story types, and the headers and footers of a section.
constexpr std::int32_t wdMainTextStory = 1;
constexpr std::int32_t wdFootnotesStory = 2;
constexpr std::int32_t wdEndnotesStory = 3;
constexpr std::int32_t wdTextFrameStory = 5;
constexpr std::int32_t wdEvenPagesHeaderStory = 6;
constexpr std::int32_t wdPrimaryHeaderStory = 7;
constexpr std::int32_t wdEvenPagesFooterStory = 8;
constexpr std::int32_t wdPrimaryFooterStory = 9;
constexpr std::int32_t wdFirstPageHeaderStory = 10;
constexpr std::int32_t wdFirstPageFooterStory = 11;
constexpr std::int32_t wdHeaderFooterPrimary = 1;
constexpr std::int32_t wdHeaderFooterFirstPage = 2;
constexpr std::int32_t wdHeaderFooterEvenPages = 3;

// Find.Execute's Replace.
constexpr std::int32_t wdReplaceNone = 0;
constexpr std::int32_t wdReplaceOne = 1;
constexpr std::int32_t wdReplaceAll = 2;

// Range.Information's types.
constexpr std::int32_t wdActiveEndPageNumber = 3;
constexpr std::int32_t wdHorizontalPositionRelativeToPage = 5;
constexpr std::int32_t wdVerticalPositionRelativeToPage = 6;
constexpr std::int32_t wdWithInTable = 12;

// View.Type's print layout.
constexpr std::int32_t wdPrintView = 3;

// Font.Color's automatic colour, 0xFF000000.
constexpr std::int32_t wdColorAutomatic = -16777216;

// Document.ExportAsFixedFormat's formats and ranges.
constexpr std::int32_t wdExportFormatPDF = 17;
constexpr std::int32_t wdExportFormatXPS = 18;
constexpr std::int32_t wdExportAllDocument = 0;

}  // namespace word
