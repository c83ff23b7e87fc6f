// The program's texts (UTF-8 bytes) as Qt strings.
#pragma once

#include <string_view>

#include <QString>

// The UTF-8 text aText as a QString: the one conversion the widget code uses.
inline QString VxQ(std::string_view aText) {
  return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
}
