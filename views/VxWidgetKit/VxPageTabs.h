// Tabbed pages that report every change of their current tab, by the user or by code, to their tab
// handler with the panel's name; the handler reads the new current tab itself. Changes made before a
// handler is set (while the layout file is still being loaded) are not reported.
#pragma once

#include <functional>
#include <string>

#include <QTabWidget>

class VxPageTabs : public QTabWidget {
  Q_OBJECT
  Q_PROPERTY(QString panelName READ PanelNameText WRITE SetPanelNameText)

 public:
  using TabHandler = std::function<void(const std::string& aPanelName)>;

  Q_INVOKABLE explicit VxPageTabs(QWidget* aParent = nullptr);

  void SetPanelName(std::string aName) { mPanelName = std::move(aName); }
  const std::string& PanelName() const { return mPanelName; }
  void SetTabHandler(TabHandler aHandler) { mHandler = std::move(aHandler); }

 private:
  QString PanelNameText() const;
  void SetPanelNameText(const QString& aName);
  void ReportTabChange();

  std::string mPanelName;
  TabHandler mHandler;
};
