// The loader of the layout rules: Qt's QUiLoader, which also creates the program's own widget classes
// by the class name the layout gives them.
//
// A class name is created by, in this order:
//   1. a factory given to this loader (the program's root classes, which need more than a parent);
//   2. Qt's type registry: any QWidget class with Q_OBJECT and an invokable constructor that takes the
//      parent widget, registered with qRegisterMetaType<TheClass*>() when its module is loaded (the
//      list, canvas and dialog modules do so for theirs);
//   3. Qt's own widget classes;
//   4. otherwise a stand-in: the class that the layout's <customwidgets> says it extends (else a plain
//      QWidget), with the object name the layout gives; a warning is logged and the layout still loads.
// Layout text that is not well-formed XML, or whose root cannot be built, is refused with a reason; so
// is a layout beyond the bounds of VxPackedLayout.h, before a single widget is made.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>
#include <QUiLoader>

class VxLayoutLoader : public QUiLoader {
 public:
  using Factory = std::function<QWidget*(QWidget* aParent)>;

  explicit VxLayoutLoader(QObject* aParent = nullptr);

  // Creates every widget of a class name with a factory.
  void SetFactory(const QString& aClass, Factory aFactory);
  // Builds the widget tree of a layout text: its root widget (owned by aParent when given), or null
  // with the reason in aError.
  QWidget* Load(const std::string& aText, QWidget* aParent, std::string& aError);
  // "class (object name)" of every stand-in of the last Load.
  const QStringList& StandIns() const { return mStandIns; }

 protected:
  QWidget* createWidget(const QString& aClass, QWidget* aParent, const QString& aName) override;

 private:
  // Reads the custom classes of a layout text and checks its shape against the bounds of
  // VxPackedLayout.h: the refusal ("it ..."), or nothing.
  std::optional<std::string> ScanShape(const QByteArray& aBytes);
  // The base class a custom class extends, following chains of custom classes.
  QString StandInClass(const QString& aClass) const;

  std::map<QString, Factory> mFactories;
  std::map<QString, QString> mExtends;  // custom class -> the class it extends (<customwidgets>)
  QStringList mStandIns;
};
