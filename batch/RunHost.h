#pragma once
// What the print run needs of its front end. Every value is asked for at the moment the run needs
// it, so edits made while the run pauses take effect from the next name on.

#include <chrono>
#include <string>

namespace batch {

// Which name is being printed: the number-th of the total non-blank names the run counted when
// it took the list's line count.
struct Progress {
  int number = 0;
  int total = 0;
};

class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual std::u16string templatePath() = 0;  // Edit1, read once after Word has started
  virtual std::u16string rowText() = 0;       // Edit2
  virtual std::u16string columnText() = 0;    // Edit3
  virtual std::u16string prefixText() = 0;    // Edit4

  // The name list's logical lines (the text between line breaks, never wrapped display lines).
  // The count leaves out an empty last line; reading at or past the end yields empty text.
  virtual int nameLineCount() = 0;
  virtual std::u16string nameLine(int i) = 0;

  virtual void setStatus(const std::u16string& text) = 0;  // Label7's caption
  // Told right after the status of a name's turn; a front end that shows no count ignores it.
  virtual void nameStarted(const Progress&) {}
  // Told once Word has started: the name of what answered ("Microsoft Word", "WPS 文字"), and
  // whether it is the one the user had running already.
  virtual void applicationStarted(const std::u16string& /*name*/, bool /*wasRunning*/) {}

  // Handle the messages already waiting, repaints included, and return without waiting.
  virtual void processMessages() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;

  // Asked before Word starts, before each name, in every round of a pause and while a call into
  // Word goes unanswered: true ends the run as after its last name, with a status that says it
  // was stopped.
  virtual bool stopRequested() = 0;
};

}  // namespace batch
