// Checks a phrase library against the styles' phrase filters: per style and filter, how many packs hold
// matches and how many records match, whether a compatible second phrase exists for the matches, and
// whether every pack holds an acceptable drum phrase for every percussion filter.
// A filter fails when no pack matches it, a drum filter when a pack lacks an acceptable drum phrase, a
// filter of the first style group when fewer than a third of the packs match it, any other filter when
// fewer than a fifth do (fewer than a third is a warning). Any phrase that strikes a pitch again while an
// earlier note of that pitch still sounds fails the library.
#pragma once

#include <iosfwd>
#include <string>

struct StyleCatalog;

// Exit codes of `tvphrase verify`.
inline constexpr int VX_VERIFY_PASSED = 0;
inline constexpr int VX_VERIFY_FAILED = 1;
inline constexpr int VX_VERIFY_UNREADABLE = 2;

// Returns one of the codes above. aVerbose prints every filter, otherwise only problems and the summary.
int VerifyLibrary(const std::string& aFolder, const StyleCatalog& aCatalog, bool aVerbose, std::ostream& aOut);
