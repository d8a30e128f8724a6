#pragma once
// TqozWord: one connection to Word. Every operation walks its path of member names anew from the
// application object, so it acts on whatever Word holds active at that moment.

#include <cstdint>
#include <string>

#include "automation/Variant.h"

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

class TqozWord {
 public:
  // Starts Word. Never throws: when Word cannot be started, the guarded operations do nothing.
  explicit TqozWord(bool ynshow);
  // Quits a Word that this connection started and that free() has not quit, swallowing failures.
  ~TqozWord();
  TqozWord(const TqozWord&) = delete;
  TqozWord& operator=(const TqozWord&) = delete;

  void show(bool yn);
  void createnewfile();
  void openfile(const std::u16string& afilename);
  void cellvalue(std::int32_t tablenum, std::int32_t acol, std::int32_t arow, const std::u16string& atext);
  void Print();
  void closefile();
  // Quits Word without saving when this connection started it, then releases the reference
  // (also when the quit fails, whose failure reaches the caller).
  void free();

  void addtext(const std::u16string& atext, const TFont& afont, std::int32_t duiqi, bool huanghang);
  void MoveToHome();
  void MoveUp();
  void MoveToEnd();
  void MoveDown();
  void NewPage();
  void addtable(std::int32_t acol, std::int32_t arow);
  void addpicture(const std::u16string& afilename);
  void replacetext(const std::u16string& fndtxt, const std::u16string& repltext);
  std::u16string gettext();
  std::u16string getParagraphstext(std::int32_t num);
  void saveto(const std::u16string& afilename);

  bool isStarted() const { return ynok; }          // Word was started and made visible as asked
  bool isDocumentOpen() const { return ynopen; }   // the last create or open succeeded
  const std::u16string& lastFailure() const { return lastfailure; }  // the last failure swallowed

  // Passes of replacetext before it gives up; see there.
  static constexpr int kMaxReplacePasses = 10000;

 private:
  automation::Variant selection() const;
  void swallowCurrentFailure();

  automation::Variant wd;
  bool ynopen = false;
  bool ynok = false;
  std::u16string lastfailure;
};
