// Helpers of the account widget tests: widgets by object name, clicks, typing and what labels show.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <string>
#include <string_view>

inline QString Q(std::string_view aText) { return QString::fromUtf8(aText.data(), static_cast<int>(aText.size())); }

template <typename Widget>
Widget* Find(QWidget* aRoot, std::string_view aName) {
  auto* widget = aRoot->findChild<Widget*>(Q(aName));
  EXPECT_NE(widget, nullptr) << aName;
  return widget;
}

inline void Click(QWidget* aRoot, std::string_view aButton) {
  if (QPushButton* button = Find<QPushButton>(aRoot, aButton)) QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the input's text by typing (QTest types ASCII only: other text is inserted as a whole).
inline void Type(QWidget* aRoot, std::string_view aInput, const QString& aText) {
  QLineEdit* input = Find<QLineEdit>(aRoot, aInput);
  if (!input) return;
  input->clear();
  bool ascii = true;
  for (const QChar c : aText) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(input, aText);
  } else {
    input->insert(aText);
  }
}

inline QString LabelText(QWidget* aRoot, std::string_view aLabel) {
  QLabel* label = Find<QLabel>(aRoot, aLabel);
  return label ? label->text() : QString();
}

inline QColor LabelColour(QWidget* aRoot, std::string_view aLabel) {
  QLabel* label = Find<QLabel>(aRoot, aLabel);
  if (!label) return QColor();
  label->ensurePolished();
  return QColor::fromRgba(label->palette().color(QPalette::WindowText).rgba());
}

inline int CurrentPage(QWidget* aRoot, std::string_view aPages) {
  QStackedWidget* pages = Find<QStackedWidget>(aRoot, aPages);
  return pages ? pages->currentIndex() : -1;
}

// The status colours (0.89, 0.32, 0.32), (0, 1, 0) and (1, 1, 1) in 8 bits per channel.
inline const QColor kRed(227, 82, 82);
inline const QColor kGreen(0, 255, 0);
inline const QColor kWhite(255, 255, 255);
