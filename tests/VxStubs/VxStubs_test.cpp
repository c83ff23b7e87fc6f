#include <gtest/gtest.h>

#include <memory>

#include "VxStubAlpha.h"
#include "VxStubBeta.h"

namespace {

TEST(Stubs, NewObjectsHaveNeverBeenSaved) {
  const auto gamma = std::make_shared<VxStubGamma>();
  const auto beta = std::make_shared<VxStubBeta>();
  const auto alpha = std::make_shared<VxStubAlpha>();
  for (const VxPersistable* object : {static_cast<const VxPersistable*>(gamma.get()),
                                      static_cast<const VxPersistable*>(beta.get()),
                                      static_cast<const VxPersistable*>(alpha.get())}) {
    EXPECT_EQ(object->mPositiveID, 0);
    EXPECT_EQ(object->mPositiveOP, 0);
  }
  // Beta is a Gamma: the holders that keep a Gamma can keep a Beta.
  const std::shared_ptr<VxStubGamma> asGamma = beta;
  EXPECT_NE(asGamma, nullptr);
}

TEST(Stubs, AlphaPreparationSucceedsAndChangesNothing) {
  VxStubAlpha alpha;
  EXPECT_EQ(alpha.TransferData(), 0);
  EXPECT_EQ(alpha.TransferData(), 0);
  alpha.AbsoluteValuesDone();
  EXPECT_EQ(alpha.mPositiveID, 0);
  EXPECT_EQ(alpha.mPositiveOP, 0);
}

}  // namespace
