/*
 * Checks that freshly built stub objects start with a zero save number and save pass, and that
 * preparing an alpha leaves both at zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VxStubAlpha.h"
#include "VxStubBeta.h"

namespace {

TEST(Stubs, NewObjectsHaveNeverBeenSaved) {
  const auto gamma = std::make_shared<VxStubGamma>();
  const auto beta = std::make_shared<VxStubBeta>();
  const auto alpha = std::make_shared<VxStubAlpha>();
  // The casts give the braced list one element type; three different pointer types would not
  // deduce.
  for (const VxPersistable* object :
       {static_cast<const VxPersistable*>(gamma.get()), static_cast<const VxPersistable*>(beta.get()),
        static_cast<const VxPersistable*>(alpha.get())}) {
    EXPECT_EQ(object->mSaveNumber, 0);
    EXPECT_EQ(object->mSavePass, 0);
  }
  // Beta is a Gamma: the holders that keep a Gamma can keep a Beta.
  const std::shared_ptr<VxStubGamma> asGamma = beta;
  EXPECT_NE(asGamma, nullptr);
}

TEST(Stubs, AlphaPreparationSucceedsAndChangesNothing) {
  VxStubAlpha alpha;
  EXPECT_EQ(alpha.Prepare(), 0);
  // A repeated call must also return 0, not just the first.
  EXPECT_EQ(alpha.Prepare(), 0);
  alpha.DoNothing();
  EXPECT_EQ(alpha.mSaveNumber, 0);
  EXPECT_EQ(alpha.mSavePass, 0);
}

}  // namespace
