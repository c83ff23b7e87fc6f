// Creation of our widget classes by class name, for the layout file that QUiLoader reads.
//
// Every widget class that the layout file may name has Q_OBJECT, an invokable constructor that takes
// the parent widget (Q_INVOKABLE explicit VxSomething(QWidget* aParent = nullptr)) and its settings
// as Qt properties; its module registers it once, when the module is loaded:
//     namespace { const bool kRegistered = VxRegisterWidgetClass<VxSomething>(); }
// The loader of the layout file then creates any registered class, whichever module holds it:
//     QWidget* createWidget(const QString& aClass, QWidget* aParent, const QString& aName) override {
//       if (QWidget* own = VxCreateRegisteredWidget(aClass, aParent)) { own->setObjectName(aName); return own; }
//       return QUiLoader::createWidget(aClass, aParent, aName);
//     }
#pragma once

#include <QMetaType>
#include <QString>
#include <QWidget>

// Registers a widget class under its class name. Returns true, so that it can initialise a constant.
template <typename TWidget>
bool VxRegisterWidgetClass() {
  qRegisterMetaType<TWidget*>();
  return true;
}

// A new widget of a registered class, or nullptr when no class of that name is registered.
inline QWidget* VxCreateRegisteredWidget(const QString& aClassName, QWidget* aParent) {
  const QMetaType type = QMetaType::fromName(QByteArray(aClassName.toUtf8() + '*'));
  if (!type.isValid() || !(type.flags() & QMetaType::PointerToQObject)) return nullptr;
  const QMetaObject* meta = type.metaObject();
  if (!meta || !meta->inherits(&QWidget::staticMetaObject)) return nullptr;
  QObject* object = meta->newInstance(Q_ARG(QWidget*, aParent));
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) delete object;
  return widget;
}
