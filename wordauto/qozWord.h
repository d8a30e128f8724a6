#pragma once
// TqozWord: one connection to Word. The connection keeps the document that it opened or created,
// and the print run's operations act on that document, never on whichever Word holds active: the
// user may open documents of their own in the visible Word meanwhile. The editing operations walk
// their paths anew from the application object, acting at Word's active document and selection.

#include <cstdint>
#include <string>

#include "wordauto/CellText.h"
#include "wordauto/automation/Variant.h"

enum class TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The four properties of a font that addtext reads.
struct TFont {
  unsigned Style = 0;  // an or-ed set of TFontStyle
  // Red in the low byte, then green, then blue; system colours (high byte 0xFF) pass unchanged.
  std::uint32_t Color = 0xFF000008;  // the window-text system colour of a new font
  std::u16string Name = u"Tahoma";
  std::int32_t Size = 8;

  bool has(TFontStyle style) const { return (Style & static_cast<unsigned>(style)) != 0; }
};

// Operations marked "swallows" never throw: a failure is recorded (lastFailure) and clears the
// guard flag it concerns. All others let Word's failure reach the caller. "Needs a document"
// means the operation does nothing, sending nothing, unless the last create or open succeeded.
class TqozWord {
 public:
  // Starts Word (where "Word.application" is not registered, WPS Office: KWPS.Application, then
  // WPS.Application), shows or hides its window and turns its alerts off, so that no question
  // of Word's stops a call. Swallows: when Word cannot be started, every guarded operation does
  // nothing. A Word started here that cannot be shown is quit again.
  explicit TqozWord(bool ynshow);
  // Quits a Word that this connection started and that free() has not quit, swallowing failures.
  ~TqozWord();
  TqozWord(const TqozWord&) = delete;
  TqozWord& operator=(const TqozWord&) = delete;

  // Shows or hides Word's window. Throws; unguarded.
  void show(bool yn);
  // A new empty document, kept as the connection's document. Needs a started Word; swallows.
  void createnewfile();
  // Opens the file read-only, with macros disabled, not added to the recent files, without a
  // conversion question and with a password no document has (a protected one fails at once),
  // with its change tracking off, and keeps it as the connection's document (a failed open keeps
  // the one held before). A file the user has open in that Word already is refused: Word would
  // hand back the user's own document, edits and all. Needs a started Word; swallows.
  void openfile(const std::u16string& afilename);
  // Writes atext into cell (acol, arow) of table tablenum of the connection's document. Word
  // reads Cell(row, column), so acol carries the ROW and arow the COLUMN. Gives back Word's
  // cell, to read it back by (none without a document). Needs a document; throws.
  word::WrittenCell cellvalue(std::int32_t tablenum, std::int32_t acol, std::int32_t arow, const std::u16string& atext);
  // Word prints the connection's document once and returns when the job is spooled. Needs a
  // document; throws.
  void Print();
  // Closes the connection's document without saving and lets it go; a second call sends
  // nothing. Needs a document; throws.
  void closefile();
  // Closes the connection's document if it is still open, then quits Word without saving when
  // this connection started it and no other document is open in it; otherwise Word keeps running
  // with the user's documents, its alerts back on. The references are released also when a call
  // fails, whose failure reaches the caller. Throws.
  void free();
  // Lets Word go as it is, sending nothing: for a Word that does not answer (a dialog of its own
  // waits for the user), which a further call would only wait for too.
  void abandon() noexcept;

  // The editing operations act at Word's selection in the active document and throw. All but
  // addtext need a document; addtext's colour step alone swallows.
  void addtext(const std::u16string& atext, const TFont& afont, std::int32_t duiqi, bool huanghang);
  void MoveToHome();
  void MoveUp();
  void MoveToEnd();
  void MoveDown();
  void NewPage();
  // A table of acol rows and arow columns at the end of the document (Word reads add(range,
  // rows, columns)).
  void addtable(std::int32_t acol, std::int32_t arow);
  void addpicture(const std::u16string& afilename);
  // Replaces every match, at most kMaxReplacePasses of them.
  void replacetext(const std::u16string& fndtxt, const std::u16string& repltext);
  std::u16string gettext();                       // empty without a document
  std::u16string getParagraphstext(std::int32_t num);  // empty without a document or past the count
  // Saves the documents, or with a name, under that name.
  void saveto(const std::u16string& afilename);

  bool isStarted() const { return ynok; }          // Word was started and made visible as asked
  // What answered: Word's Application.Name ("Microsoft Word", "WPS 文字"), or "Word" when it
  // did not say.
  const std::u16string& applicationName() const { return appname; }
  // The application was running for the user before: it is never quit.
  bool wasRunningBefore() const { return ynrunning; }
  bool isDocumentOpen() const { return ynopen; }   // the last create or open succeeded
  // The connection's document and application, for wordauto's request sequences beside these
  // operations (the first table, its page, the PDF export).
  const automation::Variant& document() const { return doc; }
  const automation::Variant& application() const { return wd; }
  const std::u16string& lastFailure() const { return lastfailure; }  // the last failure swallowed
  std::uint32_t lastFailureStatus() const { return laststatus; }     // its status, 0 for none known
  // Whether that failure's text is the server's own description.
  bool lastFailureDescribed() const { return lastdescribed; }

  // Passes of replacetext before it gives up; see there.
  static constexpr int kMaxReplacePasses = 10000;

 private:
  automation::Variant selection() const;
  void swallowCurrentFailure();
  void closeDocument();
  void refuseWhenOpenAlready(const automation::Variant& documents, const std::u16string& afilename);

  automation::Variant wd;
  automation::Variant doc;  // the document that openfile or createnewfile got back
  bool ynopen = false;
  bool ynok = false;
  bool ynrunning = false;
  std::u16string appname = u"Word";
  std::u16string lastfailure;
  std::uint32_t laststatus = 0;
  bool lastdescribed = false;
};
