#include "wordserver/model/FindPattern.h"

#include <string_view>

#include "base/Utf.h"

namespace wordserver {

namespace {

void appendLiteral(std::u16string& regex, char16_t c) {
  if (std::u16string_view(u"\\^$.|?*+()[]{}").find(c) != std::u16string_view::npos) regex += u'\\';
  regex += c;
}

[[noreturn]] void refuse(const std::u16string& what) { throw PatternError(base::toUtf8(what)); }

// "^x" as the user wrote it, for messages.
std::u16string code(char16_t c) { return c == u'\0' ? u"^" : u"^" + std::u16string(1, c); }

// Word's special codes outside wildcards, as far as the office's search has them.
std::u16string_view specialCode(char16_t code) {
  switch (code) {
    case u'^': return u"\\^";
    case u't': return u"\\t";
    case u'?': return u".";
    case u'#': return u"[0-9]";
    case u'$': return u"\\p{L}";
    default: return {};
  }
}

SearchPattern plainPattern(const std::u16string& text) {
  if (text.find(u'^') == std::u16string::npos) return {text, false};
  std::u16string regex;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'^') {
      appendLiteral(regex, text[i]);
      continue;
    }
    const char16_t c = i + 1 < text.size() ? text[++i] : u'\0';
    const auto meaning = specialCode(c);
    if (meaning.empty()) refuse(u"不支持查找特殊字符“" + code(c) + u"”");
    regex += meaning;
  }
  return {regex, true};
}

// Word's wildcards as a regular expression; what has no counterpart is refused rather than
// searched for as something else.
SearchPattern wildcardPattern(const std::u16string& text) {
  std::u16string regex;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'\\':
        if (i + 1 == text.size()) refuse(u"通配符表达式以“\\”结尾");
        appendLiteral(regex, text[++i]);
        break;
      case u'?': regex += u"."; break;
      case u'*': regex += u".*?"; break;
      case u'@': regex += u"+"; break;
      case u'<': regex += u"\\b(?=\\w)"; break;
      case u'>': regex += u"\\b(?<=\\w)"; break;
      case u'(':
      case u')': regex += c; break;
      case u'[': {
        const auto close = text.find(u']', i + 1);
        if (close == std::u16string::npos) refuse(u"通配符表达式中的“[”没有对应的“]”");
        regex += u'[';
        std::size_t j = i + 1;
        if (j < close && text[j] == u'!') {
          regex += u'^';
          ++j;
        }
        for (; j < close; ++j) {
          if (text[j] == u'\\' || text[j] == u'[' || text[j] == u'^') regex += u'\\';
          regex += text[j];
        }
        regex += u']';
        i = close;
        break;
      }
      case u'{': {
        const auto close = text.find(u'}', i + 1);
        if (close == std::u16string::npos) refuse(u"通配符表达式中的“{”没有对应的“}”");
        std::u16string count = text.substr(i + 1, close - i - 1);
        for (auto& d : count) {
          if (d == u';') d = u',';  // Word's list separator in some locales
          if (d != u',' && (d < u'0' || d > u'9'))
            refuse(u"通配符表达式中的次数“{" + text.substr(i + 1, close - i - 1) + u"}”无效");
        }
        regex += u'{' + count + u'}';
        i = close;
        break;
      }
      case u'^': refuse(u"通配符查找不支持特殊字符“^”");
      default: appendLiteral(regex, c);
    }
  }
  return {regex, true};
}

}  // namespace

SearchPattern searchPattern(const std::u16string& findText, bool wildcards) {
  if (findText.empty()) refuse(u"查找内容为空");
  return wildcards ? wildcardPattern(findText) : plainPattern(findText);
}

std::u16string replacement(const std::u16string& replaceWith, const std::u16string& match, bool wildcards) {
  std::u16string text;
  for (std::size_t i = 0; i < replaceWith.size(); ++i) {
    const char16_t c = replaceWith[i];
    if (wildcards && c == u'\\' && i + 1 < replaceWith.size()) {
      const char16_t next = replaceWith[++i];
      if (next >= u'1' && next <= u'9') refuse(u"替换内容中的“\\" + std::u16string(1, next) + u"”引用不受支持");
      text += next;
      continue;
    }
    if (c != u'^') {
      text += c;
      continue;
    }
    const char16_t next = i + 1 < replaceWith.size() ? replaceWith[++i] : u'\0';
    if (next == u'&') {
      text += match;
    } else if (next == u'^') {
      text += u'^';
    } else if (next == u't') {
      text += u'\t';
    } else {
      refuse(u"替换内容不支持特殊字符“" + code(next) + u"”");
    }
  }
  return text;
}

}  // namespace wordserver
