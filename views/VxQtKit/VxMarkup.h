// Marked-up texts of the widgets.
//
// Labels and list rows that show formatted text take a small markup of the program's own:
//   [b]...[/b]  bold          [i]...[/i]  italic          [u]...[/u]  underlined
//   [color=#rgb|#rrggbb|#rrggbbaa]...[/color]              [size=<pixels>]...[/size]
// and three entities that stand for the characters the markup uses: &bl; "[", &br; "]", &amp; "&".
// VxMarkupToHtml turns such a text into Qt rich text. Everything that is not one of these tags is shown
// as typed: HTML in the text never reaches Qt's rich-text engine, a tag the markup does not know stays
// visible, and a closing tag with no open tag of its kind stays visible too.
//
// Texts from a server or a file (user names, comments, titles) must show as typed: put them into a
// markup text only through VxEscapeMarkup, which turns "[", "]" and "&" into the entities, so that a
// name like "[/color]" or "<img src=...>" can never format anything.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>

#include "VxQ.h"

// A plain text as markup that shows it as typed.
inline QString VxEscapeMarkup(const QString& aPlain) {
  QString out;
  out.reserve(aPlain.size() + 8);
  for (const QChar c : aPlain) {
    if (c == u'&') {
      out += QStringLiteral("&amp;");
    } else if (c == u'[') {
      out += QStringLiteral("&bl;");
    } else if (c == u']') {
      out += QStringLiteral("&br;");
    } else {
      out += c;
    }
  }
  return out;
}
inline std::string VxEscapeMarkup(std::string_view aPlain) { return VxEscapeMarkup(VxQ(aPlain)).toStdString(); }

namespace vx_markup_detail {

// The literal text between tags: entities back to their characters, then HTML-escaped.
inline QString LiteralToHtml(QStringView aText) {
  QString plain;
  plain.reserve(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    if (aText[i] == u'&') {
      const QStringView rest = aText.mid(i);
      if (rest.startsWith(u"&bl;")) {
        plain += u'[';
        i += 3;
        continue;
      }
      if (rest.startsWith(u"&br;")) {
        plain += u']';
        i += 3;
        continue;
      }
      if (rest.startsWith(u"&amp;")) {
        plain += u'&';
        i += 4;
        continue;
      }
    }
    plain += aText[i];
  }
  return plain.toHtmlEscaped();
}

// "#rgb", "#rrggbb" or "#rrggbbaa" as a CSS colour, or empty when it is none of them.
inline QString CssColour(QStringView aValue) {
  if (!aValue.startsWith(u'#')) return {};
  const QStringView hex = aValue.mid(1);
  for (const QChar c : hex) {
    if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) return {};
  }
  if (hex.size() == 3 || hex.size() == 6) return u'#' + hex.toString();
  if (hex.size() == 8) {
    bool ok = false;
    const uint rgba = hex.toString().toUInt(&ok, 16);
    if (!ok) return {};
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg((rgba >> 24) & 0xff)
        .arg((rgba >> 16) & 0xff)
        .arg((rgba >> 8) & 0xff)
        .arg(QString::number(((rgba & 0xff) / 255.0), 'f', 3));
  }
  return {};
}

struct OpenTag {
  QString mKind;   // "b", "i", "u", "color", "size"
  QString mOpen;   // the HTML that opens it
  QString mClose;  // the HTML that closes it
};

// The HTML of an opening tag of the markup, or false when the text is no opening tag.
inline bool ReadOpenTag(QStringView aTag, OpenTag& aOut) {
  if (aTag == u"b") {
    aOut = {QStringLiteral("b"), QStringLiteral("<b>"), QStringLiteral("</b>")};
    return true;
  }
  if (aTag == u"i") {
    aOut = {QStringLiteral("i"), QStringLiteral("<i>"), QStringLiteral("</i>")};
    return true;
  }
  if (aTag == u"u") {
    aOut = {QStringLiteral("u"), QStringLiteral("<u>"), QStringLiteral("</u>")};
    return true;
  }
  if (aTag.startsWith(u"color=")) {
    const QString css = CssColour(aTag.mid(6));
    if (css.isEmpty()) return false;
    aOut = {QStringLiteral("color"), QStringLiteral("<span style=\"color:%1\">").arg(css), QStringLiteral("</span>")};
    return true;
  }
  if (aTag.startsWith(u"size=")) {
    bool ok = false;
    const int pixels = aTag.mid(5).toString().toInt(&ok);
    if (!ok || pixels <= 0 || pixels > 500) return false;
    aOut = {QStringLiteral("size"), QStringLiteral("<span style=\"font-size:%1px\">").arg(pixels),
            QStringLiteral("</span>")};
    return true;
  }
  return false;
}

}  // namespace vx_markup_detail

// Qt rich text of a marked-up text (spaces and line breaks kept).
inline QString VxMarkupToHtml(const QString& aMarkup) {
  using namespace vx_markup_detail;
  QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
  std::vector<OpenTag> open;
  qsizetype literalStart = 0;
  qsizetype i = 0;
  const QStringView text(aMarkup);
  auto flushLiteral = [&](qsizetype aEnd) {
    if (aEnd > literalStart) html += LiteralToHtml(text.mid(literalStart, aEnd - literalStart));
  };
  while (i < text.size()) {
    if (text[i] != u'[') {
      ++i;
      continue;
    }
    const qsizetype close = text.indexOf(u']', i + 1);
    if (close < 0) break;
    const QStringView tag = text.mid(i + 1, close - i - 1);
    bool handled = false;
    if (tag.startsWith(u'/')) {
      const QStringView kind = tag.mid(1);
      // Close the innermost open tag of that kind; tags opened inside it close and open again around it.
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->mKind != kind) continue;
        flushLiteral(i);
        const auto position = std::next(it).base();
        for (auto inner = open.rbegin(); inner != it; ++inner) html += inner->mClose;
        html += position->mClose;
        for (auto inner = std::next(position); inner != open.end(); ++inner) html += inner->mOpen;
        open.erase(position);
        handled = true;
        break;
      }
    } else {
      OpenTag tagHtml;
      if (ReadOpenTag(tag, tagHtml)) {
        flushLiteral(i);
        html += tagHtml.mOpen;
        open.push_back(std::move(tagHtml));
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
      literalStart = i;
    } else {
      ++i;
    }
  }
  flushLiteral(text.size());
  for (auto it = open.rbegin(); it != open.rend(); ++it) html += it->mClose;
  html += QStringLiteral("</span>");
  return html;
}

// The text a marked-up text shows, without its tags (for measuring, searching and accessibility).
inline QString VxMarkupToPlain(const QString& aMarkup) {
  QString plain;
  const QString html = VxMarkupToHtml(aMarkup);
  // The HTML holds only our own tags; dropping them and decoding the escapes gives the shown text.
  bool inTag = false;
  for (const QChar c : html) {
    if (c == u'<') {
      inTag = true;
    } else if (c == u'>') {
      inTag = false;
    } else if (!inTag) {
      plain += c;
    }
  }
  plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  plain.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return plain;
}
