#pragma once
// What a run sends before its first copy to look for placeholders, as RecordingServer logs it:
// Word's trap of the skipped headers first, then every story type asked for, each story's text
// read. The same in this process and across processes, where every request carries a result.

#include "tests/support/Lines.h"

namespace wintest {

// A template whose only story is its main text (RecordingServer's document unless told otherwise).
inline const testsupport::Lines kStoryWalk = {
    "Doc.Sections METHOD|PROPERTYGET [] -> result",
    "Doc.Sections.Item METHOD [i4 1] -> result",
    "Doc.Sections.Item.Headers METHOD|PROPERTYGET [] -> result",
    "Doc.Sections.Item.Headers.Item METHOD [i4 1] -> result",
    "Doc.Sections.Item.Headers.Item.Range METHOD|PROPERTYGET [] -> result",
    "Doc.Sections.Item.Headers.Item.Range.StoryType METHOD|PROPERTYGET [] -> result",
    "Doc.StoryRanges METHOD|PROPERTYGET [] -> result",
    "Doc.StoryRanges.Item METHOD [i4 1] -> result",
    "Doc.StoryRanges.Item.NextStoryRange METHOD|PROPERTYGET [] -> result",
    "Doc.StoryRanges.Item METHOD [i4 2] -> result",
    "Doc.StoryRanges.Item METHOD [i4 3] -> result",
    "Doc.StoryRanges.Item METHOD [i4 5] -> result",
    "Doc.StoryRanges.Item METHOD [i4 6] -> result",
    "Doc.StoryRanges.Item METHOD [i4 7] -> result",
    "Doc.StoryRanges.Item METHOD [i4 8] -> result",
    "Doc.StoryRanges.Item METHOD [i4 9] -> result",
    "Doc.StoryRanges.Item METHOD [i4 10] -> result",
    "Doc.StoryRanges.Item METHOD [i4 11] -> result",
    "Doc.StoryRanges.Item.Text METHOD|PROPERTYGET [] -> result"};

}  // namespace wintest
