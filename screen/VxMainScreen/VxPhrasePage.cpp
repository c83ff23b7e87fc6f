// VxPhrasePage: its construction and the filling of the variation-operation menu; the phrase page's
// issue adds the definitions of its other handlers here.
#include "VxPhrasePage.h"

#include <string>
#include <vector>

#include "VxScreenCore.h"

VxPhrasePage::VxPhrasePage(VxScreenCore& aCore) : mCore(aCore) {}

void VxPhrasePage::FillOperationMenu() {
  mCore.SetMenuItems(mCore.State().mOperationMenu, VX_WIDGET_OPERATION_MENU,
                     std::vector<std::string>(VX_VARIATION_OPERATIONS.begin(), VX_VARIATION_OPERATIONS.end()));
}
