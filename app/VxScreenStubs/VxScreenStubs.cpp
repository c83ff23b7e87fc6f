/*
 * Registers both screen pointer types with Qt's meta-type system as a side effect of initialising
 * a constant.
 */
#include "VxScreenStubs.h"

#include <QMetaType>

namespace {

const bool kRegistered = [] {
  qRegisterMetaType<VxSplashScreen*>();
  qRegisterMetaType<VxPlainScreen*>();
  return true;
}();

}  // namespace

VxSplashScreen::VxSplashScreen(QWidget* aParent) : QWidget(aParent) {}

VxPlainScreen::VxPlainScreen(QWidget* aParent) : QWidget(aParent) {}
