// Which events are the user's own input (pointer, keys, wheel, touch, context menus), for the filters
// that keep input away from what must not take it.
#pragma once

#include <QEvent>

inline bool VxIsUserInput(QEvent::Type aType) {
  switch (aType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}
