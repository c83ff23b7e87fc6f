#include "VxPageTabs.h"

#include <exception>

#include "VxRowList.h"
#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxPageTabs>();
}

VxPageTabs::VxPageTabs(QWidget* aParent) : QTabWidget(aParent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int) { ReportTabChange(); });
}

QString VxPageTabs::PanelNameText() const { return VxQ(mPanelName); }
void VxPageTabs::SetPanelNameText(const QString& aName) { mPanelName = aName.toStdString(); }

void VxPageTabs::ReportTabChange() {
  if (!mHandler) return;
  try {
    mHandler(mPanelName);
  } catch (const std::exception& aError) {
    qWarning("The tab change of \"%s\" failed: %s", mPanelName.c_str(), aError.what());
  }
}
